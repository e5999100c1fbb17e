// TLRTutorialPanel: the hint panel with the restaurant's child names and clock.
#include "restaurant/screen/panel_tutorial.h"

#include "framework/utils.h"

CV50::TWindow* TLRTutorialPanelDynamicCreate()
{
    return new TLRTutorialPanel;
}

CV50::TClassId TLRTutorialPanel::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRTutorialPanelDynamicCreate);
}

TLRTutorialPanel::TLRTutorialPanel() : TTutorialHintPanel("lr_", TUtils::kGameTimer) {}
