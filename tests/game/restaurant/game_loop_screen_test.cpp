// The restaurant's game-loop window in the running program: the engine's services, the display
// and the game's entry callbacks over the built content, with the game's map, loader and
// restaurant scripts. A player at the log ride's first level (11) starts it from the map as
// the game does. Frames advance in fixed steps; the game timers run on clocks the test moves
// 50 ms a frame, so the half-second fades take ten frames. Golden pictures of the panels and of
// each world's room are compared with the frames drawn (FRYHAVEN_UPDATE_GOLDEN writes new ones).
#include "game/restaurant/game_loop_screen_fixture.h"

#include "core/clock.h"
#include "core/event.h"
#include "framework/audio_manager.h"
#include "framework/extended_sound.h"
#include "framework/sound_player.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animation.h"
#include "render/animation_instance.h"
#include "restaurant/car.h"
#include "restaurant/car_cloud.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/granny.h"
#include "restaurant/level.h"
#include "restaurant/primus.h"
#include "restaurant/room.h"
#include "restaurant/screen/game_loop.h"
#include "restaurant/screen/panel_end.h"
#include "restaurant/screen/panel_start.h"
#include "restaurant/screen/panel_status.h"
#include "restaurant/screen/panel_tutorial.h"
#include "restaurant/source.h"
#include "restaurant/tutorial_manager.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CV50;

// Named, not anonymous: the file shares a unity batch with others.
namespace gameloopscreen {

std::string Playing(TAnimatedSprite* sprite)
{
    const auto& instance = sprite ? sprite->GetInstance() : nullptr;
    return instance && instance->GetAnimation() ? std::string(instance->GetAnimation()->GetName().view()) : "";
}

// Level 11 from the map: the room fades in over half a second of the panel timer while the
// game stays paused, then the start panel flies in with the intro and the winking heroine.
TEST_F(GameLoopScreenTest, TheMapsLevelFadesInPausedThenTheStartPanelOpens)
{
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr) << "the map's casual button leads to the log ride";
    ASSERT_NE(loop->GetLevel(), nullptr);
    EXPECT_TRUE(loop->IsShowing());
    int frames = 0;
    while (loop->IsShowing() && frames < 100) {
        EXPECT_TRUE(GamePaused()) << frames;
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1) << "0.5 s of 50 ms frames (a float's rounding may ask for one more)";
    EXPECT_EQ(loop->GetCoverAlpha(), 0.0f);
    ASSERT_TRUE(StepUntil([this] { return StartPanel() != nullptr; }, 3));
    ASSERT_TRUE(StepUntil([this] { return !StartPanel()->IsEntering(); }));
    EXPECT_TRUE(GamePaused()) << "until Start";
    EXPECT_TRUE(Shown("lr_start"));
    EXPECT_TRUE(StartPanel()->GetWink()->IsVisible());
    EXPECT_EQ(Playing(StartPanel()->GetWink()), "main");
    ExpectLooksAsGolden("start_panel");

    Run("LR_HideStartPanel()");
    ASSERT_TRUE(StepUntil([this] { return !StartPanel(); }));
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(Global("LR_HideStartPanel"), "nil");
    EXPECT_TRUE(Status()->GetDial()->IsVisible());
}

// Start pressed while the panel still flies in: the button never shows, the panel still
// leaves, and the game runs.
TEST_F(GameLoopScreenTest, StartDuringTheFlyInStillClosesThePanelAndUnpauses)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    ASSERT_TRUE(StepUntil([this] { return StartPanel() != nullptr; }));
    Step();
    ASSERT_TRUE(StartPanel()->IsEntering());
    Run("LR_HideStartPanel()");
    bool startShown = false;
    StepUntil([&] {
        startShown = startShown || Shown("lr_start");
        return !StartPanel();
    });
    EXPECT_FALSE(StartPanel());
    EXPECT_FALSE(startShown);
    EXPECT_FALSE(GamePaused());
}

