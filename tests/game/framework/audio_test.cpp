// The game's audio in the assembled engine: the audio manager's effects from a sounds file and
// its music, on the real sound manager and OpenAL Soft output, with frames run through the
// platform data and the effects' delays on a test clock.
#include "framework/audio_manager.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "framework/extended_sound.h"
#include "framework/music_player.h"
#include "framework/resource_manager.h"
#include "framework/sound_player.h"
#include "framework/sound_settings.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "script/script_test_support.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>

using namespace CV50;
using namespace soundtest;

namespace {

// The settings as the game shell gives them: the player's effects level, mute and the
// voice-over switch.
class TTestSoundSettings : public TSoundSettings {
public:
    // Only "soundlevel" follows mLevel; every other key gets the caller's default, so a test that
    // changes mLevel moves nothing but the effects' level.
    int GetVolumeLevel(const str& key, int defaultValue) override { return key == str("soundlevel") ? mLevel : defaultValue; }
    bool IsSoundOff() override { return false; }
    bool IsVoiceoverEnabled() const override { return mVoiceover; }
    // Out of 1000, so 500 halves each effect's own volume.
    int mLevel = 500;
    bool mVoiceover = true;
};

// Each entry serves one rule. spaced.ogg allows five voices, so three plays show its 200 ms delay
// without meeting the limit; limited.ogg has the limit of two and no delay; line.ogg is the voice
// line; missing.ogg is listed, but SetUp() gives it no file.
constexpr const char* kSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound path="audio/sfx/spaced.ogg" max_instances="5" volume="100" delay="200"/>
  <sound path="audio/sfx/limited.ogg" max_instances="2" volume="100" delay="0"/>
  <sound path="audio/sfx/quiet.ogg" max_instances="1" volume="80"/>
  <effect path="audio/vo/line.ogg" max_instances="1" volume="100" delay="0"/>
  <sound path="audio/sfx/missing.ogg" max_instances="1" volume="100" delay="100"/>
</sounds>
)";

} // namespace

// SetUp() only writes files; the engine starts in Assemble(), which each test calls itself. That
// leaves room to add music, replace the sounds file, or begin a log or sound capture before
// anything is loaded.
class AudioTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        AddFile("config/sounds.xml", kSounds);
        AddSound("short_44k_stereo", "audio/sfx/spaced.ogg");
        AddSound("long_44k_stereo", "audio/sfx/limited.ogg");
        AddSound("tone_44k_stereo", "audio/sfx/quiet.ogg");
        AddSound("short_44k_stereo", "audio/vo/line.ogg");
    }

    // The audio manager comes last: it is given the clock, and it reads the sounds file and opens
    // the sounds as it is created. TearDown() takes things down in the opposite order.
    void Assemble()
    {
        TDisplay::GetInstance();
        mBoot.AssembleServices();
        TResourceManager::Create();
        mClock = TClock::Create();
        mAudio = TAudioManager::Create(mClock);
    }

    // Some tests shut the managers and services down themselves, so these calls can come a second
    // time and must stay harmless when repeated.
    void TearDown() override
    {
        TAudioManager::Delete();
        TResourceManager::Delete();
        mBoot.DestroyServices();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Copies one of the shared test recordings to the asset path the game will ask for; several
    // assets may use the same recording. Call it before Assemble(), since a sound without its file
    // is reported missing at start-up.
    void AddSound(const std::string& testSound, const std::string& name)
    {
        const std::filesystem::path path = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(TestSound(testSound), path, std::filesystem::copy_options::overwrite_existing);
    }

    // One frame of the program at the test clock's time.
    void Frame(unsigned ms)
    {
        // The time is absolute, not a step, and is set before the update so that the delays are
        // judged at this frame's time.
        mClock->SetTime(ms);
        mBoot.GetPlatformData()->HandleFrameUpdate(1.0f / 60);
    }

    // The name must be listed in the loaded sounds file. An effect whose sound could not be opened
    // is still found, with no voices.
    TExtendedSound& Effect(const char* name)
    {
        TExtendedSound* effect = mAudio->GetSoundPlayer().Find(str(name));
        EXPECT_NE(effect, nullptr) << name;
        return *effect;
    }

    TBootstrapper mBoot;
    std::shared_ptr<TClock> mClock;
    // Not owned: TAudioManager::Create() and Delete() rule its life, so it must not be used after
    // Delete().
    TAudioManager* mAudio = nullptr;
};

