// The running program for a mini-game's story test: the built content linked in (with the
// game's screen scripts and the shared ones), a first screen the loader swaps away, a stand-in
// restaurant that names itself, and the game timers on clocks that move 100 ms a frame.
// Events go in as a person makes them.
#pragma once
#include "core/clock.h"
#include "core/event.h"
#include "framework/data_container.h"
#include "framework/utils.h"
#include "game/shell/program_test_support.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

class MgProgramTest : public shelltest::ProgramTest {
protected:
    static constexpr unsigned kTimerStepMs = 100;

    // The game's own folder of screen scripts ("scripts/minigame_flip_the_plate").
    void Start(const char* gameScripts)
    {
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts")
                LinkBuilt(entry.path().filename());
        for (const char* script : {"scripts/loader.lua", "scripts/minigame", "scripts/fx", gameScripts})
            LinkBuilt(script);
        // As in the game, the screen coroutine waits on a dialog whose screens the loader swaps.
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua")
            << "return function() DoModal('scripts/first.lua') end\n";
        std::ofstream(mRoot / "resources/assets/scripts/first.lua") << "MakeDialog { Window { name = 'first' } }\n";
        // The restaurants of the story levels (the pirate ship's and the other worlds'), which
        // name themselves.
        for (const char* loop : {"pirate_ship/ps_game_loop.lua", "log_ride/lr_game_loop.lua"}) {
            const std::filesystem::path path = mRoot / "resources/assets/scripts" / loop;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "MakeDialog { Window { name = 'restaurant', x = 0, y = 0, w = 10, h = 10 } }\n";
        }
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

    void Step()
    {
        ++mFrames;
        for (const auto& clock : mTimerClocks)
            clock->SetTime(mFrames * kTimerStepMs);
        StepProgram(1.0f / 60.0f);
    }

    CV50::TWindow* Find(const char* name)
    {
        CV50::TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(CV50::str(name), -1) : nullptr;
    }

    // Frames until the window shows on the top dialog; false when it never does.
    bool StepUntil(const char* name, int frames = 600)
    {
        for (int i = 0; i < frames && !Find(name); ++i)
            Step();
        return Find(name) != nullptr;
    }

    void Mouse(int type, const CV50::TPoint& point)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mPoint = point;
        qnEvent(event);
    }

    // A click in the middle of the named window of the top dialog.
    void ClickOn(const char* name)
    {
        CV50::TWindow* window = Find(name);
        ASSERT_NE(window, nullptr) << name;
        const CV50::TRect rect = window->GetWindowRect();
        const CV50::TPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
            Mouse(type, middle);
        Step();
    }

    static int Board(const char* key) { return cDataContainer::GetInstance()->GetInt(CV50::str(key), -1); }

    std::vector<std::shared_ptr<CV50::TClock>> mTimerClocks;
    unsigned mFrames = 0;
};