// The frames until the first level's pair, 40 s behind the first walker, waits in line.
constexpr int kPairArrives = 60 * 50;

// The first group of two in line whose second member waits, or null.
TLRCustomerGroup* WaitingPair(const TLRCustomerQueue& queue)
{
    for (int place = 0; place < queue.GetSlotCount(); ++place) {
        TLRCustomerGroup* group = queue.GetSlot(place);
        if (group && group->GetCustomers().size() == 2 && group->GetCustomers()[1]->GetState() == TLRCustomer::kWait)
            return group;
    }
    return nullptr;
}

// World 2's first level as a person sees it: a pair lines up at the entrance, waves at the
// pointer, is dragged over the first table (previewed on its chairs) and sits there to read.
TEST_F(GameLoopScreenTest, APairOfGuestsIsDraggedOntoATableWithTheMouse)
{
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr);
    PlayFromTheStartPanel();
    TLRCustomerQueue& queue = *loop->GetLevel()->GetQueue();
    // The first walker comes alone; the second group is a pair.
    ASSERT_TRUE(StepUntil([&] { return WaitingPair(queue) != nullptr; }, kPairArrives));
    TLRCustomerGroup& pair = *WaitingPair(queue);
    const auto mouse = [](int type, int x, int y) {
        TEvent event;
        event.mType = type;
        event.mPoint = TPoint(x, y);
        qnEvent(event);
    };
    // The second member, at the middle of its body (its position is where it stands).
    const TPoint member(int(pair.GetCustomers()[1]->GetPosition().x), int(pair.GetCustomers()[1]->GetPosition().y) - 65);
    mouse(TEvent::kMouseMoved, member.x, member.y);
    Step();
    EXPECT_EQ(pair.GetOverCustomer(), 1);
    mouse(TEvent::kLeftButtonDown, member.x, member.y);
    mouse(TEvent::kMouseMoved, 566, 400); // over seat 1
    Step();
    ASSERT_EQ(pair.GetCurrPlates().size(), 2u);
    ExpectLooksAsGolden("guests_preview");
    mouse(TEvent::kLeftButtonUp, 566, 400);
    Step();
    const auto& seats = loop->GetLevel()->GetSeats();
    ASSERT_NE(seats[0]->GetCustomer(), nullptr);
    ASSERT_NE(seats[1]->GetCustomer(), nullptr);
    EXPECT_EQ(seats[1]->GetCustomer()->GetNeighbourUp(), seats[0]->GetCustomer());
}