// The first play starts a voice at once but stays counted as pending until its delay has passed.
// With three plays at 0 ms, the count falls to 2 at 200 ms and 1 at 400 ms, each time starting the
// next voice, and to 0 at 600 ms, when no play is left to start.
TEST_F(AudioTest, PlaysAreSpacedByTheDelayAndNoneIsLost)
{
    Assemble();
    TExtendedSound& spaced = Effect("audio/sfx/spaced.ogg");
    Frame(0);
    for (int i = 0; i < 3; ++i)
        mAudio->PlaySoundW(str("audio/sfx/spaced.ogg"));
    EXPECT_EQ(spaced.GetPendingPlays(), 3);
    // Voices started by the test clock's milliseconds.
    struct Step {
        unsigned ms;
        size_t voices;
        int pending;
    };
    // The steps at 199 and 399 ms stand one millisecond before a delay ends, to show that no voice
    // starts early.
    for (const Step& step : {Step{0, 1, 3}, Step{199, 1, 3}, Step{200, 2, 2}, Step{399, 2, 2}, Step{400, 3, 1},
                             Step{600, 3, 0}, Step{900, 3, 0}}) {
        SCOPED_TRACE(step.ms);
        Frame(step.ms);
        EXPECT_EQ(spaced.GetInstances().size(), step.voices);
        EXPECT_EQ(spaced.GetPendingPlays(), step.pending);
    }
}

TEST_F(AudioTest, AThirdVoiceOverTheLimitKillsTheOldest)
{
    Assemble();
    TExtendedSound& limited = Effect("audio/sfx/limited.ogg");
    // Each play gets its own frame, at 0, 17 and 34 ms, so that its pending count is used up and
    // the next play starts a voice of its own.
    for (unsigned frame = 0; frame < 3; ++frame) {
        mAudio->PlaySoundW(str("audio/sfx/limited.ogg"));
        Frame(frame * 17); // a delay of 0 still waits for the next frame
    }
    // The killed voice is still in the list, hence three entries for a limit of two. The list runs
    // from the oldest voice to the newest, and the ASSERT keeps the iterator steps below inside
    // it.
    ASSERT_EQ(limited.GetInstances().size(), 3u);
    auto voice = limited.GetInstances().begin();
    EXPECT_TRUE((*voice)->IsKilled());
    EXPECT_FALSE((*++voice)->IsKilled());
    EXPECT_FALSE((*++voice)->IsKilled());
}

TEST_F(AudioTest, AnEffectWithoutItsFileIsSkippedAndItsPendingPlaysAreUsedUp)
{
    // The capture must begin before Assemble(), because the missing file is reported while the
    // audio manager is created.
    scripttest::TDebugCapture debug;
    Assemble();
    const std::string log = debug.Take();
    EXPECT_NE(log.find("sound \"audio/sfx/missing.ogg\": missing or not opened\n"), std::string::npos) << log;
    TExtendedSound& missing = Effect("audio/sfx/missing.ogg");
    Frame(0);
    mAudio->PlaySoundW(str("audio/sfx/missing.ogg"));
    mAudio->PlaySoundW(str("audio/sfx/missing.ogg"));
    EXPECT_TRUE(missing.GetInstances().empty());
    // Two plays with a delay of 100 ms: the frame at 100 uses up one and the frame at 200 the
    // other, just as if voices had started.
    Frame(100);
    Frame(200);
    EXPECT_EQ(missing.GetPendingPlays(), 0);
    EXPECT_TRUE(missing.GetInstances().empty());
    // A name the file does not list is ignored.
    mAudio->PlaySoundW(str("audio/sfx/unlisted.ogg"));
    mAudio->PlaySoundW(str());
}

