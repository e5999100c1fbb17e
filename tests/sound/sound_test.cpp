// Sound assets by name (options, registration, loading) and bad sound files.
#include "sound/sound.h"

#include "assets/asset_manager.h"
#include "core/platform.h"
#include "sound/mem_data_source.h"
#include "sound/ogg_data_source.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace soundtest;

// Looks sounds up by name and checks their options, the kind of data source they get and what
// happens with files that cannot be decoded. SetUp installs the sound factory on the asset manager
// before the platform receives it; TSound::Get and the asset manager then find the same objects.
// The second argument of Get matters throughout: with false the sound comes back unloaded, and
// measuring or playing it loads it later.
class SoundAssetTest : public SoundFolderTest {
protected:
    void SetUp() override
    {
        SoundFolderTest::SetUp();
        TOggDataSource::Register();
        mAssets = new TAssetManager;
        TSound::InstallFactory(*mAssets);
        mPlatform = std::make_unique<TPlatform>(nullptr, mAssets);
        AddSound("tone_44k_stereo", "tone.ogg");
        AddSound("long_44k_stereo", "long.ogg");
        mCapture = std::make_unique<TCapture>();
        mManager = std::make_unique<TSoundManager>();
    }

    void TearDown() override
    {
        // The manager closes its device while the capture still lives; the platform goes last.
        mManager.reset();
        mCapture.reset();
        mPlatform.reset();
        SoundFolderTest::TearDown();
    }

    // Handed to mPlatform and not deleted here, so it is not to be used once the platform is gone.
    TAssetManager* mAssets = nullptr;
    std::unique_ptr<TPlatform> mPlatform;
    std::unique_ptr<TCapture> mCapture;
    std::unique_ptr<TSoundManager> mManager;
};

TEST_F(SoundAssetTest, NamesCarryGroupAndMemoryOptions)
{
    // A group is read whole: one that is no number is named once a run, and the group is 0.
    struct Case {
        const char* name;
        int group;
        bool inMemory;
        const char* line;
    };
    const Case cases[] = {
        {"sounds/tone.ogg", 0, false, ""},
        {"sounds/tone.ogg?group=1", 1, false, ""},
        {"sounds/tone?-group=1 inmemory", 1, true, ""},
        {"sounds/tone.ogg?group=x", 0, false,
         "ERROR: sound \"sounds/tone.ogg?group=x\": group is \"x\", no number; the value is refused\n"},
        {"sounds/tone.ogg?group=1x,inmemory", 0, true,
         "ERROR: sound \"sounds/tone.ogg?group=1x,inmemory\": group is \"1x\", no number; the value is refused\n"},
        {"sounds/tone.ogg?inmemory", 0, true, ""},
    };
    std::vector<std::shared_ptr<TSound>> sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lookups run inside one capture, so a complaint repeated by the second would show as
        // a second line.
        testing::internal::CaptureStderr();
        const std::shared_ptr<TSound> sound = TSound::Get(str(c.name), false);
        TSound::Get(str(c.name), false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetGroup(), c.group);
        EXPECT_EQ(sound->IsInMemory(), c.inMemory);
        // The file name is free of options, and the spelling without an extension finds the same
        // file.
        EXPECT_EQ(sound->GetFileName(), str("sounds/tone.ogg"));
        // One sound per whole name, found again by it.
        for (const std::shared_ptr<TSound>& other : sounds)
            EXPECT_NE(other, sound);
        EXPECT_EQ(TSound::Get(str(c.name), true), sound);
        // Keeping each sound alive means a later one cannot get a freed one's address and look
        // like the same object.
        sounds.push_back(sound);
    }
    EXPECT_EQ(TSound::Get(str(""), true), nullptr);
    // A missing file gives no sound at all, unlike a file that exists but cannot be decoded, which
    // gives one that fails on loading.
    EXPECT_EQ(TSound::Get(str("sounds/missing.ogg"), true), nullptr);
    EXPECT_EQ(mAssets->GetAsset(str("sounds/missing.ogg")), nullptr);
}