// The developer's mood keys and the director's Lua function over a seated pair and a guest
// waiting in line: 1 and 2 take and give a heart to both, only in the developer mode, with the
// cheat sound; "DirectorDecreaseMood" takes two from the seated guests alone and lives as long
// as the level.
TEST_F(GameLoopScreenTest, MoodKeysReachSeatedAndWaitingGuestsAndTheDirectorOnlyTheSeated)
{
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr);
    PlayFromTheStartPanel();
    EXPECT_EQ(Global("DirectorDecreaseMood"), "function");
    TLRCustomerQueue& queue = *loop->GetLevel()->GetQueue();
    ASSERT_TRUE(StepUntil([&] { return WaitingPair(queue) != nullptr; }, kPairArrives));
    const TLRCustomer& second = *WaitingPair(queue)->GetCustomers()[1];
    const TPoint member(int(second.GetPosition().x), int(second.GetPosition().y) - 65);
    for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown})
        Mouse(type, member);
    Step();
    for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonUp})
        Mouse(type, TPoint(566, 400)); // onto seat 1
    Step();
    std::vector<const TLRCustomer*> seated;
    for (const TLRCustomerPlace* seat : loop->GetLevel()->GetSeats())
        if (seat->GetCustomer())
            seated.push_back(seat->GetCustomer());
    ASSERT_EQ(seated.size(), 2u);
    const TLRCustomer* waiting = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        for (int place = 0; place < queue.GetSlotCount() && !waiting; ++place)
            if (const TLRCustomerGroup* group = queue.GetSlot(place))
                for (const TLRCustomer* guest : group->GetCustomers())
                    // Hearts to lose and to gain (the first walker may have waited too long).
                    if (guest->GetState() == TLRCustomer::kWait && guest->GetHearts() < TLRCustomer::kMaxHearts &&
                        guest->GetHearts() >= 3)
                        waiting = guest;
        return waiting != nullptr;
    }, kPairArrives));
    // The game paused: only the keys and the director change the moods.
    Run("SetGamePause(true)");
    Step();
    const auto moods = [&] {
        std::vector<int> all{waiting->GetHearts()};
        for (const TLRCustomer* guest : seated)
            all.push_back(guest->GetHearts());
        return all;
    };
    const auto plus = [](std::vector<int> all, int seatedChange, int waitingChange) {
        all[0] += waitingChange;
        for (size_t i = 1; i < all.size(); ++i)
            all[i] += seatedChange;
        return all;
    };
    const auto key = [this](int code) {
        shelltest::PressKey(code);
        Step();
    };
    // How often the cheat sound has been started and not yet finished.
    const auto cheatSounds = [] {
        TExtendedSound* sound = TAudioManager::GetInstance()->GetSoundPlayer().Find(str("audio/sfx/game_interface/cheat.ogg"));
        return sound ? sound->GetPendingPlays() + int(sound->GetInstances().size()) : 0;
    };
    const std::vector<int> before = moods();
    ASSERT_GE(*std::min_element(before.begin(), before.end()), 3);
    key('1');
    EXPECT_EQ(moods(), before) << "no developer mode, no effect";
    EXPECT_EQ(cheatSounds(), 0);

    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("1"));
    key('1');
    EXPECT_EQ(moods(), plus(before, -1, -1));
    EXPECT_GT(cheatSounds(), 0);
    key('2');
    EXPECT_EQ(moods(), before);
    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("0"));

    Run("DirectorDecreaseMood()");
    EXPECT_EQ(moods(), plus(before, -2, 0));

    Run("LR_ToMap()");
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    EXPECT_EQ(Global("DirectorDecreaseMood"), "nil");
}

// The fail panel says what happened: a day that never reached its goal closed before it; one that
// reached it and fell below it again says so.
TEST_F(GameLoopScreenTest, TheFailPanelSaysWhetherTheGoalWasReachedAndLost)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    for (const bool reached : {false, true}) {
        SCOPED_TRACE(reached);
        PlayFromTheStartPanel();
        EndTheDayBelowTheGoal(reached);
        ASSERT_TRUE(StepUntil([this] { return FailPanel() != nullptr; }, 3000));
        ExpectTheFailPanelSays(*FailPanel(), reached);
        Run("LR_HideFailPanel()");
        ASSERT_TRUE(StepUntil([this] { return !FailPanel() && StartPanel() && !StartPanel()->IsEntering(); }, 3000));
    }
}

