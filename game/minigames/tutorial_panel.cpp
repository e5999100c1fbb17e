// TFHMgTutorialPanel: the hint panel with the mini-games' child names and clock.
#include "minigames/tutorial_panel.h"

#include "framework/utils.h"

CV50::TWindow* TFHMgTutorialPanelDynamicCreate()
{
    return new TFHMgTutorialPanel;
}

CV50::TClassId TFHMgTutorialPanel::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHMgTutorialPanelDynamicCreate);
}

TFHMgTutorialPanel::TFHMgTutorialPanel() : TTutorialHintPanel("tut_", TUtils::kInterfaceTimer) {}
