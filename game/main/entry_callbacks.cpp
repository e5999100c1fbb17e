// The entry callbacks wired over the whole game: the shell creates the services, opens the first
// screen and handles the events; the window types of every world come from the table beside.
#include "main/entry_callbacks.h"

#include "framework/shell_links.h"
#include "framework/world_orders.h"
#include "main/built_level.h"
#include "main/window_types.h"
#include "shell/shell_callbacks.h"
#include "ui/window_manager.h"

void qnPreInit()
{
    ShellPreInit();
}

bool qnInit(const char*)
{
    // A level start refuses a level whose guests order what no kitchen of its world makes.
    TShellLinks::SetOrderCheck(&worldOrders::IsOrderOfWorld);
    // Before a mini-game that leads to a level, the level is built and judged as its start would.
    TShellLinks::SetBuiltCheck(&BuiltLevelProblem);
    return ShellInit(&RegisterWindowTypes);
}

bool qnEvent(const CV50::TEvent& event)
{
    return ShellEvent(event);
}

void qnDraw()
{
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->DrawStack();
}

void qnUpdate(float seconds)
{
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->Update(seconds);
}

void qnShutDown()
{
    ShellShutDown();
}
