// Fixture for the game shell's tests: the window script fixture's platform, window manager and
// script, the configured file key, and a log of every game state the game sets, in order.
#pragma once
#include "core/game_state.h"
#include "ui/window_script_test_support.h"

#include <string>
#include <vector>

namespace shelltest {

using StateLog = std::vector<std::string>;

// Logs "name=value" for each change and lets it through to later handlers.
class StateLogHandler : public CV50::TGameStateHandler {
public:
    explicit StateLogHandler(StateLog& log) : mLog(log) {}
    bool SetState(const char* name, const char* value) override
    {
        mLog.push_back(std::string(name) + "=" + value);
        return false;
    }

    StateLog& mLog;
};

class ShellTest : public screentest::WindowScriptTest {
protected:
    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str("shellTestKey"));
        CV50::TGameState::RegisterHandler(new StateLogHandler(mStates));
    }
    void TearDown() override
    {
        CV50::TGameState::Delete();
        CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str(""));
        screentest::WindowScriptTest::TearDown();
    }

    // The logged values of one state name, in order.
    std::vector<std::string> Values(std::string const& name) const
    {
        std::vector<std::string> values;
        for (std::string const& entry : mStates)
            if (entry.compare(0, name.size() + 1, name + "=") == 0)
                values.push_back(entry.substr(name.size() + 1));
        return values;
    }

    StateLog mStates;
};

} // namespace shelltest