// The empty restaurant at closing time: the dial runs out, the sign turns, the fail panel
// opens once, and "Try again" starts the first level of the world again at once.
TEST_F(GameLoopScreenTest, ClosingTimeOpensTheFailPanelOnceAndTryAgainRestartsTheLevel)
{
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr);
    PlayFromTheStartPanel();
    EXPECT_EQ(Status()->GetDial()->GetCurrentFrame(), 0) << "the whole shift left";
    EXPECT_TRUE(Shown("lr_open"));
    TUserData::GetInstance()->mLevelTime = 0.2f;
    ASSERT_TRUE(StepUntil([this] { return FailPanel() != nullptr; }));
    EXPECT_EQ(Status()->GetDial()->GetCurrentFrame(), Status()->GetDial()->GetNumFrames() - 1);
    EXPECT_TRUE(Shown("lr_closed"));
    EXPECT_FALSE(Shown("lr_open"));
    // Once, however long it waits.
    int opened = 1;
    for (int frame = 0; frame < 60; ++frame) {
        TLRPanelFail* before = FailPanel();
        Step();
        opened += FailPanel() && FailPanel() != before ? 1 : 0;
    }
    EXPECT_EQ(opened, 1);
    ASSERT_NE(FailPanel(), nullptr);
    for (const char* choice : {"lr_tryagain", "lr_tomap", "lr_tomenu"})
        EXPECT_TRUE(Shown(choice)) << choice;
    EXPECT_EQ(Playing(FailPanel()->GetLamps()), "fail");
    ExpectLooksAsGolden("fail_panel");
    // The panel is the way on: Escape opens no pause panel over it.
    EXPECT_FALSE(EscapeOpensALayer());
    // A way out it does not know is refused, and the panel stays.
    scripttest::TDebugCapture debug;
    Run("LR_HideFailPanel('Elsewhere')");
    Step();
    EXPECT_NE(debug.Take().find("ERROR: The fail panel knows no way out \"Elsewhere\"."), std::string::npos);
    EXPECT_TRUE(Shown("lr_tryagain"));

    Run("LR_HideFailPanel()");
    ASSERT_TRUE(StepUntil([this] { return !FailPanel(); }));
    EXPECT_EQ(loop->GetNextStep(), nextStep::kLevelStart);
    // Only a new level fades in (the new one may live where the old one did).
    ASSERT_TRUE(StepUntil([&] { return loop->GetLevel() && loop->IsShowing(); })) << "level 11 again, straight away";
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 11u);
    EXPECT_GT(TUserData::GetInstance()->GetLevelTime(), 0.0f);
    // Its start panel, too, is the way on: Escape opens no pause panel over it, and the game
    // stays paused.
    ASSERT_TRUE(StepUntil([this] { return StartPanel() && !StartPanel()->IsEntering(); }));
    EXPECT_FALSE(EscapeOpensALayer());
    EXPECT_TRUE(GamePaused());
    // Its Start still starts: the old panels going away leave the new one's Lua function be.
    EXPECT_EQ(Global("LR_HideStartPanel"), "function");
    PlayFromTheStartPanel();
    EXPECT_FALSE(GamePaused());
}

// The fail panel's ways out: Map and Menu fly the panel out as Try again does, then the level
// is left for the map or for the main menu (the bottom layer, which the test's main loop leaves
// empty), its exit reported as left after the missed goal.
TEST_F(GameLoopScreenTest, TheFailPanelsMapAndMenuLeaveTheLevelOnceThePanelHasFlownOut)
{
    RecordMetrics();
    const struct {
        const char* button;
        int step;
        const char* screen; // the screen that follows, or null for the bottom layer
    } cases[] = {{"lr_tomap", nextStep::kMap, "map"}, {"lr_tomenu", nextStep::kMainMenu, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TLRGameLoop* loop = StartFromTheMap(11);
        ASSERT_NE(loop, nullptr);
        PlayFromTheStartPanel();
        TUserData::GetInstance()->mLevelTime = 0.2f;
        ASSERT_TRUE(StepUntil([this] { return FailPanel() && !FailPanel()->IsEntering(); }));
        ClickOn(c.button);
        for (const char* choice : {"lr_tryagain", "lr_tomap", "lr_tomenu"})
            EXPECT_FALSE(Shown(choice)) << choice << " while the panel flies out";
        ASSERT_TRUE(StepUntil([this] { return !FailPanel(); }));
        EXPECT_EQ(loop->GetNextStep(), c.step);
        EXPECT_FALSE(GamePaused());
        EXPECT_TRUE(loop->IsHiding()) << "the level fades out";
        ASSERT_TRUE(StepUntil([&] { return !GameLoop() && !Find("loader") && (!c.screen || Find(c.screen)); }));
        EXPECT_EQ(ExitReasons(), (std::vector<int>{2, 3})) << "failed, then left";
        EXPECT_FALSE(TUtils::GetInstance()->GetPauseMenuCanShow()) << "no pause menu on the screen that follows";
        std::filesystem::remove(mRoot / "metrics/metrics.txt");
    }
}

// Escape in play opens the pause panel, whose Map leaves the level for the map (reported as
// left); the pause menu stays shut on the way out.
TEST_F(GameLoopScreenTest, ThePausePanelsMapLeavesTheLevelForTheMap)
{
    RecordMetrics();
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr);
    PlayFromTheStartPanel();
    PressEscape();
    ASSERT_NE(Find("lr_panel_pause"), nullptr);
    EXPECT_TRUE(GamePaused());
    for (const char* button : {"resume", "map", "menu"})
        EXPECT_TRUE(Shown(button)) << button;
    ExpectLooksAsGolden("pause_panel");
    ClickOn("map");
    EXPECT_EQ(Find("lr_panel_pause"), nullptr);
    EXPECT_EQ(loop->GetNextStep(), nextStep::kMap);
    EXPECT_FALSE(GamePaused());
    EXPECT_FALSE(EscapeOpensALayer()) << "Escape over the level's fade-out";
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    EXPECT_EQ(ExitReasons(), std::vector<int>{3});
}

