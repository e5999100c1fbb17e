// Fixture for the game shell's tests: the window script fixture's platform, window manager and
// script, the configured file key, and a log of every game state the game sets, in order.
#pragma once
#include "core/event.h"
#include "core/game_state.h"
#include "main/entry_callbacks.h"
#include "platform/game_routines.h"
#include "ui/window_script_test_support.h"

#include <string>
#include <vector>

namespace shelltest {

// The program's routines become the game's entry callbacks, as the real program sets them.
inline void UseGameEntryCallbacks()
{
    CV50::gGameRoutines.initFn = qnInit;
    CV50::gGameRoutines.eventFn = qnEvent;
    CV50::gGameRoutines.drawFn = qnDraw;
    CV50::gGameRoutines.updateFn = qnUpdate;
    CV50::gGameRoutines.shutDownFn = qnShutDown;
}

// A key pressed and released as the keyboard sends it to the game's entry callback; a typed key
// also sends its character between the two.
inline void PressKey(int code, bool typed = false)
{
    for (int type : {CV50::TEvent::kKeyDown, CV50::TEvent::kCharacter, CV50::TEvent::kKeyUp}) {
        if (type == CV50::TEvent::kCharacter && !typed)
            continue;
        CV50::TEvent key;
        key.mType = type;
        key.mCode = code;
        qnEvent(key);
    }
}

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
        // The platform data points the user folder at the home's; the preferences file of a
        // test belongs in its scratch folder.
        CV50::TFile::SetUserDataDirs(CV50::str((mRoot / "user").c_str()), CV50::str((mRoot / "common").c_str()),
                                     CV50::str((mRoot / "desktop").c_str()));
        CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str("shellTestKey"));
        // A store left by an earlier test goes first; the handler belongs to a live store, which
        // deletes it with itself.
        CV50::TGameState::Delete();
        CV50::TGameState::GetInstance();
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
