// The level bot in the running program: the engine's services, the display and the game's entry
// callbacks over the built content; level 11 opens through the loader into the real game-loop
// window, and the bot plays it with mouse events sent through the program's event entry, as a
// person's mouse would. Frames advance in fixed steps; the game's timers move on 50 ms a frame.
// The frame mid-level is compared with a golden picture (FRYHAVEN_UPDATE_GOLDEN writes a new
// one).
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/utils.h"
#include "levels/bot_mouse.h"
#include "levels/level_bot.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/screen/game_loop.h"
#include "restaurant/screen/panel_start.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/screen.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CV50;

namespace levelbotprogram {

constexpr unsigned kTimerStepMs = 50;

// The program's own mouse: every move, press and release is an event for its entry.
class TEventMouse : public TBotMouse {
public:
    void Move(const TPoint& point) override { Send(TEvent::kMouseMoved, point); }
    void Press(const TPoint& point) override { Send(TEvent::kLeftButtonDown, point); }
    void Release(const TPoint& point) override { Send(TEvent::kLeftButtonUp, point); }

private:
    static void Send(int type, const TPoint& point)
    {
        TEvent event;
        event.mType = type;
        event.mPoint = point;
        qnEvent(event);
    }
};

class LevelBotProgramTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        LinkBuiltWithMainLoop("return function() end\n");
        std::ofstream(mRoot / "resources/assets/scripts/tolevel.lua")
            << "SetLoadPart(" << TUtils::kLoadLevel << ")\nSwapToModal('scripts/loader.lua')\n";
        Assemble();
        Launch();
        ASSERT_NE(TUserData::GetInstance(), nullptr);
        TUtils::Create([this] {
            mTimerClocks.push_back(TClock::Create());
            mTimerClocks.back()->Start();
            mTimerClocks.back()->SetTime(0);
            return mTimerClocks.back();
        });
    }

    void Step()
    {
        ++mFrames;
        // Held at the frame's time: a running clock would add the real milliseconds between
        // two readings, and the animations would not show the same frame from run to run.
        for (const auto& clock : mTimerClocks) {
            clock->Pause();
            clock->SetTime(mFrames * kTimerStepMs);
        }
        StepProgram(1.0f / 60.0f);
    }
    template <class F>
    bool StepUntil(F done, int frames = 600)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            Step();
        return done();
    }

    TWindow* Find(const char* name)
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        return screen ? screen->GetChildWindow(str(name), -1) : nullptr;
    }
    TLRGameLoop* GameLoop() { return TWindow::GetCast<TLRGameLoop>(Find("lr_gameloop")); }
    TLRPanelStart* StartPanel() { return TWindow::GetCast<TLRPanelStart>(Find("lr_panelstart")); }
    void Run(const char* lua) { ASSERT_EQ(mBoot.GetWindowManager()->GetScript()->DoLuaString(str(lua)), 0) << lua; }

    // The frame against its golden picture.
    void ExpectLooksAsGolden(const std::string& name)
    {
        Step();
        testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "level_bot" / (name + ".png");
        if (testsupport::UpdatingGoldenPictures()) {
            std::filesystem::create_directories(golden.parent_path());
            testsupport::SavePng(shown, golden);
        }
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002) << "compare the frame with " << golden;
    }

    std::vector<std::shared_ptr<TClock>> mTimerClocks;
    unsigned mFrames = 0;
};

// The bot plays world 2's first level in the game-loop window from its start panel: the guests
// it drags through the program's mouse events sit at the tables.
TEST_F(LevelBotProgramTest, TheBotPlaysLevelElevenInTheGameLoopWindow)
{
    TUserData* player = TUserData::GetInstance();
    player->mModes[0].mHighLevel = 11;
    player->SetCurrLevelNum(11);
    player->mNewMedal = false;
    Run("return function() DoModal('scripts/tolevel.lua') end");
    ASSERT_TRUE(StepUntil([this] { return GameLoop() && GameLoop()->GetLevel(); }));
    ASSERT_TRUE(StepUntil([this] { return StartPanel() && !StartPanel()->IsEntering(); }));
    Run("LR_HideStartPanel()");
    ASSERT_TRUE(StepUntil([this] { return !StartPanel(); }));

    TLRLevel& level = *GameLoop()->GetLevel();
    TEventMouse mouse;
    // The new player's tutorial teaches the first level; the bot, who needs no lessons, skips it
    // with its button as a person may.
    TWindow* skip = Find("lr_button_skip");
    ASSERT_TRUE(skip && (skip->GetFlags() & TWindow::kWindowVisible)) << "a new player's first level offers to skip its tutorial";
    const TRect button = skip->GetWindowRect();
    const TPoint middle((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    mouse.Move(middle);
    Step();
    mouse.Press(middle);
    Step();
    mouse.Release(middle);
    ASSERT_TRUE(StepUntil([&] { return !(skip->GetFlags() & TWindow::kWindowVisible); }));
    TLevelBot bot(level, mouse);
    const auto play = [&] {
        bot.Step(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime());
        Step();
    };
    const auto seated = [&] {
        int count = 0;
        for (const TLRCustomerPlace* seat : level.GetSeats())
            count += seat->GetCustomer() != nullptr;
        return count;
    };
    // Mid-level: the first groups sit at their tables.
    for (int frame = 0; frame < 1200 && seated() < 3; ++frame)
        play();
    ASSERT_GE(seated(), 3);
    EXPECT_GE(bot.GetClicks(), 2);
    ExpectLooksAsGolden("mid_level");
}

} // namespace levelbotprogram
