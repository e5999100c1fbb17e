// The stacker's start ("StackerPanelStart"), continue ("StackerPanelContinue") and fail
// ("StackerPanelFail") panels: the shared panels with the game's row. Their scripts call
// "HideStackerStartPanel", "HideStackerContinuePanel" and "HideStackerFailPanel".
#pragma once
#include "minigames/panel.h"

// Declares three thin panels over the shared start and result panels. They add a constructor that
// picks the game's row and the type identity: ClassId, GetTypeName and IsKindOf. Behaviour stays
// in the bases, so a change there reaches these panels too.
class TFHStackerPanelStart : public TFHMgPanelStart {
public:
    TFHStackerPanelStart();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStackerPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

// Shares TFHMgPanelResult with the fail panel. IsKindOf matches this class and TWindow only, so a
// test against the shared base's id would not succeed here.
class TFHStackerPanelContinue : public TFHMgPanelResult {
public:
    TFHStackerPanelContinue();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStackerPanelContinue"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHStackerPanelFail : public TFHMgPanelResult {
public:
    TFHStackerPanelFail();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStackerPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TFHStackerPanelStartDynamicCreate();
CV50::TWindow* TFHStackerPanelContinueDynamicCreate();
CV50::TWindow* TFHStackerPanelFailDynamicCreate();
