// Fryhaven: the program's entry. Until the application shell exists it runs the engine's
// pre-initialisation and exits.
#include "core/cv_init.h"

int main(int argc, char** argv)
{
    CV50::qnCVInit(argc, argv);
    return 0;
}
