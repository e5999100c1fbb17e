// The pirate ship's game-loop window in the running program: world 1's first level opened from
// the map as a new casual player opens it, the fade, the start panel, the general tutorial's
// first hints through the mouse, the end of the level and its panel, and the next steps.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "framework/tutorial_frames.h"
#include "render/animated_sprite.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panel_tutorial.h"
#include "pirate/screen/panels.h"
#include "restaurant/next_step.h"
#include "ui/widgets/text.h"

namespace {

using namespace gameloopscreen;

// A point on the head of the guest standing in the line's first slot (the status bar covers
// the feet).
constexpr int kFirstInLineX = 940, kFirstInLineY = 300;

class PSGameLoopScreenTest : public GameLoopScreenTest {
protected:
    TPSGameLoop* PSLoop() { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); }
    TPSPanelStart* PSStart() { return TWindow::GetCast<TPSPanelStart>(Find("ps_panelstart")); }
    TPSPanelWin* PSWin() { return TWindow::GetCast<TPSPanelWin>(Find("ps_panelwin")); }
    TPSPanelFail* PSFail() { return TWindow::GetCast<TPSPanelFail>(Find("ps_panelfail")); }
    TPSPanelTutorial* Tutorial() { return PSLoop() ? PSLoop()->GetTutorialPanel() : nullptr; }

    TPSGameLoop* OpenFirstLevel()
    {
        EXPECT_TRUE(OpenFromTheMap(1, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
        return PSLoop();
    }
    void Play()
    {
        ASSERT_TRUE(StepUntil([this] { return PSStart() && !PSStart()->IsEntering(); }));
        Run("PS_HideStartPanel()");
        ASSERT_TRUE(StepUntil([this] { return !PSStart(); }));
    }
    int Frame() { return Tutorial()->GetTutorial()->GetCurrentFrame(); }
};

TEST_F(PSGameLoopScreenTest, TheFirstLevelFadesInPausedThenTheStartPanelOpensWithItsButtonAfterTheFlight)
{
    TPSGameLoop* loop = OpenFirstLevel();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsShowing());
    EXPECT_EQ(PSStart(), nullptr) << "the start panel waits for the fade";
    EXPECT_TRUE(GamePaused());
    ASSERT_TRUE(StepUntil([&] { return PSStart() != nullptr; }));
    EXPECT_FLOAT_EQ(loop->GetCoverAlpha(), 0.0f);
    EXPECT_TRUE(PSStart()->IsEntering());
    EXPECT_FALSE(Shown("ps_start")) << "no start during the flight in";
    ASSERT_TRUE(StepUntil([this] { return !PSStart()->IsEntering(); }));
    EXPECT_TRUE(Shown("ps_start"));
    EXPECT_EQ(Global("PS_HideStartPanel"), "function");
    // Twice: the exit restarts, the panel closes once.
    Run("PS_HideStartPanel() PS_HideStartPanel()");
    ASSERT_TRUE(StepUntil([this] { return !PSStart(); }));
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(Global("PS_HideStartPanel"), "nil");
    EXPECT_TRUE(Shown("ps_panelstatus"));
}

TEST_F(PSGameLoopScreenTest, TheGeneralTutorialWaitsForTheFirstGroupAndFollowsItsDragWithTheMouse)
{
    ASSERT_NE(OpenFirstLevel(), nullptr);
    Play();
    TPSPanelTutorial* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->GetTutorial(), nullptr) << "the casual story's level 1 teaches the first day";
    EXPECT_FALSE(tutorial->IsShown()) << "frame 0 is never shown";
    TPSLevel* level = PSLoop()->GetLevel();
    EXPECT_TRUE(level->mTimeStopped);
    ASSERT_TRUE(StepUntil([&] { return tutorial->IsShown(); })) << "the first group comes aboard";
    EXPECT_EQ(Frame(), 1);
    EXPECT_FALSE(Shown("ps_skip_frame")) << "frame 1 waits for the player";
    EXPECT_TRUE(tutorial->GetArrow(0)->IsVisible());

    // Picked up, then let go over no seat: back to the first hint.
    // Once the group stands in its slot the pointer finds it.
    ASSERT_TRUE(StepUntil([&] {
        Mouse(TEvent::kMouseMoved, TPoint(kFirstInLineX, kFirstInLineY));
        return level->GetPointedObject() && level->GetPointedObject()->GetObjectID() == kPSCustomerQueue;
    }));
    Mouse(TEvent::kLeftButtonDown, TPoint(kFirstInLineX, kFirstInLineY));
    ASSERT_TRUE(StepUntil([&] { return Frame() == 2; }, 30)) << "the group is picked up";
    Mouse(TEvent::kMouseMoved, TPoint(512, 480));
    Mouse(TEvent::kLeftButtonUp, TPoint(512, 480));
    ASSERT_TRUE(StepUntil([&] { return Frame() == 1; }, 30)) << "let go without a seat";

    // Skipping the tutorial leaves the level unlocked and running.
    Run("PS_SkipTutorial()");
    Step();
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_FALSE(level->mTimeStopped);
    for (TPSGameObject* object : level->GetObjects())
        EXPECT_FALSE(object->mLocked) << object->GetObjectID();
    EXPECT_EQ(TUserData::GetInstance()->mModes[0].mTutorialSkip, 1);
}