// The parameter is the whole text of the sounds file; an empty text stands for no file at all.
class BadSoundsFileTest : public AudioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadSoundsFileTest, GivesNoEffectsAndAnError)
{
    // SetUp() has already written a good sounds file, so it has to be overwritten or removed here,
    // before Assemble() reads it.
    if (*GetParam())
        AddFile("config/sounds.xml", GetParam());
    else
        std::filesystem::remove(mRoot / "resources/assets/config/sounds.xml");
    scripttest::TDebugCapture debug;
    Assemble();
    EXPECT_NE(debug.Take().find("ERROR: "), std::string::npos);
    EXPECT_EQ(mAudio->GetSoundPlayer().Find(str("audio/sfx/spaced.ogg")), nullptr);
    // With no effects loaded, a play must simply do nothing.
    mAudio->PlaySoundW(str("audio/sfx/spaced.ogg"));
}

// Cut short, another root, no file at all.
INSTANTIATE_TEST_SUITE_P(Files, BadSoundsFileTest,
                         ::testing::Values("<sounds><sound path=\"audio/sfx/spaced.ogg\"", "<noises/>", ""));

TEST_F(AudioTest, VoiceOverOffSkipsVoiceLinesWithoutCountingThem)
{
    // The settings are handed to no one: they take effect by existing, so the object has to
    // outlive the plays below.
    TTestSoundSettings settings;
    settings.mVoiceover = false;
    Assemble();
    TExtendedSound& line = Effect("audio/vo/line.ogg");
    mAudio->PlaySoundW(str("audio/vo/line.ogg"));
    // A skipped line must leave nothing pending, or it could still be heard after the switch is
    // turned on again.
    EXPECT_EQ(line.GetPendingPlays(), 0);
    EXPECT_TRUE(line.GetInstances().empty());
    settings.mVoiceover = true;
    mAudio->PlaySoundW(str("audio/vo/line.ogg"));
    // The switch is read at each play, so the same effect now starts a voice at once. The play
    // stays counted because no frame has run since.
    EXPECT_EQ(line.GetPendingPlays(), 1);
    EXPECT_EQ(line.GetInstances().size(), 1u);
}

TEST_F(AudioTest, AnEffectIsHeardAtItsVolumeTimesThePlayersSoundLevel)
{
    TCapture capture;
    TTestSoundSettings settings;
    Assemble();
    settings.mLevel = 500;
    mAudio->PlaySoundW(str("audio/sfx/quiet.ogg"));
    // The shared pointer keeps the voice alive, so the render loop can ask it whether it is done.
    const std::shared_ptr<TSoundInstance> voice = Effect("audio/sfx/quiet.ogg").GetInstances().front();
    EXPECT_TRUE(capture.RenderUntil([&] { return voice->IsDonePlaying(); }));
    TAudioManager::Delete();
    TResourceManager::Delete();
    mBoot.DestroyServices();
    const TPcm heard = capture.Take();
    // Dividing the heard loudness by that of the decoded recording leaves only the gain, whatever
    // the tone's own level is.
    const TPcm decoded = DecodeOgg(TestSound("tone_44k_stereo"));
    const std::vector<TSegment> segments = FindSegments(heard, 441);
    ASSERT_EQ(segments.size(), 1u);
    // 80 percent of a sound level of 500 out of 1000.
    EXPECT_NEAR(segments[0].mRms / Rms(decoded, 0, decoded.Frames()), 0.4, 0.03);
}

TEST_F(AudioTest, GamePauseFromLuaHoldsMusicAndEffectsAndDeletingRemovesTheFunctions)
{
    AddSound("long_44k_stereo", "audio/music/mapmusic.ogg");
    Assemble();
    mAudio->PlayMapMusic();
    mAudio->PlaySoundW(str("audio/sfx/limited.ogg"));
    const std::shared_ptr<TSoundInstance> music = mAudio->GetMusicPlayer().GetMusic();
    const std::shared_ptr<TSoundInstance> effect = Effect("audio/sfx/limited.ogg").GetInstances().front();
    ASSERT_NE(music, nullptr);
    TWindowScript* script = mBoot.GetWindowManager()->GetScript();
    lua_State* L = script->GetState();
    // DoLuaString() gives back only a status, 0 for success, so the answer travels through a Lua
    // global. The pop leaves the Lua stack as it was.
    auto paused = [&] {
        EXPECT_EQ(script->DoLuaString("gPaused = IsGameSoundPaused()"), 0);
        lua_getglobal(L, "gPaused");
        const bool value = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return value;
    };
    ASSERT_EQ(script->DoLuaString("GamePauseSound()"), 0);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(effect->IsPaused());
    ASSERT_EQ(script->DoLuaString("GameResumeSound()"), 0);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(effect->IsPaused());

    // The window script outlives the audio manager, so the functions must be gone from Lua; one
    // left behind would call into a deleted manager.
    TAudioManager::Delete();
    for (const char* name : {"PlaySound", "GamePauseSound", "GameResumeSound", "IsGameSoundPaused"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isnil(L, -1)) << name;
        lua_pop(L, 1);
    }
}