// Trying a world's second level again goes through its mini-game; a medal earned meanwhile is
// shown first.
TEST_F(GameLoopScreenTest, TryingLevelTwelveAgainGoesThroughTheMiniGameAfterAPendingMedal)
{
    TLRGameLoop* loop = StartThroughTheLoader(12);
    ASSERT_NE(loop, nullptr);
    TUserData::GetInstance()->mLevelGoal = 100; // out of reach: the level closes at once, failed
    TUserData::GetInstance()->mLevelTime = 0.1f;
    PlayFromTheStartPanel();
    ASSERT_TRUE(StepUntil([this] { return FailPanel() && !FailPanel()->IsEntering(); }));
    Run("LR_HideFailPanel()");
    ASSERT_TRUE(StepUntil([this] { return !FailPanel(); }));
    TUserData::GetInstance()->mNewMedal = true; // earned as the level went
    ASSERT_TRUE(StepUntil([this] { return Find("medals") != nullptr; }));
    EXPECT_EQ(loop->GetNextStep(), nextStep::kMiniGame);
    EXPECT_NE(TUtils::GetInstance()->GetLoadPart(), TUtils::MiniGamePart(2, 12)) << "not before the medal";
    EXPECT_FALSE(TUserData::GetInstance()->mNewMedal);
}

// A level whose pack breaks a rule does not start from the map: one "ERROR: " line names the
// file, the level and the element, the loader says the restaurant is not open with its button
// back to the map, and from the map the next level plays.
TEST_F(GameLoopScreenTest, ALevelBreakingARuleStaysOnTheLoaderAndTheMapStillOpensLevels)
{
    std::ofstream(mRoot / "resources/assets/config/levels/pack4.xml")
        << "<levels><level1 level_time=\"30\" goal=\"100\" expert=\"200\" apprentice_points=\"999999\"><line1>"
           "<customer1 type=\"0\" color=\"0\" count=\"1\" time=\"1\" order_1=\"5\"/></line1></level1></levels>\n";
    SetProgress(31);
    Run("return function() DoModal('scripts/tomap.lua') end");
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    const auto click = [](int x, int y) {
        for (int type : {TEvent::kMouseMoved, TEvent::kLeftButtonDown, TEvent::kLeftButtonUp}) {
            TEvent event;
            event.mType = type;
            event.mPoint = TPoint(x, y);
            qnEvent(event);
        }
    };
    testing::internal::CaptureStderr();
    click(kCasualX, kCasualY);
    const bool refused = StepUntil([this] { return Shown("tomap"); });
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused) << "the loader offers the way back to the map";
    EXPECT_EQ(GameLoop(), nullptr);
    const std::string error = "ERROR: config/levels/pack4.xml: level 1: level1/line1/customer1: color 0 is not 1 to 5";
    EXPECT_NE(output.find(error), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR: ", output.find(error) + 1), std::string::npos) << "one line: " << output;

    click(512, 680); // the loader's button back to the map
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr) << "the map still opens a level that keeps the rules";
    EXPECT_NE(loop->GetLevel(), nullptr);
}

