// The end of a program that ran the engine (the tests, the fuzz replays, the benchmarks): every
// engine thread must have been stopped and joined before the process's statics go, since a
// thread that runs on may use what they take away.
#pragma once
#include "core/thread.h"

#include <cstdio>

// The status to end with: the given one, or 1 (with an error line) while engine threads still run.
inline int StatusWithNoEngineThreadLeft(int status)
{
    const int running = CV50::TThread::GetRunningCount();
    if (running == 0)
        return status;
    std::fprintf(stderr, "ERROR: %d engine thread(s) still run at the end of the program, while its statics go\n",
                 running);
    return 1;
}
