// Fryhaven: the program's entry. It prepares the engine and the game's configuration, then
// hands the run to the engine with the game's callbacks.
#include "app/cv_init.h"
#include "app/quarnel_exec.h"
#include "main/entry_callbacks.h"

int main(int argc, char** argv)
{
    // What the engine's entry does not run itself ends the program the same way when it throws.
    try {
        CV50::qnCVInit(argc, argv);
        qnPreInit();
    } catch (...) {
        return CV50::ReportUnhandledException();
    }
    return CV50::QuarnelExec(argc, argv, qnInit, qnEvent, qnDraw, qnUpdate, qnShutDown, false);
}