// A won level: the win panel's lamps tell the expert score from the goal, and its close moves on.
TEST_F(GameLoopScreenTest, AWonLevelOpensTheWinPanelAndItsCloseMovesOn)
{
    TLRGameLoop* loop = StartFromTheMap(11);
    ASSERT_NE(loop, nullptr);
    PlayFromTheStartPanel();
    // The goal and expert score are the test's own, so the panel does not follow the tables.
    TUserData::GetInstance()->mLevelGoal = 185;
    TUserData::GetInstance()->mLevelExpert = 270;
    TUserData::GetInstance()->mCurrentRecord.mLevelScore = 230;
    TUserData::GetInstance()->mLevelTime = 0.1f;
    ASSERT_TRUE(StepUntil([this] { return WinPanel() && !WinPanel()->IsEntering(); }, 900));
    EXPECT_EQ(Playing(WinPanel()->GetLamps()), "goal");
    ExpectLooksAsGolden("win_panel");
    Run("LR_HideWinPanel()");
    ASSERT_TRUE(StepUntil([this] { return !WinPanel(); }));
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 12u);
    EXPECT_EQ(loop->GetNextStep(), nextStep::kContinueGame);
}

// The status bar's rules, frame by frame through the running window.
TEST_F(GameLoopScreenTest, TheStatusBarFillsItsBarsAndFlashesItsLampsByTheScore)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    PlayFromTheStartPanel();
    TLRPanelStatus* status = Status();
    TUserData* user = TUserData::GetInstance();
    // Story level 11 is the log ride's first: the bar names it level 1 of its world.
    TText* level = TWindow::GetCast<TText>(Find("lr_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_NE(std::string(level->GetText().view()).find("Level 1<"), std::string::npos) << level->GetText().view();
    const int full = status->GetBarWidth();
    ASSERT_GT(full, 0);
    struct Case {
        const char* what;
        int goal, expert, score;
        const char* lamps; // "" leaves the lamps as they were
        int scoreBar, expertBar;
    };
    const Case cases[] = {
        {"a first point", 300, 500, 30, "score", full / 10, 0},
        {"past both in one frame", 300, 500, 600, "expert", full, full},
        {"a fall", 300, 500, 150, "", full / 2, 0},
        {"up again", 300, 500, 200, "score", full * 2 / 3, 0},
        {"the goal exactly", 300, 500, 300, "goal", full, 0},
        {"goal 0 counts as reached", 0, 500, 200, "", full, full * 2 / 5},
        {"expert at the goal", 300, 300, 250, "score", full * 5 / 6, 0},
        {"expert at the goal, reached, fills the expert bar", 300, 300, 300, "expert", full, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user->mLevelGoal = c.goal;
        user->mLevelExpert = c.expert;
        const auto before = status->GetLamps()->GetInstance();
        user->mCurrentRecord.mLevelScore = c.score;
        Step();
        if (*c.lamps)
            EXPECT_EQ(Playing(status->GetLamps()), c.lamps);
        else
            EXPECT_EQ(status->GetLamps()->GetInstance(), before) << "no lamp";
        EXPECT_NEAR(status->GetScoreBarWidth(), c.scoreBar, 1);
        EXPECT_NEAR(status->GetExpertBarWidth(), c.expertBar, 1);
    }
}

// The five Lua functions live with the window: leaving for the map takes them away.
TEST_F(GameLoopScreenTest, TheLuaFunctionsAreNilOnceTheWindowIsGone)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    PlayFromTheStartPanel();
    for (const char* name : {"LR_NextLevel", "LR_ResetLevel", "LR_ToMainMenu", "LR_ToMap", "LR_ToHighscore"})
        EXPECT_EQ(Global(name), "function") << name;
    Run("LR_ToMap()");
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }));
    EXPECT_EQ(GameLoop(), nullptr);
    for (const char* name : {"LR_NextLevel", "LR_ResetLevel", "LR_ToMainMenu", "LR_ToMap", "LR_ToHighscore"})
        EXPECT_EQ(Global(name), "nil") << name;
}

