// The cutscene player on real frames of the assembled engine: our "scripts/cutscenes.lua" opens
// the cutscene window through the real window manager, the interface timer runs on a test
// clock in steps of 0.1 s, and the scenes come from scene INIs the resource manager loaded.
#include "framework/cutscene_loop.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "core/event.h"
#include "framework/audio_manager.h"
#include "framework/data_container.h"
#include "framework/extended_sound.h"
#include "framework/resource_manager.h"
#include "framework/sound_player.h"
#include "framework/utils.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "script/script_test_support.h"
#include "sound/sound_test_support.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <fstream>

using namespace CV50;

namespace {

class TRecordedProgress : public ICutsceneProgress {
public:
    void ComicShown(int comic) override { mComics.push_back(comic); }
    void SaveProgress() override { ++mSaves; }
    std::vector<int> mComics;
    int mSaves = 0;
};

constexpr const char* kIndex = R"(
[CUTSCENE_3]
scene1 = config/cutscenes/short.ini
scene2 = config/cutscenes/timeline.ini
scene3 =
scene4 = config/cutscenes/short.ini

[CUTSCENE_5]
scene1 = config/cutscenes/missing.ini

[TEST]
scene1 = config/cutscenes/short.ini
)";

constexpr const char* kShort = R"(
[COMMON]
time = 1
[PICTURE_1]
texture = ui/nothing
alpha = 1
scale = "1 1"
position = "100 100"
)";

// A text at 2 s for 3 s; a sound at 0 (never played) and one at 0.5 s.
constexpr const char* kTimeline = R"(
[COMMON]
time = 6
[TEXT_1]
start_time = 2
visible_time = 3
show_speed = 2
hide_speed = 2
string = caption
position = "512 600"
[SOUND_1]
name = audio/sfx/never.ogg
time = 0
[SOUND_2]
name = audio/sfx/later.ogg
time = 0.5
)";

constexpr const char* kCutsceneSounds = R"(<sounds>
  <sound path="audio/sfx/never.ogg" max_instances="2" volume="100" delay="0"/>
  <sound path="audio/sfx/later.ogg" max_instances="2" volume="100" delay="0"/>
</sounds>)";

class CutsceneTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        AddFile("config/cutscenes/cutscenes.ini", kIndex);
        AddFile("config/cutscenes/short.ini", kShort);
        AddFile("config/cutscenes/timeline.ini", kTimeline);
        AddFile("config/sounds.xml", kCutsceneSounds);
        AddFile("scripts/loader.lua", "MakeDialog { Window { name = \"loaded\", x = 0, y = 0, w = 10, h = 10 } }\n");
        std::filesystem::copy_file(std::filesystem::path(FRYHAVEN_FIXTURES) / "../../assets/scripts/cutscenes.lua",
                                   mRoot / "resources/assets/scripts/cutscenes.lua");
        std::filesystem::create_directories(mRoot / "resources/assets/audio/sfx");
        // Long enough to be still playing when the scene ends, however slow the frames come.
        for (const char* sound : {"audio/sfx/never.ogg", "audio/sfx/later.ogg"})
            std::filesystem::copy_file(soundtest::TestSound("long_44k_stereo"), mRoot / "resources/assets" / sound);
        TDisplay::GetInstance();
        mBoot.AssembleServices();
        // The offscreen display has no focused window: the program counts as in the foreground.
        TCutsceneLoop::SetForegroundCheck([] { return true; });
        TResourceManager::Create();
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        TAudioManager::Create();
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str("cutscenetest"));
        mPrefs = std::make_unique<TPrefsDB>(true);
        cDataContainer::Create(mPrefs.get());
        TCutsceneLoop::SetProgress(&mProgress);
        mBoot.GetWindowManager()->AddWindowType(str("CutsceneWindow"), TCutsceneLoop::ClassId(),
                                                &TCutsceneLoopDynamicCreate);
    }

    void TearDown() override
    {
        TCutsceneLoop::SetProgress(nullptr);
        TCutsceneLoop::SetForegroundCheck(nullptr);
        mBoot.DestroyServices();
        cDataContainer::Delete();
        mPrefs.reset();
        TAudioManager::Delete();
        TUtils::Delete();
        TResourceManager::Delete();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Opens the cutscene screen for the cutscene number.
    TCutsceneLoop* Open(int cutscene)
    {
        cDataContainer::GetInstance()->SetInt(str("current_cutscene"), cutscene);
        EXPECT_EQ(Script()->DoLuaString(str("return function() DoModal('scripts/cutscenes.lua') end")), 0);
        Frame();
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? TWindow::GetCast<TCutsceneLoop>(top->GetChildWindow(str("cutscenes"), -1)) : nullptr;
    }

    // One frame, 0.1 s later on every timer's clock.
    void Frame()
    {
        ++mFrames;
        // Held at the frame's time: a running clock would add the real milliseconds between
        // two readings to the timers' ticks, and a scene's edge would move by a frame.
        for (const auto& clock : mClocks) {
            clock->Pause();
            clock->SetTime(unsigned(mFrames * 100));
        }
        mBoot.GetWindowManager()->Update(0.1f);
    }

    bool LoaderShown()
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top && top->GetChildWindow(str("loaded"), -1);
    }

    TWindowScript* Script() { return mBoot.GetWindowManager()->GetScript(); }

    TBootstrapper mBoot;
    std::vector<std::shared_ptr<TClock>> mClocks;
    std::unique_ptr<TPrefsDB> mPrefs;
    TRecordedProgress mProgress;
    int mFrames = 0;
};