TEST_F(SoundAssetTest, InMemoryBelowTwoSecondsIsDecodedLongerStreams)
{
    // The tone lasts 0.8 s and is decoded into memory; the long sound, at 2.5 s, streams in spite
    // of the option. The last one is short but does not ask for memory, so it streams too.
    const std::shared_ptr<TSound> shortOne = TSound::Get(str("sounds/tone.ogg?inmemory"), true);
    const std::shared_ptr<TSound> longOne = TSound::Get(str("sounds/long.ogg?inmemory"), true);
    const std::shared_ptr<TSound> streamed = TSound::Get(str("sounds/tone.ogg"), true);
    EXPECT_NE(dynamic_cast<TMemDataSource*>(shortOne->GetDataSource().get()), nullptr);
    EXPECT_NE(dynamic_cast<TOggDataSource*>(longOne->GetDataSource().get()), nullptr);
    EXPECT_NE(dynamic_cast<TOggDataSource*>(streamed->GetDataSource().get()), nullptr);
    EXPECT_NEAR(longOne->GetSoundLength(), 2.5f, 0.01f);
}

TEST_F(SoundAssetTest, TheAssetManagerMakesSoundsForOggFiles)
{
    // Without a loader thread the sound loads when it is first measured or played.
    const std::shared_ptr<TAsset> asset = mAssets->LoadAsset(str("sounds/tone"), false, false);
    ASSERT_NE(asset, nullptr);
    const std::shared_ptr<TSound> sound = asset->GetCast<TSound>();
    ASSERT_NE(sound, nullptr);
    // Measuring comes before the state check because it is what loads the sound here.
    EXPECT_NEAR(sound->GetSoundLength(), 0.8f, 0.01f);
    EXPECT_EQ(sound->GetLoadState(), TAsset::kLoaded);
    // Loaded without its extension, the sound is still found under the full file name.
    EXPECT_EQ(TSound::Get(str("sounds/tone.ogg"), false), sound);
}

TEST_F(SoundAssetTest, BadFilesFailOnceAndPlayNothing)
{
    const std::string good = fstest::ReadBytes(TestSound("tone_44k_stereo"));
    AddBytes("empty.ogg", "");
    AddBytes("garbage.ogg", std::string(3000, '\x11'));
    // Keeps the first two thirds of the bytes. This file stays out of the loop below, since it may
    // play or not.
    AddBytes("truncated.ogg", good.substr(0, good.size() * 2 / 3));
    for (const char* name : {"sounds/empty.ogg", "sounds/garbage.ogg"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<TSound> sound = TSound::Get(str(name), false);
        ASSERT_NE(sound, nullptr);
        // The sound is not loaded yet, so the failure and its message fall inside this capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(sound->Play(), nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        // Equal first and last positions allow one message or none; the next check rules out none.
        EXPECT_EQ(log.find("ERROR: "), log.rfind("ERROR: ")) << log;
        EXPECT_NE(log.find("ERROR: sound \"" + std::string(name) + "\": holds no Ogg Vorbis sound, or is cut short"),
                  std::string::npos)
            << log;
        EXPECT_EQ(sound->GetLoadState(), TAsset::kFailed);
        EXPECT_EQ(sound->GetSoundLength(), 0.0f);
        // A failed sound stays failed: playing it again gives no instance either.
        EXPECT_EQ(sound->Play(), nullptr);
    }
    // A cut file plays what it holds, or nothing, and is done either way.
    testing::internal::CaptureStderr();
    const std::shared_ptr<TSoundInstance> cut = TSound::Get(str("sounds/truncated.ogg"), true)->Play();
    // Ends the capture and drops the text, as a cut file may or may not log an error.
    testing::internal::GetCapturedStderr();
    if (cut) {
        EXPECT_TRUE(mCapture->RenderUntil([&] { return cut.use_count() == 1; }));
    }
}
