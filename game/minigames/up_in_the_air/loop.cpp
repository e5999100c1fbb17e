// TFHUaLoop: the shared loop with up in the air's row and level.
#include "minigames/up_in_the_air/loop.h"

#include "minigames/up_in_the_air/level.h"
#include "minigames/up_in_the_air/panel_status.h"

// Makes up in the air's loop window from the shared loop, and passes each new level's recipe size
// to the status panel if that child window is found.
CV50::TWindow* TFHUaLoopDynamicCreate()
{
    return new TFHUaLoop;
}

CV50::TClassId TFHUaLoop::ClassId()
{
    // The factory's address doubles as the class id.
    return reinterpret_cast<CV50::TClassId>(&TFHUaLoopDynamicCreate);
}

TFHUaLoop::TFHUaLoop() : TFHMgLoop(kUpInTheAir) {}

std::unique_ptr<TFHMgLevel> TFHUaLoop::CreateLevel()
{
    auto level = std::make_unique<TFHUaLevel>();
    if (auto* panel = dynamic_cast<TFHUaPanelStatus*>(GetChildWindow(CV50::str(mInfo.mStatusPanel), -1)))
        panel->SetProductCount(level->GetRecipeSize());
    return level;
}
