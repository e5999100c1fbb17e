// TLRTutorialPanel ("LR_PanelTutorial", the game-loop window's child "lr_paneltutorial"): the hint
// of the running tutorial step: the hint window "lr_hint" with its text "lr_tutorial_text", the
// skip-step button "lr_button_skip_step" (children its script declares) and an animated arrow
// drawn over them, pointing at something in the restaurant; the arrow stands still while the game
// is paused (it plays on the game timer). The tutorial manager alone drives it.
#pragma once
#include "framework/tutorial_hint_panel.h"

class TLRTutorialPanel : public TTutorialHintPanel {
public:
    TLRTutorialPanel();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRTutorialPanel"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TLRTutorialPanelDynamicCreate();
