// Input from end to end: SDL events pushed into the program's queue run through the real
// frame loop, become engine events at the game's event callback and reach the window manager,
// which clicks a button, turns a release over empty space into one "mouse:up" message and
// untaken keys into "raw:" and "key:" messages.
#include "app/quarnel_exec.h"
#include "core/platform.h"
#include "platform/display.h"
#include "platform_test_support.h"
#include "ui/window_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace CV50;
using wintest::Log;

namespace {

struct ScenarioGame {
    Log log;
    Log logBeforeShutdown;
    std::unique_ptr<wintest::TLogCanvas> canvas;
    TWindowManager* manager = nullptr; // the engine's, made by the bootstrapper
    int updates = 0;
};

ScenarioGame& Scenario()
{
    static ScenarioGame game;
    return game;
}

void ScenarioPush(SDL_Event event)
{
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void ScenarioButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.windowID = TDisplay::GetInstance()->GetWindowId();
    ScenarioPush(event);
}

void ScenarioKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.windowID = TDisplay::GetInstance()->GetWindowId();
    ScenarioPush(event);
}

bool ScenarioInit(const char*)
{
    ScenarioGame& game = Scenario();
    game.canvas = std::make_unique<wintest::TLogCanvas>(&game.log);
    game.manager = TWindowManager::GetInstance();
    if (!game.manager)
        return false;
    game.manager->SetCanvas(game.canvas.get());
    game.manager->SetScreen(new TScreen);

    wintest::TProbeSettings settings{&game.log};
    settings.takeMessages = true;
    auto* dialog = new wintest::TProbeModal("dialog", settings);
    game.manager->PushModal(dialog);
    wintest::TProbeSettings buttonSettings{&game.log};
    buttonSettings.takeDown = buttonSettings.takeUp = true;
    auto* button = new wintest::TProbeWindow("button", buttonSettings);
    button->SetWindowPos(100, 100);
    button->SetWindowSize(100, 50);
    dialog->AdoptChild(button);
    game.log.clear();

    ScenarioButton(SDL_MOUSEBUTTONDOWN, 150, 120); // on the button
    ScenarioButton(SDL_MOUSEBUTTONUP, 150, 120);
    ScenarioButton(SDL_MOUSEBUTTONUP, 600, 500); // over empty space of the dialog
    ScenarioKey(SDL_KEYDOWN, SDLK_a);
    ScenarioKey(SDL_KEYUP, SDLK_a);
    ScenarioKey(SDL_KEYDOWN, SDLK_F5);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a");
    ScenarioPush(text);
    return true;
}

bool ScenarioEvent(const TEvent& event)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->HandleEvent(&event);
    return true;
}

void ScenarioDraw() {}

void ScenarioUpdate(float seconds)
{
    ScenarioGame& game = Scenario();
    game.manager->Update(seconds);
    // The pushed events are handled before the first ticks; a few frames are plenty.
    if (++game.updates == 10)
        TPlatform::GetInstance()->Exit(0);
}

void ScenarioShutDown()
{
    Scenario().logBeforeShutdown = Scenario().log;
}

class InputScenarioTest : public platformtest::ScratchHomeTest {};

TEST_F(InputScenarioTest, PushedSdlEventsDriveTheWindows)
{
    Scenario() = ScenarioGame();
    TPlatform::SetConfig(str(TPlatform::kCmdLineApp), str("0"));
    char program[] = "fryhaven";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(QuarnelExec(1, argv, ScenarioInit, ScenarioEvent, ScenarioDraw, ScenarioUpdate, ScenarioShutDown, false),
              0);
    // Window-system notes the probes make besides (drawing, focus) are left out.
    Log seen;
    for (const std::string& line : Scenario().logBeforeShutdown)
        if (line.find(":draw") == std::string::npos && line.find(":focus") == std::string::npos && line != "end")
            seen.push_back(line);
    EXPECT_EQ(seen, (Log{
                        "button:down(50,20)",
                        "button:up(50,20)", // taken: no message
                        "dialog:up(600,500)",
                        "dialog:msg4:mouse:up",
                        "dialog:key65",
                        "dialog:msg4:raw:A",
                        "dialog:key-96",
                        "dialog:msg4:key:F5",
                        "dialog:char:a",
                    }));
}

} // namespace
