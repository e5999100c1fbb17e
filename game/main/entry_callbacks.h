// The game's side of the engine's application contract: the pre-init that fills the game's
// configuration, and the five callbacks the engine calls on the main thread.
#pragma once
#include "core/event.h"

void qnPreInit();
bool qnInit(const char* commandLine);
bool qnEvent(const CV50::TEvent& event);
void qnDraw();
void qnUpdate(float seconds);
void qnShutDown();
