// The developer's Lua console in the running program: the game's own callbacks run under the
// real application entry, SDL key and text events pushed into its queue open the console with
// F4 and type Lua into it. It opens only with the cheat mode and its setting both on.
#include "app/quarnel_exec.h"
#include "core/platform.h"
#include "main/entry_callbacks.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "ui/widgets/lua_console.h"
#include "ui/widgets/text_edit.h"
#include "ui/window_manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace CV50;

namespace {

struct ConsoleRun {
    int updates = 0;
    bool consoleBuilt = false;
    bool visible = false;
    std::string log;
    bool editHadFocus = false;
};

ConsoleRun& ConsoleState()
{
    static ConsoleRun run;
    return run;
}

void ConsolePush(SDL_Event event)
{
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void ConsoleKey(SDL_Keycode key)
{
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.windowID = TDisplay::GetInstance()->GetWindowId();
        ConsolePush(event);
    }
}

void ConsoleText(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, text);
    event.text.windowID = TDisplay::GetInstance()->GetWindowId();
    ConsolePush(event);
}

// The game's start-up, then the developer's keys: F4, a line printing 1 + 2, a broken line, a
// print of a string, a number and a table.
bool ConsoleInit(const char* commandLine)
{
    if (!qnInit(commandLine))
        return false;
    ConsoleKey(SDLK_F4);
    ConsoleText("=1+2");
    ConsoleKey(SDLK_RETURN);
    ConsoleText("x=");
    ConsoleKey(SDLK_RETURN);
    ConsoleText("print('a',1,{x=7})");
    ConsoleKey(SDLK_RETURN);
    return true;
}

void ConsoleUpdate(float seconds)
{
    qnUpdate(seconds);
    if (++ConsoleState().updates == 10)
        TPlatform::GetInstance()->Exit(0);
}

void ConsoleShutDown()
{
    ConsoleRun& run = ConsoleState();
    if (TLuaConsole* console = TLuaConsole::GetInstance()) {
        run.consoleBuilt = console->GetWindow() != nullptr;
        run.visible = console->IsVisible();
        run.log = console->GetLog().get_utf8();
        run.editHadFocus = console->GetEditField() && TWindowManager::GetInstance()->GetFocus() == console->GetEditField();
    }
    qnShutDown();
}

} // namespace

class LuaConsoleScenarioTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        std::filesystem::create_directories(mRoot / "resources/assets/scripts");
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua") << "-- an empty first screen\n";
    }

    void RunGame(const char* developer, const char* setting)
    {
        ConsoleState() = ConsoleRun();
        // The previous run's teardown cleared the configuration.
        TPlatform::SetConfig(str(TPlatform::kPublisherName), str("fhtest"));
        TPlatform::SetConfig(str(TPlatform::kGameName), str("shell"));
        TPlatform::SetConfig(str(TPlatform::kCmdLineApp), str("0"));
        TPlatform::SetConfig(str(TPlatform::kDeveloperCode), str(developer));
        TPlatform::SetConfig(str(TLuaConsole::kSetting), str(setting));
        char program[] = "fryhaven";
        char* argv[] = {program, nullptr};
        ASSERT_EQ(QuarnelExec(1, argv, ConsoleInit, qnEvent, qnDraw, ConsoleUpdate, ConsoleShutDown, false), 0);
    }
};

TEST_F(LuaConsoleScenarioTest, F4OpensItAndAnEqualsLinePrintsTheValue)
{
    RunGame("1", "1");
    const ConsoleRun& run = ConsoleState();
    ASSERT_TRUE(run.consoleBuilt);
    EXPECT_TRUE(run.visible);
    EXPECT_TRUE(run.editHadFocus);
    // The typed line, then its value, each on a line of its own; the broken line's error follows it.
    EXPECT_EQ(run.log.rfind("test\n=1+2\n3\nx=\n", 0), 0u) << run.log;
    const size_t error = run.log.find("Lua Error");
    const size_t dump = run.log.find("\nDump Table: \n  x -> 7\n");
    EXPECT_NE(error, std::string::npos) << run.log;
    ASSERT_NE(dump, std::string::npos) << run.log;
    // The table's dump arrives while the arguments are read, before the printed line.
    EXPECT_LT(error, dump) << run.log;
    EXPECT_EQ(run.log.substr(run.log.size() - 5), "\na 1 ") << run.log;
}

TEST_F(LuaConsoleScenarioTest, StaysShutWithoutTheCheatModeAndItsSetting)
{
    for (auto [developer, setting] : {std::pair{"0", "1"}, std::pair{"1", "0"}, std::pair{"", ""}}) {
        SCOPED_TRACE(std::string(developer) + "/" + setting);
        RunGame(developer, setting);
        EXPECT_FALSE(ConsoleState().consoleBuilt);
        EXPECT_FALSE(ConsoleState().visible);
        EXPECT_EQ(ConsoleState().log, "");
    }
}
