// What is heard: real OpenAL Soft output, rendered on the test's clock, of sounds played
// through the sound manager, the instances and the streaming back end.
#include "sound/sound_manager.h"

#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "platform/platform_data.h"
#include "sound/ogg_data_source.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace soundtest;

// Plays sounds through a real manager on a rendered loopback device and measures the recorded
// samples: length, level and gaps. A test starts a sound, PlayToEnd renders until the instance is
// let go, and Capture closes the manager and hands over the samples, which FindSegments, Rms and
// LongestInnerSilence then judge. The capture must exist before the manager, because a device is
// opened as a loopback only while a capture lives. Capture leaves no manager behind, so a test
// that plays on has to make a new one.
class SoundPlaybackTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        TOggDataSource::Register();
        mPlatform = std::make_unique<TPlatform>(nullptr, new TAssetManager);
        AddSound("tone_44k_stereo", "tone.ogg");
        AddSound("tone_22k_mono", "mono.ogg");
        AddSound("short_44k_stereo", "short.ogg");
        AddSound("long_44k_stereo", "long.ogg");
        mCapture = std::make_unique<TCapture>();
        mManager = std::make_unique<TSoundManager>();
        // Without a device Step records no samples, and the measurements below would be taken from
        // an empty recording.
        ASSERT_TRUE(mManager->HasDevice());
    }

    void TearDown() override
    {
        // The reverse of SetUp: the manager goes while the capture still holds the clock, and the
        // platform outlasts both.
        mManager.reset();
        mCapture.reset();
        mPlatform.reset();
        SoundFolderTest::TearDown();
    }

    // Plays the sound to its end (the manager lets the instance go).
    void PlayToEnd(const std::shared_ptr<TSoundInstance>& instance)
    {
        ASSERT_NE(instance, nullptr);
        // A count of 1 means the caller's pointer is the last one. The caller must therefore hold
        // exactly one; the reference parameter adds none.
        EXPECT_TRUE(mCapture->RenderUntil([&] { return instance.use_count() == 1; }));
    }

    // Closes the device and takes what it played.
    TPcm Capture()
    {
        mManager.reset();
        return mCapture->Take();
    }

    std::unique_ptr<TPlatform> mPlatform;
    std::unique_ptr<TCapture> mCapture;
    std::unique_ptr<TSoundManager> mManager;
};

TEST_F(SoundPlaybackTest, AKnownSoundIsHeardAtItsLengthAndLevel)
{
    struct Case {
        const char* name;
        const char* testSound;
    };
    for (const Case& c : {Case{"sounds/tone.ogg", "tone_44k_stereo"}, Case{"sounds/mono.ogg", "tone_22k_mono"}}) {
        SCOPED_TRACE(c.name);
        // Capture destroyed the manager in the round before.
        if (!mManager)
            mManager = std::make_unique<TSoundManager>();
        PlayToEnd(TSound::Get(str(c.name), true)->Play());
        const TPcm heard = Capture();
        const TPcm decoded = DecodeOgg(TestSound(c.testSound));
        ASSERT_EQ(heard.mRate, 44100);
        // 441 frames are 10 ms at 44100 Hz; a shorter quiet stretch does not split a segment.
        const std::vector<TSegment> segments = FindSegments(heard, 441);
        ASSERT_EQ(segments.size(), 1u);
        // Converts the file's own frames to frames at the capture's rate: at 22050 Hz the count
        // doubles.
        const double expectedFrames = double(decoded.Frames()) * 44100.0 / decoded.mRate;
        EXPECT_NEAR(double(segments[0].Frames()), expectedFrames, expectedFrames * 0.02 + 64);
        // Stereo reaches the speakers as it is; mono is panned to the middle, quieter on each side.
        const double level = segments[0].mRms / Rms(decoded, 0, decoded.Frames());
        // Rms averages the samples of both sides together, so a mono sound at 0.65 on each side
        // reads 0.65, not 1.3.
        if (decoded.mChannels == 2)
            EXPECT_NEAR(level, 1.0, 0.03);
        else
            EXPECT_NEAR(level, 0.65, 0.1);
    }
}

TEST_F(SoundPlaybackTest, ChainedAndLoopingSoundsPlayWithoutAGap)
{
    const std::shared_ptr<TSound> tone = TSound::Get(str("sounds/tone.ogg"), true);
    const std::shared_ptr<TSound> shortTone = TSound::Get(str("sounds/short.ogg"), true);
    std::shared_ptr<TSoundInstance> chain = tone->Play();
    chain->AddNextSound(shortTone);
    chain->AddNextSound(tone);
    PlayToEnd(chain);
    const TPcm chained = Capture();
    const std::vector<TSegment> chainedSegments = FindSegments(chained, 441);
    ASSERT_EQ(chainedSegments.size(), 1u);
    // 0.8 s is 35280 frames, played twice, and 0.25 s is 11025: 81585 frames in all.
    EXPECT_NEAR(double(chainedSegments[0].Frames()), 35280.0 * 2 + 11025.0, 200.0);
    // Finds the short gaps that FindSegments, with its limit of 441 frames, would pass over.
    EXPECT_LT(LongestInnerSilence(chained), 8u);

    mManager = std::make_unique<TSoundManager>();
    std::shared_ptr<TSoundInstance> loop = shortTone->Play(true);
    // Several times round (a fill of 65,536 bytes holds about 1.5 rounds of the sound).
    mCapture->Render(std::chrono::milliseconds(1200));
    // A loop has no end of its own; without the kill PlayToEnd would run to its time bound and
    // fail.
    loop->Kill(0.0f);
    PlayToEnd(loop);
    const TPcm looped = Capture();
    const std::vector<TSegment> loopedSegments = FindSegments(looped, 441);
    ASSERT_EQ(loopedSegments.size(), 1u);
    // 1.2 s are 52920 frames, about 4.8 rounds; asking for three leaves room for the lead-in
    // silence.
    EXPECT_GT(loopedSegments[0].Frames(), size_t(11025 * 3));
    EXPECT_LT(LongestInnerSilence(looped), 8u);
}

