// Sound in the assembled engine: the bootstrapper's sound manager and Ogg source, the asset
// manager's sound kind, the "mute" state and master volume, the frame and activation hooks of
// the platform data, the window script's PlaySound heard in the output, and the teardown that
// stops the sound thread before anything it streams with goes, at exit too.
#include "app/bootstrapper.h"

#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/monotonic_time.h"
#include "core/platform.h"
#include "core/thread.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "sound/sound.h"
#include "sound/sound_callback.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace CV50;
using namespace soundtest;

// A scratch game folder whose resources hold "sounds/click.ogg" (a quarter of a second).
class SoundFolderHomeTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        std::filesystem::create_directories(mRoot / "resources/assets/sounds");
        std::filesystem::copy_file(TestSound("short_44k_stereo"), mRoot / "resources/assets/sounds/click.ogg");
        // The display exists before the loader thread asks for it, as in the program.
        TDisplay::GetInstance();
    }
};

class SoundAssemblyTest : public SoundFolderHomeTest {
protected:
    void SetUp() override
    {
        SoundFolderHomeTest::SetUp();
        mBoot.AssembleServices();
    }

    void TearDown() override
    {
        mBoot.DestroyServices();
        SoundFolderHomeTest::TearDown();
    }

    // Made before the services, so that the sound manager's device is the capture's.
    TCapture mCapture;
    TBootstrapper mBoot;
};

TEST_F(SoundAssemblyTest, TheEngineReachesTheSoundManager)
{
    TSoundManager* manager = TSoundManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(mBoot.GetSoundManager(), manager);
    EXPECT_EQ(&TSoundVolume::Get(), manager);

    // The asset manager makes sounds of Ogg files.
    const std::shared_ptr<TAsset> asset = TAssetManager::GetInstance()->LoadAsset(str("sounds/click"), false, false);
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(asset->GetCast<TSound>(), nullptr);

    // "mute" saves the master volume and sets it to 0, once; clearing it restores the volume.
    manager->SetVolume(0.8f);
    TGameState* states = TGameState::GetInstance();
    states->SetState(str("mute"), 1);
    EXPECT_FLOAT_EQ(manager->GetVolume(-1), 0.0f);
    manager->SetVolume(0.3f);
    states->SetState(str("mute"), 2);
    EXPECT_FLOAT_EQ(manager->GetVolume(-1), 0.3f);
    states->SetState(str("mute"), 0);
    EXPECT_FLOAT_EQ(manager->GetVolume(-1), 0.8f);

    // Losing and regaining activation pauses and resumes sound.
    mBoot.GetPlatformData()->HandleActivate(true);
    EXPECT_FALSE(manager->IsSystemPaused());
    mBoot.GetPlatformData()->HandleActivate(false);
    EXPECT_TRUE(manager->IsSystemPaused());
    mBoot.GetPlatformData()->HandleActivate(true);
    EXPECT_FALSE(manager->IsSystemPaused());
}

TEST_F(SoundAssemblyTest, PlaySoundFromAScriptIsHeardAndItsEndIsToldOnAFrame)
{
    TWindowScript* script = mBoot.GetWindowManager()->GetScript();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->DoLuaString("PlaySound('sounds/click.ogg')"), 0);
    const std::shared_ptr<TSound> click = TSound::Get(str("sounds/click.ogg"), false);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetLoadState(), TAsset::kLoaded);

    // A second instance tells its end through the frame hook of the platform data.
    class TEnd : public TSoundCallBack {
    public:
        void OnComplete(const std::shared_ptr<TSoundInstance>&, bool playedToEnd) override { mEnds += playedToEnd; }
        int mEnds = 0;
    } end;
    const std::shared_ptr<TSoundInstance> second = click->Play();
    second->SetCallBack(&end);
    EXPECT_TRUE(mCapture.RenderUntil([&] {
        mBoot.GetPlatformData()->HandleFrameUpdate(1.0f / 60);
        return end.mEnds != 0;
    }));
    EXPECT_TRUE(mCapture.RenderUntil([&] { return second.use_count() == 1; }));
    EXPECT_EQ(end.mEnds, 1);

    mBoot.DestroyServices();
    EXPECT_EQ(TSoundManager::GetInstance(), nullptr);
    const TPcm heard = mCapture.Take();
    const std::vector<TSegment> segments = FindSegments(heard, 441);
    // The script's sound and the second instance start together and are heard whole.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(double(segments[0].Frames()), 11025.0, 200.0);
}

TEST_F(SoundAssemblyTest, TheTeardownStopsAndJoinsTheEngineThreads)
{
    const std::shared_ptr<TSoundInstance> music = TSound::Get(str("sounds/click.ogg"), true)->Play(true);
    ASSERT_NE(music, nullptr);
    EXPECT_GE(TThread::GetRunningCount(), 1); // the sound thread streams it

    mBoot.DestroyServices();
    EXPECT_EQ(TThread::GetRunningCount(), 0);
}

namespace {

// Runs its function when it goes: in a static, as the process's statics go at exit.
struct TAtExit {
    std::function<void()> run;
    ~TAtExit() { run(); }
};

// The engine kept in statics, as a libFuzzer program keeps its game for the whole process, and
// the process ends while a sound plays. Whatever the engine makes once it runs (and the sound's
// first fill makes it run) goes before the engine at exit, and the sound keeps the sound thread
// streaming for a while after: a thread that streamed with a static of that kind would use it
// after it went. Ends the process; never returns.
[[noreturn]] void ExitWhileTheEngineInAStaticPlaysASound(const std::filesystem::path& root)
{
    static TBootstrapper boot;
    static const TAtExit engine{[root] {
        boot.DestroyServices();
        std::filesystem::remove_all(root);
    }};
    boot.AssembleServices();
    static std::shared_ptr<TSoundInstance> click;
    // Goes before the engine: waits (at most ten seconds) for the sound to have played out.
    static const TAtExit playedOut{[] {
        for (int waits = 0; waits < 2000 && click && !click->IsDonePlaying(); ++waits)
            qnSleepMs(5);
    }};
    click = TSound::Get(str("sounds/click.ogg"), true)->Play();
    std::exit(click ? 0 : 3);
}

} // namespace

class SoundThreadAtExitTest : public SoundFolderHomeTest {};

TEST_F(SoundThreadAtExitTest, AnEngineThatGoesWithTheStaticsStreamsWithNothingThatWentBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWhileTheEngineInAStaticPlaysASound(mRoot), testing::ExitedWithCode(0),
                testing::Not(testing::HasSubstr("TMutex")));
}
