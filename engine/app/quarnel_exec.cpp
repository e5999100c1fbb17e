// CV50::QuarnelExec and the command line it keeps.
#include "app/quarnel_exec.h"

#include "app/application.h"
#include "app/cv_init.h"
#include "core/debug.h"
#include "platform/game_routines.h"

#include <exception>

namespace CV50 {

// Fills gGameRoutines with the game's callbacks and the joined command line before the application
// runs, and turns whatever escapes that run into an exit code through ReportUnhandledException.
str ProcessCommandLine(int argc, char** argv)
{
    qnSetCommandLine(argc, argv);
    return qnGetCommandLine();
}

int QuarnelExec(int argc, char** argv, bool (*init)(const char*), bool (*event)(const TEvent&), void (*draw)(),
                void (*update)(float), void (*shutDown)(), bool flag)
{
    gGameRoutines.initFn = init;
    gGameRoutines.eventFn = event;
    gGameRoutines.drawFn = draw;
    gGameRoutines.updateFn = update;
    gGameRoutines.shutDownFn = shutDown;
    gGameRoutines.reservedFlag = flag;
    try {
        gGameRoutines.commandLine = ProcessCommandLine(argc, argv);
        TApplication application;
        return application.Run();
    } catch (...) {
        // The application is local to the try block, so unwinding has already destroyed it when
        // the report is written.
        return ReportUnhandledException();
    }
}

int ReportUnhandledException()
{
    str what;
    try {
        // Rethrows the exception being handled to learn its type, so a call outside a catch block
        // ends in std::terminate. Anything not derived from std::exception leaves what empty.
        throw;
    } catch (const std::exception& exception) {
        what = str::getFormattedUnsafe(" (%s)", exception.what());
    } catch (...) {
    }
    qnWriteDbg(str::getFormattedUnsafe("ERROR: Corvane threw an unhandled exception%s.  Terminating.", what.get_utf8()));
    return 1;
}

} // namespace CV50
