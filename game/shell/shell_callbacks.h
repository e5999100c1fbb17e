// The shell's side of the game's entry callbacks (game/main wires them to the engine): the
// pre-init that fills the game's configuration, the start that creates the game's services and
// the first screen, the event handling with its pause dialogs, and the end.
#pragma once
#include "core/event.h"

namespace CV50 {
class TWindowManager;
}

// Registers the window types the screen scripts create by name.
using TRegisterWindowTypes = void (*)(CV50::TWindowManager& windows);

void ShellPreInit();
// Creates the game's services, registers the window types through the given function and runs
// the main loop script; false when there is no first screen.
bool ShellInit(TRegisterWindowTypes registerWindowTypes);
bool ShellEvent(const CV50::TEvent& event);
void ShellShutDown();
