// TFHMgTutorialPanel ("MgPanelTutorial"): the hint panel of a mini-game's tutorial, its children
// "tut_hint", "tut_tutorial_text" and "tut_button_skip_step"; its arrow plays on the interface
// timer.
#pragma once
#include "framework/tutorial_hint_panel.h"

class TFHMgTutorialPanel : public TTutorialHintPanel {
public:
    TFHMgTutorialPanel();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHMgTutorialPanel"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TFHMgTutorialPanelDynamicCreate();
