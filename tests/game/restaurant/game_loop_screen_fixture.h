// Fixture for the restaurant's game-loop window in the running program: the built content with
// a level pack for the first level of each of worlds 3 to 6, the map or the loader opening a
// level, frames of 1/60 s with the game's timers on clocks the test holds at each frame's time
// and the process's clock held there too,
// the loop's windows found by name, and frames compared with the golden pictures of
// tests/fixtures/restaurant_screens (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#pragma once
#include "game/shell/program_test_support.h"

#include "core/clock.h"
#include "core/event.h"
#include "core/game_state.h"
#include "framework/random.h"
#include "framework/utils.h"
#include "online/metrics_handler.h"
#include "restaurant/screen/game_loop.h"
#include "restaurant/screen/panel_end.h"
#include "restaurant/screen/panel_start.h"
#include "restaurant/screen/panel_status.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "text/text_graphic.h"
#include "ui/screen.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace gameloopscreen {

using namespace CV50;

constexpr unsigned kTimerStepMs = 50;
// The map's casual button.
constexpr int kCasualX = 800, kCasualY = 714;
const char* const kRoomWorlds[] = {"log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};

// The fail panel's main text tells a day that never reached its goal from one that reached it
// and fell below it, and offers the level again.
inline void ExpectTheFailPanelSays(CV50::TWindow& panel, bool reached)
{
    auto* text = CV50::TWindow::GetCast<CV50::TText>(panel.GetChildWindow(CV50::str("main_text"), -1));
    ASSERT_NE(text, nullptr);
    const std::string said = text->GetText().get_utf8();
    EXPECT_EQ(said.find("closed before the goal") != std::string::npos, !reached) << said;
    EXPECT_EQ(said.find("closed below the goal") != std::string::npos, reached) << said;
    EXPECT_NE(said.find("Try level 1 again"), std::string::npos) << said;
    // Every line of it shows: none is clipped below the text's box.
    CV50::TRect box;
    text->GetClientRect(&box);
    ASSERT_NE(text->GetGraphic(), nullptr);
    EXPECT_LE(text->GetGraphic()->GetTotalHeight(), box.bottom - box.top) << said;
}

class GameLoopScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Whatever runs on the process's clock (animations without a game clock, the loader's
        // slices, the screens' Lua time) follows the frames as well: on the wall clock a loaded
        // machine drew the heroine, a burner's request and the guests in line at other frames.
        mHeldClock.emplace();
        // The game's one generator starts over too: the tests run before in this process drew
        // from it, and the guests came otherwise than when the test runs alone.
        cRandom::Seed(7);
        // The built content, with a level pack for the first level of each of worlds 3 to 6 (the
        // log ride's is the game's own) and a main loop that leaves the first screen to the test.
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        const std::filesystem::path assets = mRoot / "resources/assets";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts" && entry.path().filename() != "config")
                LinkBuilt(entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(built / "config"))
            if (entry.path().filename() != "levels")
                LinkBuilt(std::filesystem::path("config") / entry.path().filename());
        // The levels play without their tutorial, whose file is left out, unless the test teaches.
        for (const auto& entry : std::filesystem::directory_iterator(built / "config/levels"))
            if (mWithTutorial || entry.path().filename() != "tutorial2.xml")
                LinkBuilt(std::filesystem::path("config/levels") / entry.path().filename());
        // The first level, bare of upgrades, brings one guest late who orders nothing (a level
        // without guests or seats is refused, and so is one whose guests order what its kitchen
        // cannot make); the second one drive-through car with three orders, which the upgrades it
        // grants make, and the same late guest for its seats. The seats are on the heroine's start cell, which a world without a walk grid
        // of its own gets as its one cell.
        // The grants that make the car's cola (cola with ice in world 4), its dish and its snack
        // (world 4: green juice), worlds 3 to 6.
        const char* const carGrants[] = {
            "is_snack_top1=\"1\" is_ml_prod1=\"1\" is_main_right_st1=\"1\" is_snack_bottom=\"1\"",
            "is_snack_top1=\"1\" is_snack_top2=\"1\" is_ml_prod1=\"1\" is_mr_prod1=\"1\" is_main_right_st1=\"1\" "
            "is_mc_prod2=\"1\" is_fruit2=\"1\"",
            "is_snack_top1=\"1\" is_ml_prod1=\"1\" is_main_right_st1=\"1\" is_snack_bottom=\"1\"",
            "is_snack_top1=\"1\" is_mc_prod1=\"1\" is_snack_bottom=\"1\""};
        for (int world = 3; world <= 6 && !mBuiltPacks; ++world) {
            const std::string start = world == 4 ? "x=\"26\" y=\"15\"" : "x=\"23\" y=\"15\"";
            std::string places = "<places>";
            for (int seat = 0; seat < 5; ++seat)
                places += "<place " + start + "/>";
            // The built pack is linked here: the link goes, so the built file stays as it is.
            const std::filesystem::path pack = assets / ("config/levels/pack" + std::to_string(world) + ".xml");
            std::filesystem::remove(pack);
            std::ofstream(pack)
                << "<levels><level1 level_time=\"30\" goal=\"100\" expert=\"200\" apprentice_points=\"999999\">"
                << places
                << "</places><line1><customer1 type=\"1\" color=\"3\" count=\"1\" time=\"29\" abs_time=\"1\"/>"
                   "</line1></level1>"
                << "<level2 level_time=\"60\" goal=\"100\" expert=\"200\" apprentice_points=\"999999\" "
                << carGrants[world - 3] << ">" << places
                << "</places><line1><customer1 type=\"1\" color=\"3\" count=\"1\" time=\"29\" abs_time=\"1\"/>"
                   "</line1><line7>"
                   "<customer1 type=\"1\" color=\"3\" time=\"1\" abs_time=\"1\" order_1=\"2\" order_2=\"7\" "
                   "order_3=\"4\"/></line7></level2></levels>\n";
            const std::filesystem::path path = "config/levels/path" + std::to_string(world) + ".xml";
            if (!std::filesystem::exists(assets / path))
                std::ofstream(assets / path) << "<path><p " << start << "/></path>\n";
        }
        for (const char* script : {"scripts/chooserestaurant.lua", "scripts/loader.lua", "scripts/medals.lua",
                                   "scripts/log_ride", "scripts/pause.lua", "scripts/pause_panel.lua", "scripts/restaurant_panel_kit.lua",
                                   "scripts/pirate_ship"})
            LinkBuilt(script);
        for (const std::string& script : mMoreScripts)
            LinkBuilt(script);
        std::ofstream(assets / "scripts/mainloop.lua") << "return function() end\n";
        std::ofstream(assets / "scripts/tomap.lua")
            << "SetLoadPart(" << TUtils::kLoadChooseRestaurant << ")\nSwapToModal('scripts/loader.lua')\n";
        // A game-loop screen without the children the window needs.
        std::ofstream(assets / "scripts/bare_loop.lua")
            << "MakeDialog { LR_GameLoop { name = 'lr_gameloop', x = 0, y = 0, w = 1024, h = 768 } }\n";
        std::ofstream(assets / "scripts/tolevel.lua")
            << "SetLoadPart(" << TUtils::kLoadLevel << ")\nSwapToModal('scripts/loader.lua')\n";
        AddTestContent(assets);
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

    void SetProgress(unsigned level)
    {
        TUserData* player = TUserData::GetInstance();
        player->mModes[0].mHighLevel = level;
        player->SetCurrLevelNum(level);
    }

    // The map, then its casual button, as the player goes; null when the game loop never opens.
    TLRGameLoop* StartFromTheMap(unsigned level)
    {
        OpenFromTheMap(level, [this] { return GameLoop() && GameLoop()->GetLevel(); });
        return GameLoop();
    }
    // The same for any game loop: frames until it is open.
    template <class F>
    bool OpenFromTheMap(unsigned level, F opened)
    {
        SetProgress(level);
        Run("return function() DoModal('scripts/tomap.lua') end");
        if (!StepUntil([this] { return Find("map") != nullptr; }))
            return false;
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp})
            Mouse(type, TPoint(kCasualX, kCasualY));
        return StepUntil(opened);
    }
    static void Mouse(int type, TPoint at)
    {
        TEvent event;
        event.mType = type;
        event.mPoint = at;
        qnEvent(event);
    }
    // A click in the middle of the named window, then a frame.
    void ClickOn(const char* name)
    {
        TWindow* window = Find(name);
        ASSERT_NE(window, nullptr) << name;
        const TRect r = window->GetWindowRect();
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp})
            Mouse(type, TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Step();
    }
    // Escape pressed and released as the keyboard sends it, then a frame.
    void PressEscape()
    {
        shelltest::PressKey(TEvent::kEscape, true);
        Step();
    }
    // Escape, then whether a layer (a pause panel of any name) came over the one on top.
    bool EscapeOpensALayer()
    {
        const TWindow* before = mBoot.GetWindowManager()->GetTopModalWindow();
        PressEscape();
        Step();
        return mBoot.GetWindowManager()->GetTopModalWindow() != before;
    }

    // Straight through the loader, for the worlds the map does not open yet (without the medal
    // a new world's level earns, which would show first).
    TLRGameLoop* StartThroughTheLoader(unsigned level)
    {
        SetProgress(level);
        TUserData::GetInstance()->mNewMedal = false;
        Run("return function() DoModal('scripts/tolevel.lua') end");
        StepUntil([this] { return GameLoop() && GameLoop()->GetLevel(); });
        return GameLoop();
    }

    // One frame as the program makes it; the game timers move on 50 ms. Undrawn, the frame moves
    // the game on without drawing it (the rules run the same drawn or not): for long plays that
    // look at the screen only now and then, each look drawing the frame it needs.
    void Step(bool drawn = true)
    {
        ++mFrames;
        // Held at the frame's time: a running clock would add the real milliseconds between
        // two readings, and the animations would not show the same frame from run to run.
        mHeldClock->At(mFrames * kTimerStepMs);
        for (const auto& clock : mTimerClocks) {
            clock->Pause();
            clock->SetTime(mFrames * kTimerStepMs);
        }
        if (drawn)
            StepProgram(1.0f / 60.0f);
        else
            mBoot.GetPlatformData()->HandleFrameUpdate(1.0f / 60.0f);
    }
    // The frame as it stands drawn again, without a step: the look of an undrawn frame.
    void Draw() { mBoot.GetPlatformData()->HandleFrameDraw(); }
    // Frames until done, at most the given many; only the last one is drawn (the frames between
    // show nothing that is looked at).
    template <class F>
    bool StepUntil(F done, int frames = 600)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            Step(false);
        Draw();
        return done();
    }

    TWindow* Find(const char* name)
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        return screen ? screen->GetChildWindow(str(name), -1) : nullptr;
    }
    TLRGameLoop* GameLoop() { return TWindow::GetCast<TLRGameLoop>(Find("lr_gameloop")); }
    TLRPanelStatus* Status() { return TWindow::GetCast<TLRPanelStatus>(Find("lr_panelstatus")); }
    TLRPanelStart* StartPanel() { return TWindow::GetCast<TLRPanelStart>(Find("lr_panelstart")); }
    TLRPanelFail* FailPanel() { return TWindow::GetCast<TLRPanelFail>(Find("lr_panelfail")); }
    TLRPanelWin* WinPanel() { return TWindow::GetCast<TLRPanelWin>(Find("lr_panelwin")); }
    // Set by a test class that plays the levels with their tutorial, before SetUp.
    bool mWithTutorial = false;
    // Set by a test class that plays the built level packs of worlds 3 to 6 as they stand, before SetUp.
    bool mBuiltPacks = false;
    // The screens a test class needs beyond the map, the loader and the restaurant's, before SetUp.
    std::vector<std::string> mMoreScripts;
    // Files of a test class's own beside the built content, catalogued with it at the launch.
    virtual void AddTestContent(const std::filesystem::path& assets) { (void)assets; }

    bool Shown(const char* name)
    {
        TWindow* window = Find(name);
        return window && (window->GetFlags() & TWindow::kWindowVisible);
    }
    // The named window's middle, where it is shown.
    bool Middle(const char* name, CV50::TPoint& at)
    {
        if (!Shown(name))
            return false;
        const CV50::TRect rect = Find(name)->GetWindowRect();
        at = CV50::TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return true;
    }
    bool GamePaused()
    {
        Step();
        return TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime() == 0.0f;
    }

    TWindowScript* Script() { return mBoot.GetWindowManager()->GetScript(); }
    void Run(const char* lua) { ASSERT_EQ(Script()->DoLuaString(str(lua)), 0) << lua; }
    // "nil", "function" ...
    std::string Global(const char* name)
    {
        lua_State* L = Script()->GetState();
        lua_getglobal(L, name);
        const std::string type = lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return type;
    }

    // The day's clock run out, the score having reached the goal for a frame and fallen just
    // below it, or never having reached it: the fail panel follows.
    void EndTheDayBelowTheGoal(bool reachedFirst)
    {
        TUserData* user = TUserData::GetInstance();
        if (reachedFirst) {
            user->mCurrentRecord.mLevelScore = int32_t(user->GetLevelGoal());
            Step();
            user->mCurrentRecord.mLevelScore = int32_t(user->GetLevelGoal()) - 1;
        }
        user->mLevelTime = 0.0f;
    }

    // The start panel flown in, then away: the level runs.
    void PlayFromTheStartPanel()
    {
        ASSERT_TRUE(StepUntil([this] { return StartPanel() && !StartPanel()->IsEntering(); }));
        Run("LR_HideStartPanel()");
        ASSERT_TRUE(StepUntil([this] { return !StartPanel(); }));
    }

    // The next frame against its golden picture.
    void ExpectLooksAsGolden(const std::string& name)
    {
        Step();
        ExpectShownLooksAsGolden(name);
    }
    // The frame last shown against its golden picture.
    void ExpectShownLooksAsGolden(const std::string& name)
    {
        testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        testsupport::Picture expected =
            testsupport::LoadPng(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_screens" / (name + ".png"));
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_screens" / (name + ".png");
        if (testsupport::UpdatingGoldenPictures()) {
            std::filesystem::create_directories(golden.parent_path());
            testsupport::SavePng(shown, golden);
        }
        EXPECT_LT(testsupport::DifferingShare(shown, expected, 24), 0.002) << "compare the frame with " << golden;
    }

    // The metrics records from now on, as the program writes them when metrics are on, on the
    // frames' clock.
    void RecordMetrics()
    {
        TGameState::RegisterHandler(new TEarlyglanceHandler([this] { return mFrames * kTimerStepMs; }));
        std::filesystem::create_directories(mRoot / "metrics");
        TGameState::GetInstance()->SetState(str("userdatadir"), str((mRoot / "metrics").c_str()));
    }
    // The reasons of the level-exit records written so far (1 won, 2 failed, 3 left, 4 restarted).
    std::vector<int> ExitReasons()
    {
        std::ifstream report(mRoot / "metrics/metrics.txt");
        std::vector<int> reasons;
        // The record's name, its date, time and seconds, the computer, the level, the level's
        // seconds, then the reason.
        for (std::string line; std::getline(report, line);) {
            if (line.rfind("LevelCompleteStory,", 0) != 0)
                continue;
            size_t at = 0;
            for (int field = 0; field < 7 && at != std::string::npos; ++field)
                at = line.find(',', at + 1);
            if (at != std::string::npos)
                reasons.push_back(std::stoi(line.substr(at + 1)));
        }
        return reasons;
    }

    std::vector<std::shared_ptr<TClock>> mTimerClocks;
    unsigned mFrames = 0;
};

} // namespace gameloopscreen
