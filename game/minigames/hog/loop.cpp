// TFHHogLoop: the shared loop with the hidden objects' row and level.
#include "minigames/hog/loop.h"

#include "minigames/hog/level.h"
#include "minigames/hog/panel_status.h"

CV50::TWindow* TFHHogLoopDynamicCreate()
{
    return new TFHHogLoop;
}

CV50::TClassId TFHHogLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHHogLoopDynamicCreate);
}

TFHHogLoop::TFHHogLoop() : TFHMgLoop(kHiddenObjects) {}

std::unique_ptr<TFHMgLevel> TFHHogLoop::CreateLevel()
{
    auto level = std::make_unique<TFHHogLevel>();
    // Without the panel nothing is listed, so nothing can be picked.
    if (auto* panel = dynamic_cast<TFHHogPanelStatus*>(GetChildWindow(CV50::str(mInfo.mStatusPanel), -1)))
        level->mPickEvent.Subscribe(MakeDelegate(panel, &TFHHogPanelStatus::AllowPickObject));
    return level;
}
