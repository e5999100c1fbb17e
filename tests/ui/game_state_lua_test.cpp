// The game-state store as the screen scripts see it: GetState, SetState (with "++" counters)
// and the handlers' queries, published in the window script's Lua state.
#include "core/game_state.h"
#include "window_script_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace CV50;
using screentest::WindowScriptTest;

// A handler that asks to jump to the menu and mutes the game.
class TLuaStateTestHandler : public TGameStateHandler {
public:
    bool SetState(const char*, const char*) override { return false; }
    bool QueryJumpToMenu() override { return true; }
    bool QueryMuteGame() override { return true; }
};

class GameStateLuaTest : public WindowScriptTest {
protected:
    void TearDown() override
    {
        TGameState::Delete();
        WindowScriptTest::TearDown();
    }
};

TEST_F(GameStateLuaTest, ScriptsReadSetAndQueryTheStore)
{
    Run("SetState('++visits', 0); SetState('++visits', 0); SetState('level', 12); SetState('tutorial', true)");
    EXPECT_EQ(Eval("GetState('visits')"), "2");
    EXPECT_EQ(Eval("GetState('level')"), "12");
    EXPECT_EQ(Eval("GetState('tutorial')"), "1");
    EXPECT_EQ(Eval("GetState('never set')"), "");
    EXPECT_EQ(Eval("QueryJumpToMenu()"), "false");
    EXPECT_EQ(Eval("QueryRestartMode()"), "false");

    TGameState::RegisterHandler(new TLuaStateTestHandler); // the store owns it
    EXPECT_EQ(Eval("QueryJumpToMenu()"), "true");
    EXPECT_EQ(Eval("QueryMuteGame()"), "true");
    EXPECT_EQ(Eval("QueryRestartMode()"), "false");
}

} // namespace
