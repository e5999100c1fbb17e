// What the mini-games' tests share: the level files a game ships with the story level that
// plays each, for the headless players; and the running program for a game's story test: the
// built content linked in (with the game's screen scripts and the shared ones), a first screen
// the loader swaps away, a stand-in restaurant that names itself, and the game timers on clocks
// that move 100 ms a frame. Events go in as a person makes them.
#pragma once
#include "core/clock.h"
#include "core/event.h"
#include "framework/data_container.h"
#include "framework/utils.h"
#include "game/shell/program_test_support.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

// Links the built configuration into the scratch root (the simulation draws no pictures) and
// lists the game's level files there ("config/<game>/level<world><level - 1>.xml") with the
// story level that plays each; level_default.xml is played as the story level given.
inline std::map<std::string, unsigned> GameLevelFiles(const std::filesystem::path& root, const char* game,
                                                      unsigned defaultLevel)
{
    const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    std::filesystem::create_directory_symlink(built / "config", root / "resources/assets/config");
    std::map<std::string, unsigned> levels;
    const std::regex numbered("level([1-6])(\\d\\d)\\.xml");
    for (const auto& entry : std::filesystem::directory_iterator(built / "config" / game)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (std::regex_match(name, match, numbered))
            levels[name] = unsigned(std::stoi(match[1]) - 1) * 10 + unsigned(std::stoi(match[2])) + 1;
    }
    levels["level_default.xml"] = defaultLevel;
    return levels;
}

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

    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Step();
    }

    // The game window on the screen (not a dialog's child); null when it is not there.
    CV50::TWindow* OnScreen(const char* name)
    {
        return mBoot.GetWindowManager()->GetScreen()->GetChildWindow(CV50::str(name), -1);
    }
    template <class TLoop>
    TLoop* Loop(const char* name)
    {
        return CV50::TWindow::GetCast<TLoop>(OnScreen(name));
    }

    // The story's way into the game: a casual player about to play that story level with no
    // dish of the day yet, TUtils::ToMiniGame and the loader, until the game window shows.
    template <class TLoop>
    TLoop* EnterFromStory(unsigned level, const char* loopName)
    {
        TUserData* player = TUserData::GetInstance();
        player->SetCurrLevelNum(level);
        player->mCurrentRecord.mDishDay1Count = 0;
        TUtils::GetInstance()->ToMiniGame();
        return StepUntil(loopName) ? Loop<TLoop>(loopName) : nullptr;
    }

    // From the continue panel, once more: Again brings the start panel back with the count of
    // the run cleared, Play starts it, and play() plays it to its continue panel.
    void PlayAgain(const char* startPanel, const char* resultKey, const std::function<bool()>& play)
    {
        Steps(20); // the continue panel comes in
        ClickOn("again");
        ASSERT_TRUE(StepUntil(startPanel));
        EXPECT_EQ(Board(resultKey), 0);
        Steps(20);
        ClickOn("start");
        ASSERT_TRUE(play());
        Steps(20);
    }

    // Continue leaves the game window for the story level's restaurant.
    void ContinueToTheStoryLevel(const char* loopName)
    {
        ClickOn("continue");
        for (int i = 0; i < 200 && OnScreen(loopName); ++i)
            Step();
        EXPECT_EQ(OnScreen(loopName), nullptr);
        EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kLoadStoryLevel);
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
