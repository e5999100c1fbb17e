// TFHHogLoop: the shared loop with the hidden objects' row and level.
#include "minigames/hog/loop.h"

#include "framework/utils.h"
#include "minigames/hog/level.h"
#include "minigames/hog/panel_status.h"
#include "minigames/mg_data.h"

CV50::TWindow* TFHHogLoopDynamicCreate()
{
    return new TFHHogLoop;
}

CV50::TClassId TFHHogLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHHogLoopDynamicCreate);
}

TFHHogLoop::TFHHogLoop() : TFHMgLoop(kHiddenObjects)
{
    // The status panel is built before the first level: it must not count an earlier run's
    // leftovers.
    for (const char* key : {"hog_mg_curr_subs", "hog_mg_item_collected", "hog_mg_dish_collected"})
        mg::SetInt(key, 0);
    mg::SetStr("hog_mg_found_object", CV50::str());
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetHogActive(true);
}

TFHHogLoop::~TFHHogLoop()
{
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetHogActive(false);
}

std::unique_ptr<TFHMgLevel> TFHHogLoop::CreateLevel()
{
    auto level = std::make_unique<TFHHogLevel>();
    // Without the panel nothing is listed, so nothing can be picked.
    if (auto* panel = dynamic_cast<TFHHogPanelStatus*>(GetChildWindow(CV50::str(mInfo.mStatusPanel), -1)))
        level->mPickEvent.Subscribe(MakeDelegate(panel, &TFHHogPanelStatus::AllowPickObject));
    return level;
}
