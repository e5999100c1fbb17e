// GameRoutines: the game's five entry callbacks and the joined command line, recorded once by
// CV50::QuarnelExec in the global gGameRoutines. The platform data calls the callbacks.
#pragma once
#include "core/event.h"
#include "core/str.h"

namespace CV50 {

struct GameRoutines {
    str commandLine;
    bool (*initFn)(const char* commandLine) = nullptr;
    bool (*eventFn)(const TEvent& event) = nullptr;
    void (*drawFn)() = nullptr;
    void (*updateFn)(float seconds) = nullptr;
    void (*shutDownFn)() = nullptr;
    bool reservedFlag = false; // the entry's last argument; not used on this platform
};

extern GameRoutines gGameRoutines;

} // namespace CV50