TEST_F(CutsceneTest, ItsScenesPlayInTurnThenTheProgressIsSavedAndTheLoaderTakesOver)
{
    TCutsceneLoop* loop = Open(3);
    ASSERT_NE(loop, nullptr);
    // The list ends at the first empty scene key.
    ASSERT_EQ(loop->GetCutscenes().size(), 2u);
    EXPECT_EQ(mProgress.mComics, std::vector<int>{3});
    EXPECT_EQ(loop->GetCurrent(), loop->GetCutscenes()[0].get());

    const TCText& text = *loop->GetCutscenes()[1]->GetTexts()[0];
    TExtendedSound* never = TAudioManager::GetInstance()->GetSoundPlayer().Find(str("audio/sfx/never.ogg"));
    TExtendedSound* later = TAudioManager::GetInstance()->GetSoundPlayer().Find(str("audio/sfx/later.ogg"));
    ASSERT_TRUE(never && later);
    // The first scene lasts 1 s.
    while (loop->GetCurrent() == loop->GetCutscenes()[0].get() && mFrames < 100)
        Frame();
    const int secondStarts = mFrames;
    // Scene time of each update in the second scene: the text's state after it.
    struct Step {
        int tenths;
        TCText::eState state;
    };
    for (const Step step : {Step{19, TCText::kWaiting}, Step{20, TCText::kFadingIn}, Step{21, TCText::kFadingIn},
                            Step{49, TCText::kShown}, Step{51, TCText::kFadingOut}}) {
        while (mFrames - secondStarts < step.tenths)
            Frame();
        SCOPED_TRACE(step.tenths);
        EXPECT_EQ(text.GetState(), step.state);
        // A fade starts on the update after its time is reached.
        if (step.tenths == 20) {
            EXPECT_FLOAT_EQ(text.GetAlpha(), 0.0f);
        }
        if (step.tenths == 21) {
            EXPECT_NEAR(text.GetAlpha(), 0.2f, 1e-4);
        }
    }
    EXPECT_EQ(never->GetPendingPlays() + never->GetInstances().size(), 0u);
    EXPECT_EQ(later->GetInstances().size(), 1u);

    for (int i = 0; i < 20 && !LoaderShown(); ++i)
        Frame();
    EXPECT_TRUE(LoaderShown());
    EXPECT_EQ(mProgress.mSaves, 1);
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), int(TUtils::kLoadChooseRestaurant));
}

TEST_F(CutsceneTest, TheTestListStartsAgainWhenSkippedAndCheatModeReloadsItsFiles)
{
    TCutsceneLoop* loop = Open(0);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->GetCutscenes().size(), 1u);
    EXPECT_TRUE(mProgress.mComics.empty());
    for (int i = 0; i < 5; ++i)
        Frame();
    const TCutscene* before = loop->GetCurrent();
    EXPECT_GT(before->GetTime(), 0.0f);
    ASSERT_EQ(Script()->DoLuaString(str("SkipCutscene()")), 0);
    Frame();
    EXPECT_FALSE(LoaderShown());
    ASSERT_EQ(loop->GetCutscenes().size(), 1u);
    EXPECT_LE(loop->GetCurrent()->GetTime(), 0.11f);
    EXPECT_EQ(mProgress.mSaves, 0);

    // An edited scene is read again on R, in the cheat mode only.
    AddFile("config/cutscenes/short.ini", "[COMMON]\ntime = 9\n");
    TEvent key;
    key.mType = TEvent::kKeyDown;
    key.mCode = 'R';
    mBoot.GetWindowManager()->HandleEvent(&key);
    EXPECT_FLOAT_EQ(loop->GetCurrent()->GetLength(), 1.0f);
    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("1"));
    mBoot.GetWindowManager()->HandleEvent(&key);
    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("0"));
    EXPECT_FLOAT_EQ(loop->GetCurrent()->GetLength(), 9.0f);
}

TEST_F(CutsceneTest, AMissingSceneOrIndexIsAnErrorAndPlaysAsNothing)
{
    scripttest::TDebugCapture debug;
    TCutsceneLoop* loop = Open(5);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(debug.Take().find("ERROR: The cutscene scene config/cutscenes/missing.ini is not loaded"),
              std::string::npos);
    for (int i = 0; i < 5 && !LoaderShown(); ++i)
        Frame();
    EXPECT_TRUE(LoaderShown());
}

TEST_F(CutsceneTest, WithoutItsIndexNothingPlaysAndTheLoaderTakesOver)
{
    std::filesystem::remove(mRoot / "resources/assets/config/cutscenes/cutscenes.ini");
    scripttest::TDebugCapture debug;
    TResourceManager::Create();
    Open(3);
    for (int i = 0; i < 5 && !LoaderShown(); ++i)
        Frame();
    EXPECT_NE(debug.Take().find("ERROR: "),
              std::string::npos);
    EXPECT_TRUE(LoaderShown());
    EXPECT_EQ(mProgress.mSaves, 1);
}

} // namespace
