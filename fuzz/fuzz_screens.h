// The game's screens headless, for the fuzz targets that open them in the built content
// (fuzz_built_world.h): the game's services kept for the whole process, the window types the
// screen scripts make by name registered as the program registers them at its start, and a
// screen that waits for messages as the game's screens do, so that a dialog opened by name runs
// in it as it must to wait for its close. A pointer and the keyboard reach the windows through
// the window manager, as the program's events do.
#pragma once
#include "core/event.h"
#include "framework/utils.h"
#include "main/window_types.h"
#include "shell/headless_game.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"

#include <string>

namespace fuzzscreens {

inline THeadlessGame& Game()
{
    static THeadlessGame game(fuzzbuilt::Resources(), 7);
    static const bool screen = [] {
        RegisterWindowTypes(*CV50::TWindowManager::GetInstance());
        return RunScreenLua(CV50::str("return function() while true do WaitForMessage() end end"));
    }();
    (void)screen;
    return game;
}

// The window manager's part of the program's frame: its tasks (the windows' animations and the
// sound effects' delays among them), its messages and the deletion of the windows closed.
inline void WindowsFrame()
{
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->Update(THeadlessGame::kFrameTime);
}

// A frame of the game, the windows' part and, drawn, the windows.
inline void DrawnFrame()
{
    Game().Frame();
    WindowsFrame();
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->DrawStack();
}

// A dialog is open over the waiting screen.
inline bool DialogOpen()
{
    const CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance();
    return windows && windows->GetTopModalWindow();
}

// Opens the dialog of the screen script, as a button's "DoModal" does.
inline void OpenDialog(const std::string& script)
{
    RunScreenLua(CV50::str(("DoModal('" + script + "')").c_str()));
}

inline void Send(CV50::TEvent::EType type, const CV50::TPoint& point, unsigned code = 0)
{
    CV50::TEvent event;
    event.mType = type;
    event.mPoint = point;
    event.mCode = code;
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->HandleEvent(&event);
}

// The pointer moves to the point, then the left button goes down and up there.
inline void Click(const CV50::TPoint& point)
{
    Send(CV50::TEvent::kMouseMoved, point);
    Send(CV50::TEvent::kLeftButtonDown, point);
    Send(CV50::TEvent::kLeftButtonUp, point);
}

// Escape pressed (the dialog's cancel button answers it), and frames until the dialog has
// closed, at most that many.
inline void CloseDialog(int frames)
{
    if (DialogOpen())
        Send(CV50::TEvent::kCharacter, CV50::TPoint(0, 0), unsigned(CV50::TEvent::kEscape));
    for (int frame = 0; frame < frames && DialogOpen(); ++frame) {
        Game().Frame();
        WindowsFrame();
    }
}

} // namespace fuzzscreens