// A game-loop script that leaves out the children the window needs: each is named, and the
// level still fades in.
TEST_F(GameLoopScreenTest, ChildrenMissingFromTheScriptAreNamed)
{
    SetProgress(11);
    TUserData::GetInstance()->mNewMedal = false;
    scripttest::TDebugCapture debug;
    Run("return function() DoModal('scripts/bare_loop.lua') end");
    ASSERT_TRUE(StepUntil([this] { return GameLoop() && GameLoop()->IsShowing(); }));
    const std::string log = debug.Take();
    for (const char* child : {"lr_panelstatus", "lr_underpause", "lr_pause"})
        EXPECT_NE(log.find(std::string("ERROR: The window TLRGameLoop has no such child \"") + child + "\""),
                  std::string::npos)
            << child << "\n" << log;
}

// The log ride's kitchen as the level draws it: the granny carrying a clam soup to her burner,
// the burner cooking with its quality request up, and the soup left until it burns.
TEST_F(GameLoopScreenTest, TheLogRidesKitchenDrawsTheGrannyTheCookingTheRequestAndTheBurntSoup)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    PlayFromTheStartPanel();
    TLRGranny* granny = nullptr;
    for (TLRObject* object : GameLoop()->GetLevel()->GetObjects())
        if (auto* cook = dynamic_cast<TLRGranny*>(object))
            granny = cook;
    ASSERT_NE(granny, nullptr);
    ASSERT_FALSE(granny->GetBurners().empty());
    TLRPrimus& burner = *granny->GetBurners()[0].primus;
    granny->ActivateProductTrigger(kProductSoupClamRaw, true);
    granny->GetOrderButtons()[0].trigger->Interact();
    ASSERT_TRUE(StepUntil([&] { return granny->GetWorkState() == TLRGranny::kToBurner; }));
    ExpectLooksAsGolden("kitchen_granny_carrying");
    ASSERT_TRUE(StepUntil([&] { return burner.GetRequestState() == TLRHotStation::kRequesting; }));
    EXPECT_EQ(burner.GetState(), TLRHotStation::kCooking);
    ExpectLooksAsGolden("kitchen_cooking_request_up");
    ASSERT_TRUE(StepUntil([&] { return burner.GetState() == TLRHotStation::kBurnt; }));
    ExpectLooksAsGolden("kitchen_burnt");
}

// A drive-through car at the haunted house's window with its three plates, then the very angry
// flash of a heart lost while angry.
TEST_F(GameLoopScreenTest, ACarWaitsAtTheWindowWithThreePlatesAndFlashesVeryAngry)
{
    ASSERT_NE(StartThroughTheLoader(22), nullptr);
    PlayFromTheStartPanel();
    TLRCustomerQueue& queue = *GameLoop()->GetLevel()->GetQueue();
    ASSERT_TRUE(StepUntil([&] { return queue.GetCar() && queue.GetCar()->GetCloud().GetAlpha() == 1.0f; }));
    TLRCar& car = *queue.GetCar();
    EXPECT_EQ(car.GetState(), TLRCar::kAtWindow);
    EXPECT_EQ(car.GetOrders().size(), 3u);
    ExpectLooksAsGolden("drive_through_car");
    car.DecreaseMood(6);
    ASSERT_TRUE(car.IsAngryFlashPending());
    Step();
    ExpectLooksAsGolden("drive_through_angry_flash");
}

