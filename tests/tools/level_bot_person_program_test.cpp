// A person-like player wins the first level of world 1 (the pirate ship, story level 1) and of
// world 2 (the log ride, story level 11) in the running program, a fresh profile each: the level
// opens from the map or through the loader into the real game-loop window, Start is clicked on the
// start panel, and the program runs the level's tutorial. The tutorial follower and the level bot
// play at a person's pace (TPace::Person) through one mouse door whose hand sends every move,
// press and release through the program's event entry; the follower clicks the hints' buttons to
// go on where they stand. Frames go in fixed steps: the test waits on frames, never on the clock.
// It ends with the win panel, the tutorial run to its end on the way.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/ps_level_bot.h"
#include "levels/shown_tutorial.h"
#include "levels/tutorial_follower.h"
#include "pirate/level.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panel_tutorial.h"
#include "pirate/screen/panels.h"
#include "restaurant/level.h"
#include "restaurant/tutorial_manager.h"
#include "support/event_mouse.h"

#include <gtest/gtest.h>

namespace personprogram {

using namespace CV50;

class PersonProgramTest : public gameloopscreen::GameLoopScreenTest {
protected:
    PersonProgramTest() { mWithTutorial = true; }
    void SetUp() override
    {
        GameLoopScreenTest::SetUp();
        // Each level plays on the same draws whatever the tests before in this process drew.
        cRandom::Seed(kSeed);
        SetLevelSeed(kSeed);
    }
    static constexpr uint32_t kSeed = 7;

    // Start on the landed start panel, clicked as a person clicks: the pointer comes, a frame
    // later the press, a frame later the release.
    void ClickStart(const char* button)
    {
        TPoint at;
        ASSERT_TRUE(StepUntil([&] { return Middle(button, at) && (Find(button)->GetFlags() & TWindow::kWindowEnabled); }))
            << button;
        for (int frame = 0; frame < 30; ++frame)
            Step(); // a person reads the panel
        mMouse.Move(at);
        Step();
        mMouse.Press(at);
        Step();
        mMouse.Release(at);
        Step();
    }

    // Plays frame by frame until the level's end panel shows: the follower has the door while the
    // tutorial holds the level, the bot otherwise; each steps it with the game time the frame
    // moves on. The players go by the game, not the screen: the frames are not drawn. False when
    // no panel came within the level's time and a margin.
    template <class Bot>
    bool PlayToTheEnd(TTutorialFollower& follower, TMouseDoor& door, Bot& bot, const std::function<bool()>& ended)
    {
        const int frames =
            int(TUserData::GetInstance()->GetLevelTime() * 1000.0f / float(gameloopscreen::kTimerStepMs)) + 6000;
        for (int frame = 0; frame < frames && !ended(); ++frame) {
            const float dt = TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime();
            const bool held = (door.Free() || follower.Gesturing()) && follower.Step(dt);
            if (!held)
                bot.Step(dt);
            Step(false);
        }
        return ended();
    }

    testsupport::TEventMouse mMouse;
};

// A suite each, so that the two long plays run side by side.
class ShipPersonProgramTest : public PersonProgramTest {};
class LogRidePersonProgramTest : public PersonProgramTest {};

TEST_F(ShipPersonProgramTest, APersonWinsTheFirstLevelThroughItsTutorial)
{
    const auto loop = [this] { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); };
    ASSERT_TRUE(OpenFromTheMap(1, [&] { return loop() && loop()->GetLevel(); })) << "the map opens level 1";
    ClickStart("ps_start");
    ASSERT_TRUE(StepUntil([this] { return !Find("ps_panelstart"); })) << "Start flies the panel out";
    TPSLevel& level = *loop()->GetLevel();
    TPSPanelTutorial* panel = loop()->GetTutorialPanel();
    ASSERT_TRUE(panel && panel->GetTutorial()) << "the program runs the first level's tutorial";
    TPSPanelShown shown(*panel);
    TMouseDoor door(mMouse, TPSTutorialFollower::Sight(level, shown), TPace::Person(), kSeed);
    TPSLevelBot bot(level, door);
    TPSTutorialFollower follower(level, shown, door);
    const auto ended = [this] { return Find("ps_panelwin") || Find("ps_panelfail"); };
    ASSERT_TRUE(PlayToTheEnd(follower, door, bot, ended)) << "the level ends";
    EXPECT_TRUE(follower.IsOver()) << "the tutorial ran to its end";
    TUserData* player = TUserData::GetInstance();
    EXPECT_NE(Find("ps_panelwin"), nullptr) << "score " << player->mCurrentRecord.mLevelScore << ", goal "
                                            << player->GetLevelGoal() << ", " << door.GetPresses() << " presses";
}

TEST_F(LogRidePersonProgramTest, APersonWinsTheFirstLevelThroughItsTutorial)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    ClickStart("lr_start");
    ASSERT_TRUE(StepUntil([this] { return !StartPanel(); })) << "Start flies the panel out";
    TLRLevel& level = *GameLoop()->GetLevel();
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    ASSERT_NE(tutorial.GetCurrentStep(), kTutorialNone) << "the program runs the log ride's first tutorial";
    TMouseDoor door(mMouse, TLRTutorialFollower::Sight(level, tutorial), TPace::Person(), kSeed);
    TLevelBot bot(level, door);
    TLRTutorialFollower follower(level, tutorial, door);
    follower.SetGoOnButton([this](TPoint& at) { return Middle("lr_button_skip_step", at); });
    ASSERT_TRUE(PlayToTheEnd(follower, door, bot, [this] { return WinPanel() || FailPanel(); })) << "the level ends";
    EXPECT_TRUE(follower.IsOver()) << "the tutorial ran to its end";
    TUserData* player = TUserData::GetInstance();
    EXPECT_NE(WinPanel(), nullptr) << "score " << player->mCurrentRecord.mLevelScore << ", goal "
                                   << player->GetLevelGoal() << ", " << door.GetPresses() << " presses";
}

} // namespace personprogram
