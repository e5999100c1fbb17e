// CV50::QuarnelExec: the engine's run-the-application entry. The game's main hands it the
// command line and its callbacks; it records them in gGameRoutines, runs the application
// (services, window, frame loop, teardown) and returns the process's exit code. An exception
// that escapes is one "ERROR: " line saying what was thrown and ends the run with 1, the engine
// torn down (its threads stopped) but the game not shut down.
#pragma once
#include "core/event.h"
#include "core/str.h"

namespace CV50 {

int QuarnelExec(int argc, char** argv, bool (*init)(const char*), bool (*event)(const TEvent&), void (*draw)(),
                void (*update)(float), void (*shutDown)(), bool flag);

// For a catch of anything at the top of the program: writes the "ERROR: " line for the exception
// being handled and answers the exit code it ends the program with.
int ReportUnhandledException();

// The arguments joined by single spaces, the program path first, without quoting. An argument
// holding the developer option also stores its value as the developer code.
str ProcessCommandLine(int argc, char** argv);

} // namespace CV50
