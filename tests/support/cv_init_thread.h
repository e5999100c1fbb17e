// Runs the engine's pre-initialisation for a test on a thread of its own. qnCVInit gives its
// caller the next engine thread id; on the test program's main thread that would end the main
// thread's id 0, which the renderer and the loader read as "on the main thread" in later tests
// of the same process. What qnCVInit sets up (the settings, the command line, the working
// folder) is the process's and is the same from any thread.
#pragma once
#include "app/cv_init.h"

#include <thread>

namespace testsupport {

inline void CVInitOnOwnThread(int argc, const char* const* argv)
{
    std::thread([argc, argv] { CV50::qnCVInit(argc, argv); }).join();
}

} // namespace testsupport
