// Flip the plate's start ("FpPanelStart"), continue ("FpPanelContinue") and fail
// ("FpPanelFail") panels: the shared panels with the game's row. Their scripts call
// "HideFpStartPanel", "HideFpContinuePanel" and "HideFpFailPanel".
#pragma once
#include "minigames/panel.h"

class TFHFpPanelStart : public TFHMgPanelStart {
public:
    TFHFpPanelStart();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHFpPanelContinue : public TFHMgPanelResult {
public:
    TFHFpPanelContinue();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpPanelContinue"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHFpPanelFail : public TFHMgPanelResult {
public:
    TFHFpPanelFail();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TFHFpPanelStartDynamicCreate();
CV50::TWindow* TFHFpPanelContinueDynamicCreate();
CV50::TWindow* TFHFpPanelFailDynamicCreate();
