// The level bot in the running program: level 11 opens through the loader into the real
// game-loop window, and the bot plays it with mouse events sent through the program's event
// entry, as a person's mouse would. The frame mid-level is compared with a golden picture.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "levels/bot_mouse.h"
#include "levels/level_bot.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"

#include <gtest/gtest.h>

namespace levelbotprogram {

using namespace CV50;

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

// A new casual player's level, with its tutorial.
class LevelBotProgramTest : public gameloopscreen::GameLoopScreenTest {
protected:
    LevelBotProgramTest() { mWithTutorial = true; }
};

// The bot plays world 2's first level in the game-loop window from its start panel: the guests
// it drags through the program's mouse events sit at the tables.
TEST_F(LevelBotProgramTest, TheBotPlaysLevelElevenInTheGameLoopWindow)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    PlayFromTheStartPanel();

    TLRLevel& level = *GameLoop()->GetLevel();
    TEventMouse mouse;
    // The new player's tutorial teaches the first level; the bot, who needs no lessons, skips it
    // with its button as a person may.
    TWindow* skip = Find("lr_button_skip");
    ASSERT_TRUE(Shown("lr_button_skip")) << "a new player's first level offers to skip its tutorial";
    const TRect button = skip->GetWindowRect();
    const TPoint middle((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    mouse.Move(middle);
    Step();
    mouse.Press(middle);
    Step();
    mouse.Release(middle);
    ASSERT_TRUE(StepUntil([&] { return !Shown("lr_button_skip"); }));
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
    ExpectLooksAsGolden("bot_mid_level");
}

} // namespace levelbotprogram