TEST_F(SoundPlaybackTest, ASoundThreadKeptWaitingIsNotHeardUnlessTheQueueRanDry)
{
    const std::shared_ptr<TSound> longTone = TSound::Get(str("sounds/long.ogg"), true);
    const double soundFrames = double(DecodeOgg(TestSound("long_44k_stereo")).Frames());
    struct Case {
        const char* what;
        std::chrono::milliseconds late;
        size_t segments;
    };
    // The queue holds more than two seconds: a thread a second late is not heard; one three
    // seconds late lets the source run dry, and it goes on where it stopped, repeating nothing.
    for (const Case& c : {Case{"1.2 s late", std::chrono::milliseconds(1200), 1},
                          Case{"3 s late", std::chrono::milliseconds(3000), 2}}) {
        SCOPED_TRACE(c.what);
        if (!mManager)
            mManager = std::make_unique<TSoundManager>();
        std::shared_ptr<TSoundInstance> chain = longTone->Play();
        // Two long sounds give 5 s, so there is still sound left after 0.3 s of normal running and
        // 3 s of delay.
        chain->AddNextSound(longTone);
        mCapture->Render(std::chrono::milliseconds(300));
        // Time and output go on here while nothing refills the queue.
        mCapture->RenderLate(c.late);
        PlayToEnd(chain);
        const TPcm heard = Capture();
        const std::vector<TSegment> segments = FindSegments(heard, 441);
        ASSERT_EQ(segments.size(), c.segments);
        double frames = 0.0;
        for (const TSegment& segment : segments)
            frames += double(segment.Frames());
        // The total is the same in both cases: running dry splits the sound but loses and repeats
        // nothing. Each segment adds 200 frames of tolerance for its edges.
        EXPECT_NEAR(frames, 2 * soundFrames, 200.0 * double(c.segments));
        if (c.segments == 1) {
            EXPECT_LT(LongestInnerSilence(heard), 8u);
        }
    }
}

TEST_F(SoundPlaybackTest, AFadeOutReachesSilenceAtItsEnd)
{
    std::shared_ptr<TSoundInstance> music = TSound::Get(str("sounds/long.ogg"), true)->Play();
    ASSERT_NE(music, nullptr);
    mCapture->Render(std::chrono::milliseconds(500));
    music->Kill(0.4f);
    PlayToEnd(music);
    const TPcm heard = Capture();
    const std::vector<TSegment> segments = FindSegments(heard, 441);
    ASSERT_EQ(segments.size(), 1u);
    // Levels over 10 ms windows: full until the fade begins, then falling to silence.
    const size_t window = 441;
    // The reference level comes from 0.1 s to 0.2 s into the sound, well before the kill.
    const double full = Rms(heard, segments[0].mBegin + 4410, segments[0].mBegin + 8820);
    size_t fadeBegin = segments[0].mBegin;
    // Each window still at 97% of the full level moves the mark to its end, so the fade counts
    // from the last loud window.
    for (size_t at = segments[0].mBegin; at + window <= segments[0].mEnd; at += window)
        if (Rms(heard, at, at + window) >= 0.97 * full)
            fadeBegin = at + window;
    const double fadeSeconds = double(segments[0].mEnd - fadeBegin) / 44100.0;
    // The bounds lie loosely around 0.4 s: windows place the start only to 10 ms, and the tail
    // below the silence floor is not counted.
    EXPECT_GT(fadeSeconds, 0.3);
    EXPECT_LT(fadeSeconds, 0.55);
    // The whole sound would have lasted 2.5 s.
    EXPECT_LT(segments[0].Frames(), size_t(44100 * 2));
}

TEST_F(SoundPlaybackTest, MasterAndGroupVolumesScaleAndMuteSilencesOnce)
{
    TGameState* states = TGameState::GetInstance();
    ASSERT_NE(states, nullptr);
    const auto play = [&](const char* name) { PlayToEnd(TSound::Get(str(name), true)->Play()); };
    // The first play, at full volume, is the reference for the later ones.
    play("sounds/short.ogg");
    mManager->SetVolume(0.5f);
    play("sounds/short.ogg");
    mManager->SetVolume(1.0f);
    mManager->SetTypeVolume(TSound::kMusic, 0.25f);
    play("sounds/short.ogg?group=1");
    // A name without a group option belongs to group 0, which follows the sound effects volume.
    mManager->SetTypeVolume(TSound::kSoundEffects, 0.5f);
    play("sounds/short.ogg");
    mManager->SetTypeVolume(TSound::kSoundEffects, 1.0f);
    states->SetState(str("mute"), 1);
    // Muting twice must not store the muted level as the one to return to; after unmuting the
    // master has to read 1.0 again.
    states->SetState(str("mute"), 1);
    play("sounds/short.ogg");
    states->SetState(str("mute"), 0);
    EXPECT_FLOAT_EQ(mManager->GetVolume(-1), 1.0f);
    play("sounds/short.ogg");

    const TPcm heard = Capture();
    const std::vector<TSegment> segments = FindSegments(heard, 441);
    // Six plays give five segments, since the muted one stays below the silence floor. The lead-in
    // silence of 4410 frames keeps neighbours apart.
    ASSERT_EQ(segments.size(), 5u);
    const double full = segments[0].mRms;
    const double expected[] = {1.0, 0.5, 0.25, 0.5, 1.0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(segments[i].mRms / full, expected[i], 0.03) << "segment " << i;
}
