// The test program's entry: headless defaults for the window and sound libraries, then
// GoogleTest. A variable already set in the environment (say, to run under Xvfb) wins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>

#include "core/debug.h"
#include "core/thread_id.h"
#include "support/engine_threads_at_exit.h"

// Leak reports to ignore in the sanitizer build: memory that the system's window and graphics
// stack (SDL, the GL dispatch, EGL/GLX, and D-Bus on the X11 driver) keeps until the process
// ends. Our own code frees what it allocates; these frames are never ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\n"
           "leak:libGLdispatch\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libdbus-1\n"
           // The Mesa software driver keeps memory of its own after a multisampled context goes.
           "leak:swrast_dri\n";
}

namespace {

// A broken rule of the engine's own code fails the test that meets it, in every tree.
void TestsAbortOnProgrammingError(CV50::str const& text)
{
    CV50::qnWriteDbg(CV50::str("ERROR: ") + text);
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    CV50::qnSetProgrammingErrorHandler(TestsAbortOnProgrammingError);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // No test reaches another host: the HTTP client refuses all but this machine's loopback.
    setenv("FRYHAVEN_HTTP_LOOPBACK_ONLY", "1", 1);
    // As the program's start-up does: the main thread is engine thread 0, before any engine
    // thread a test starts takes the next id.
    CV50::qnSetThreadId();
    // The screen tests read whole frames back and the GL driver renders into buffers of the
    // same size, allocated and freed frame after frame: kept in the heap rather than mapped
    // afresh each time, they cost no page faults (a fifth of those tests' time).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    testing::InitGoogleTest(&argc, argv);
    return StatusWithNoEngineThreadLeft(RUN_ALL_TESTS());
}