// Each world's room at its first level, bare of upgrades, behind the status bar.
// A new casual player at level 11 is taught: after start the hint tells what to do and the
// arrow points at the guest in the line, the skip buttons show as each step asks, and the skip
// button ends the tutorial.
class GameLoopTutorialTest : public GameLoopScreenTest {
protected:
    GameLoopTutorialTest() { mWithTutorial = true; }
};

TEST_F(GameLoopTutorialTest, ANewCasualPlayerIsLedThroughTheFirstStepsOfLevel11)
{
    ASSERT_NE(StartFromTheMap(11), nullptr);
    ASSERT_TRUE(StepUntil([this] { return StartPanel() && !StartPanel()->IsEntering(); }));
    EXPECT_FALSE(Shown("lr_hint")) << "no hint before start";
    Run("LR_HideStartPanel()");
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    ASSERT_EQ(tutorial.GetCurrentStep(), kTutorialLrSoupBegin);
    ASSERT_TRUE(StepUntil([this] { return !StartPanel(); }));

    auto* panel = TWindow::GetCast<TLRTutorialPanel>(Find("lr_paneltutorial"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown("lr_paneltutorial"));
    EXPECT_TRUE(Shown("lr_hint"));
    EXPECT_TRUE(Shown("lr_tutorial_text"));
    EXPECT_FALSE(Shown("lr_button_skip_step")) << "the first step offers no skip-step button";
    EXPECT_TRUE(Shown("lr_button_skip"));
    auto* text = TWindow::GetCast<TText>(Find("lr_tutorial_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text->GetText().get_utf8()).find("drag them"), std::string::npos);
    // The arrow points right at the legs of the guest in the line, clear of her face: turned by
    // pi, its point (5, 32) on the target.
    TAnimatedSprite& arrow = *panel->GetArrow();
    EXPECT_TRUE(arrow.IsVisible());
    const TDrawSpec& spec = arrow.GetDrawSpec();
    EXPECT_FLOAT_EQ(spec.mMatrix.m[2][0], 900.0f);
    EXPECT_FLOAT_EQ(spec.mMatrix.m[2][1], 640.0f);
    EXPECT_NEAR(spec.mMatrix.m[0][0], -1.0f, 1e-5f);
    EXPECT_NEAR(spec.mMatrix.m[0][1], 0.0f, 1e-5f);
    EXPECT_EQ(spec.mOrigin.x, 5.0f);
    EXPECT_EQ(spec.mOrigin.y, 32.0f);
    // The only thing usable is the line and the empty seats.
    EXPECT_TRUE(TLRLevel::GetInstance()->IsAllLocked());

    Run("LR_SkipTutorialStep()");
    EXPECT_EQ(tutorial.GetCurrentStep(), kTutorialLrSoupSit);
    EXPECT_FALSE(arrow.IsVisible()) << "this step has no arrow";
    Run("LR_SkipTutorialStep()");
    EXPECT_EQ(tutorial.GetCurrentStep(), kTutorialLrSoupWants);
    EXPECT_TRUE(Shown("lr_button_skip_step"));

    Run("LR_SkipTutorial()");
    EXPECT_EQ(tutorial.GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(Shown("lr_paneltutorial"));
    EXPECT_FALSE(Shown("lr_button_skip"));
    EXPECT_FALSE(TLRLevel::GetInstance()->IsAllLocked());
}

class GameLoopRoomTest : public GameLoopScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameLoopRoomTest, EachWorldsRoomLooksAsInItsGoldenPicture)
{
    const int world = GetParam();
    ASSERT_NE(StartThroughTheLoader(unsigned(world - 1) * 10 + 1), nullptr);
    PlayFromTheStartPanel();
    ExpectLooksAsGolden(std::string("room_") + kRoomWorlds[world - 2]);
}

INSTANTIATE_TEST_SUITE_P(Worlds, GameLoopRoomTest, ::testing::Range(2, 7),
                         [](const auto& info) { return std::string(kRoomWorlds[info.param - 2]); });

} // namespace gameloopscreen
