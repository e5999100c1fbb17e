// Fixture for the upgrade shop in the running program: the engine's services, the display on
// the offscreen driver and the game's entry callbacks over the built content, with the player's
// progress set by the test. The shop is entered the way the game enters it after a won level
// (the load part that continues the profile, then the loader). Frames advance in fixed steps;
// the game timers run on clocks the test moves 50 ms a frame.
#pragma once
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/utils.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace shoptest {

class ShopProgramTest : public shelltest::ProgramTest {
protected:
    static constexpr unsigned kTimerStepMs = 50;

    void SetUp() override
    {
        ProgramTest::SetUp();
        // A main loop that waits in a dialog, as the game's waits in its menu, so that the
        // screens' calls run in its coroutine.
        LinkBuiltWithMainLoop("return function() while true do DoModal('scripts/shop_home.lua') end end\n");
        std::ofstream(mRoot / "resources/assets/scripts/shop_home.lua")
            << "MakeDialog { Window { name = 'home', x = 0, y = 0, w = 10, h = 10 } }\n";
        Assemble();
        Launch();
        ASSERT_NE(TUserData::GetInstance(), nullptr);
        TUtils::Create([this] {
            mTimerClocks.push_back(CV50::TClock::Create());
            mTimerClocks.back()->Start();
            mTimerClocks.back()->SetTime(0);
            return mTimerClocks.back();
        });
    }

    // The casual story at a level, the earlier levels of its world won with these best scores.
    void PlayAt(unsigned level, std::vector<int> const& scores = {})
    {
        TUserData* player = TUserData::GetInstance();
        player->mGameMode = 0;
        player->mModeIndex = 0;
        const unsigned first = (level - 1) / 10 * 10 + 1;
        for (size_t i = 0; i < scores.size(); ++i)
            player->mModes[0].mLevels[first + i].mLevelHighScore = scores[i];
        player->mModes[0].mHighLevel = level;
        player->SetCurrLevelNum(level);
    }

    // The level just played, as the shop reads it.
    TLevelData& Played()
    {
        TUserData* player = TUserData::GetInstance();
        return player->mModes[0].mLevels[player->GetCurrLevelNum() - 1];
    }

    // After a won level: the part that continues the profile, then the loader, until the shop.
    template <class TShop>
    TShop* EnterShop()
    {
        TUserData* player = TUserData::GetInstance();
        player->SetCurrLevelNum(player->GetCurrLevelNum()); // the previous record as the level left it
        Lua("PrepareLoadGame(); SwapToModal('scripts/loader.lua')");
        TShop* shop = nullptr;
        for (int frame = 0; frame < 600 && !shop; ++frame) {
            Step();
            shop = CV50::TWindow::GetCast<TShop>(Find("shop"));
        }
        Step(); // its first frame builds the scene
        return shop;
    }

    // Runs in the main loop's coroutine, as the screens' button commands do.
    void Lua(std::string const& text)
    {
        EXPECT_EQ(Script()->DoLuaString(CV50::str(text.c_str())), 0) << text;
    }

    // Frames as the program makes them, the game timers moving on 50 ms a frame; only the last is
    // drawn, since only it is looked at.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            ++mFrames;
            for (auto const& clock : mTimerClocks)
                clock->SetTime(mFrames * kTimerStepMs);
            StepProgramOnHeldClock(1.0f / 60.0f, i + 1 == frames);
        }
    }

    void Send(int type, int x, int y)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mPoint = CV50::TPoint(x, y);
        qnEvent(event);
    }
    void MoveTo(int x, int y)
    {
        Send(CV50::TEvent::kMouseMoved, x, y);
        Step();
    }
    void Click(int x, int y)
    {
        for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
            Send(type, x, y);
        Step();
    }

    // A click in the middle of a window of the top dialog.
    void ClickOn(const char* name)
    {
        CV50::TWindow* window = Find(name);
        ASSERT_NE(window, nullptr) << name;
        CV50::TRect const& rect = window->GetRect();
        CV50::TPoint middle((rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2);
        window->ClientToScreen(&middle);
        Click(middle.x, middle.y);
    }

    CV50::TWindow* Find(const char* name)
    {
        CV50::TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(CV50::str(name), -1) : nullptr;
    }
    bool Enabled(const char* name)
    {
        CV50::TWindow* window = Find(name);
        return window && (window->GetFlags() & CV50::TWindow::kWindowEnabled);
    }

    CV50::TWindowScript* Script() { return mBoot.GetWindowManager()->GetScript(); }

    std::vector<std::shared_ptr<CV50::TClock>> mTimerClocks;
    unsigned mFrames = 0;
};

} // namespace shoptest
