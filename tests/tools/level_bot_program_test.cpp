// The level bot in the running program: level 11 opens through the loader into the real
// game-loop window, and the bot plays it with mouse events sent through the program's event
// entry, as a person's mouse would, to its win panel; then the game goes on as after any won
// level: the shop before the world's second level, the mini-game step after it, and the map
// with level 12 open. The frames mid-level and of the win panel are compared with golden pictures.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "core/platform.h"
#include "framework/random.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/tutorial_follower.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/tutorial_manager.h"
#include "shop/shop_loop.h"
#include "support/event_mouse.h"
#include "ui/widgets/button.h"

#include <gtest/gtest.h>

namespace levelbotprogram {

using namespace CV50;

// A new casual player's level, with its tutorial; the shop's screens are there, the mini-games'
// are not (the loader then offers the way back to the map).
class LevelBotProgramTest : public gameloopscreen::GameLoopScreenTest {
protected:
    LevelBotProgramTest()
    {
        mWithTutorial = true;
        mMoreScripts = {"scripts/sh_shop_loop.lua", "scripts/sh_panel_buy.lua"};
    }
    void SetUp() override
    {
        GameLoopScreenTest::SetUp();
        // The game's one generator goes on from the draws of the tests run before in this
        // process: each test plays the level on the same draws, as the headless bot's test does.
        cRandom::Seed(kSeed);
        SetLevelSeed(kSeed);
    }
    static constexpr uint32_t kSeed = 11;

    // A press and release in the middle of the window, a frame apart, as a person clicks.
    void ClickOn(TWindow* window)
    {
        ASSERT_NE(window, nullptr);
        const TRect rect = window->GetWindowRect();
        const TPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        mMouse.Move(middle);
        Step();
        mMouse.Press(middle);
        Step();
        mMouse.Release(middle);
        Step();
    }

    // Level 11 from its start panel, its tutorial running (the goals are set for the level as a
    // person finds it); a new player's first level offers to skip it.
    TLRLevel* StartLevelEleven()
    {
        if (!StartThroughTheLoader(11))
            return nullptr;
        PlayFromTheStartPanel();
        EXPECT_TRUE(Shown("lr_button_skip")) << "a new player's first level offers to skip its tutorial";
        return GameLoop() ? GameLoop()->GetLevel() : nullptr;
    }

    // One frame of play: the follower answers the tutorial while it holds the level, the bot acts
    // otherwise, each with the game time the frame moves on. They go by the game, not the screen:
    // the frame is not drawn.
    void Play(TLRTutorialFollower& follower, TMouseDoor& door, TLevelBot& bot)
    {
        const float dt = TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime();
        if (!((door.Free() || follower.Gesturing()) && follower.Step(dt)))
            bot.Step(dt);
        Step(false);
    }

    testsupport::TEventMouse mMouse;
};

// The bot plays world 2's first level in the game-loop window from its start panel: the guests
// it drags through the program's mouse events sit at the tables mid-level, and the whole level
// goes on to its win panel. Next leads to the shop (the world's second level comes next), its
// Continue to the mini-game step (up in the air before level 12), and from there the map shows
// level 12 open and level 11's best score.
TEST_F(LevelBotProgramTest, TheBotWinsLevelElevenAndTheGameGoesOnThroughTheShopToTheMap)
{
    TLRLevel* level = StartLevelEleven();
    ASSERT_NE(level, nullptr);
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    TMouseDoor door(mMouse, TLRTutorialFollower::Sight(*level, tutorial), TPace::Fast(), kSeed);
    TLevelBot bot(*level, door);
    TLRTutorialFollower follower(*level, tutorial, door);
    follower.SetGoOnButton([this](TPoint& at) { return Middle("lr_button_skip_step", at); });
    const auto seated = [&] {
        int count = 0;
        for (const TLRCustomerPlace* seat : level->GetSeats())
            count += seat->GetCustomer() != nullptr;
        return count;
    };
    // The level's time, the tutorial's holds and the last guests leaving, in frames of the game
    // timers' step.
    const int frames = int(TUserData::GetInstance()->GetLevelTime() * 1000.0f / float(gameloopscreen::kTimerStepMs)) + 6000;
    int seatedAt = -1;
    for (int frame = 0; frame < frames && !WinPanel() && !FailPanel(); ++frame) {
        Play(follower, door, bot);
        // Mid-level: the first groups sit at their tables.
        if (seatedAt < 0 && seated() >= 3) {
            seatedAt = frame;
            EXPECT_GE(bot.GetClicks(), 2);
            Draw();
            ExpectShownLooksAsGolden("bot_mid_level");
        }
    }
    EXPECT_GE(seatedAt, 0) << "three groups seated";
    EXPECT_LT(seatedAt, 1200) << "three groups seated in the level's first 1200 frames";
    TUserData* player = TUserData::GetInstance();
    const int score = player->mCurrentRecord.mLevelScore;
    ASSERT_NE(WinPanel(), nullptr) << "score " << score << ", goal " << player->GetLevelGoal();
    ASSERT_TRUE(StepUntil([this] { return !WinPanel()->IsEntering(); }));
    ExpectLooksAsGolden("bot_win_panel");

    ClickOn(Find("lr_next"));
    ASSERT_TRUE(StepUntil([this] { return TWindow::GetCast<TSHShopLoop>(Find("shop")) != nullptr; }, 900))
        << "the shop opens before the world's second level";
    Step(); // its first frame builds the scene
    EXPECT_EQ(CV50::TPlatform::GetConfig(str("qn_context")), str("log_ride_shop"));
    EXPECT_EQ(player->GetCurrLevelNum(), 12u);
    EXPECT_EQ(player->mModes[0].mLevels[11].mLevelHighScore, score) << "level 11's record keeps the win";
    // Continue once the shop has faded in and offers it.
    ASSERT_TRUE(StepUntil([this] { return Shown("continue") && (Find("continue")->GetFlags() & TWindow::kWindowEnabled); }));
    ClickOn(Find("continue"));
    ASSERT_TRUE(StepUntil([] { return TUtils::GetInstance()->GetLoadPart() == TUtils::kLoadUpInTheAir; }))
        << "up in the air comes before level 12";
    ASSERT_TRUE(StepUntil([this] { return Shown("tomap"); }, 900)) << "the loader offers the way back";
    ClickOn(Find("tomap"));
    ASSERT_TRUE(StepUntil([this] { return Find("map") != nullptr; }, 900));
    Step();
    auto* twelve = TWindow::GetCast<CV50::TButton>(Find("level12"));
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->GetKind(), CV50::TButton::kRadio) << "level 12 is open";
    EXPECT_TRUE(twelve->IsOn()) << "and the map's current level";
    auto* thirteen = TWindow::GetCast<CV50::TButton>(Find("level13"));
    ASSERT_NE(thirteen, nullptr);
    EXPECT_EQ(thirteen->GetKind(), CV50::TButton::kPush) << "level 13 is still locked";
}

} // namespace levelbotprogram