TEST_F(PSGameLoopScreenTest, ClosingTimeWithTheGoalMissedOpensTheFailPanelOnceAndTryAgainStartsTheLevelAgain)
{
    ASSERT_NE(OpenFirstLevel(), nullptr);
    Play();
    Run("PS_SkipTutorial()");
    TUserData::GetInstance()->mLevelTime = 0.0f;
    ASSERT_TRUE(StepUntil([this] { return PSFail() != nullptr; }, 3000)) << "the guests leave and the level ends";
    EXPECT_EQ(PSWin(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return !PSFail()->IsEntering(); }));
    EXPECT_TRUE(Shown("ps_tryagain"));
    Run("PS_HideFailPanel()");
    ASSERT_TRUE(StepUntil([this] { return !PSFail(); }));
    EXPECT_EQ(PSLoop()->GetNextStep(), nextStep::kLevelStart) << "the first level starts again at once";
    ASSERT_TRUE(StepUntil([&] { return PSLoop()->GetLevel() && PSStart(); })) << "the level fades in again";
    EXPECT_EQ(TUserData::GetInstance()->GetCurrLevelNum(), 1u);
    // Escape opens no pause panel over its start panel, and the game stays paused.
    ASSERT_TRUE(StepUntil([this] { return !PSStart()->IsEntering(); }));
    EXPECT_FALSE(EscapeOpensALayer());
    EXPECT_TRUE(GamePaused());
}

// The fail panel's Menu flies it out and leaves the level for the main menu (the bottom layer,
// which the test's main loop leaves empty), the exit reported as left after the missed goal;
// Escape opens no pause panel over it.
TEST_F(PSGameLoopScreenTest, TheFailPanelsMenuLeavesTheLevelForTheMainMenu)
{
    RecordMetrics();
    ASSERT_NE(OpenFirstLevel(), nullptr);
    Play();
    Run("PS_SkipTutorial()");
    TUserData::GetInstance()->mLevelTime = 0.0f;
    ASSERT_TRUE(StepUntil([this] { return PSFail() && !PSFail()->IsEntering(); }, 3000));
    for (const char* choice : {"ps_tryagain", "ps_tomap", "ps_tomenu"})
        EXPECT_TRUE(Shown(choice)) << choice;
    EXPECT_FALSE(EscapeOpensALayer());
    ClickOn("ps_tomenu");
    ASSERT_TRUE(StepUntil([this] { return !PSFail(); }));
    EXPECT_EQ(PSLoop()->GetNextStep(), nextStep::kMainMenu);
    ASSERT_TRUE(StepUntil([this] { return !PSLoop() && !Find("loader"); }));
    EXPECT_EQ(ExitReasons(), (std::vector<int>{2, 3}));
}

// The fail panel says what happened: a day that never reached its goal closed before it; one that
// reached it and fell below it again (guests who left unhappy cost points) says so.
TEST_F(PSGameLoopScreenTest, TheFailPanelSaysWhetherTheGoalWasReachedAndLost)
{
    ASSERT_NE(OpenFirstLevel(), nullptr);
    for (const bool reached : {false, true}) {
        SCOPED_TRACE(reached);
        Play();
        Run("PS_SkipTutorial()");
        EndTheDayBelowTheGoal(reached);
        ASSERT_TRUE(StepUntil([this] { return PSFail() != nullptr; }, 3000));
        ExpectTheFailPanelSays(*PSFail(), reached);
        // Try again: the level starts anew, its goal not reached.
        Run("PS_HideFailPanel()");
        ASSERT_TRUE(StepUntil([this] { return !PSFail() && PSStart(); }, 3000));
    }
}

TEST_F(PSGameLoopScreenTest, AWonLevelOpensTheWinPanelAndItsCloseStartsLevelTwoInTheSameWindow)
{
    ASSERT_NE(OpenFirstLevel(), nullptr);
    Play();
    Run("PS_SkipTutorial()");
    TUserData* user = TUserData::GetInstance();
    user->mCurrentRecord.mLevelScore = int32_t(user->GetLevelExpert());
    user->mLevelTime = 0.0f;
    ASSERT_TRUE(StepUntil([this] { return PSWin() != nullptr; }, 3000));
    EXPECT_EQ(PSFail(), nullptr);
    Run("PS_HideWinPanel()");
    ASSERT_TRUE(StepUntil([this] { return !PSWin(); }));
    EXPECT_EQ(PSLoop()->GetNextStep(), nextStep::kLevelStart);
    EXPECT_EQ(user->GetCurrLevelNum(), 2u);
    EXPECT_GE(user->GetHighLevelNum(), 2u);
}

// What follows a won or restarted level: the casual story's first two levels go on in the
// window, later ones through the loader; the tenth shows comic 2 once; restarts after level 3
// (after level 1 in the expert story) go through the mini-game.
TEST(PSGameLoopSteps, NextStepsFollowTheLevelTheModeAndTheComic)
{
    struct Case {
        int level, mode;
        bool comicShown;
        int win, reset;
    } const cases[] = {
        {1, 0, false, nextStep::kLevelStart, nextStep::kLevelStart},
        {2, 0, false, nextStep::kLevelStart, nextStep::kLevelStart},
        {3, 0, false, nextStep::kContinueGame, nextStep::kLevelStart},
        {4, 0, false, nextStep::kContinueGame, nextStep::kMiniGame},
        {1, 1, false, nextStep::kContinueGame, nextStep::kLevelStart},
        {2, 1, false, nextStep::kContinueGame, nextStep::kMiniGame},
        {10, 0, false, 2, nextStep::kMiniGame},
        {10, 0, true, nextStep::kContinueAfterComic, nextStep::kMiniGame},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPSGameLoop::StepAfterWin(c.level, c.mode, c.comicShown), c.win) << c.level << " " << c.mode;
        EXPECT_EQ(TPSGameLoop::StepAfterReset(c.level, c.mode), c.reset) << c.level << " " << c.mode;
    }
}

} // namespace