TEST_F(AudioTest, WorldMusicStartsOnceAndAnotherTrackBetweenRestartsIt)
{
    AddSound("long_44k_stereo", "audio/music/mapmusic.ogg");
    AddSound("long_44k_stereo", "audio/music/log_ride/log_ride.ogg");
    scripttest::TDebugCapture debug;
    Assemble();
    // The menu's music is missing: an error at start-up, and its start is silent.
    EXPECT_NE(debug.Take().find("ERROR: sound \"audio/music/mainmenumusic.ogg\": missing or not opened"),
              std::string::npos);
    TMusicPlayer& player = mAudio->GetMusicPlayer();
    mAudio->PlayMenuMusic();
    EXPECT_EQ(player.GetMusic(), nullptr);

    mAudio->PlayGameMusic(kWorld2);
    // Holding this pointer to the end also keeps its address from being used again, so the later
    // comparison with a new instance is sound.
    const std::shared_ptr<TSoundInstance> first = player.GetMusic();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(player.GetCurrentPlaylist(), 1);
    // Asking for the world that is already playing must keep the same instance, so the music does
    // not start over.
    mAudio->PlayGameMusic(kWorld2);
    EXPECT_EQ(player.GetMusic(), first);
    EXPECT_FALSE(first->IsKilled());

    mAudio->PlayMapMusic();
    EXPECT_TRUE(first->IsKilled());
    // -1 means that no world playlist is playing, as with the single map track.
    EXPECT_EQ(player.GetCurrentPlaylist(), -1);
    // The stopped playlist's notice, arriving during the single track, changes nothing.
    player.OnComplete(first, false);
    EXPECT_EQ(player.GetTrackCounter(), 1);
    EXPECT_FALSE(player.GetMusic()->IsKilled());

    // The map music cleared the current playlist, so the same world now counts as a change: a new
    // instance starts and the track counter begins at 1 again.
    mAudio->PlayGameMusic(kWorld2);
    EXPECT_NE(player.GetMusic(), first);
    EXPECT_EQ(player.GetTrackCounter(), 1);
}

TEST_F(AudioTest, AWorldPlaylistKeepsOneTrackQueuedAndPlaysWithoutAGap)
{
    TCapture capture;
    AddSound("short_44k_stereo", "audio/music/pirate/pirate.ogg");
    Assemble();
    TMusicPlayer& player = mAudio->GetMusicPlayer();
    mAudio->PlayGameMusic(kWorld1);
    const std::shared_ptr<TSoundInstance> music = player.GetMusic();
    ASSERT_NE(music, nullptr);
    // Six tracks of a quarter second heard; each move to the next track queued one more.
    EXPECT_TRUE(capture.RenderUntil([&] {
        // The frame update has to run inside the render loop, since the player queues its next
        // track during frames; without it the music would run out.
        mBoot.GetPlatformData()->HandleFrameUpdate(1.0f / 60);
        return music->GetTime() >= 1500;
    }));
    EXPECT_GE(player.GetTrackCounter(), 6);
    TAudioManager::Delete();
    // Deleting the manager ends the music even though the test still holds a reference to the
    // instance.
    EXPECT_TRUE(music->IsDonePlaying());
    TResourceManager::Delete();
    mBoot.DestroyServices();
    const TPcm heard = capture.Take();
    const std::vector<TSegment> segments = FindSegments(heard, 441);
    ASSERT_EQ(segments.size(), 1u);
    // Five tracks of 11025 frames, one fewer than the six played, leave some room at the end. A
    // single segment already rules out long gaps; the next check rules out short ones.
    EXPECT_GE(segments[0].Frames(), size_t(11025 * 5));
    EXPECT_LT(LongestInnerSilence(heard), 8u);
}
