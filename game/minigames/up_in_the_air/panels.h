// Up in the air's start ("UaPanelStart"), continue ("UaPanelContinue") and fail
// ("UaPanelFail") panels: the shared panels with the game's row. Their scripts call
// "HideUaStartPanel", "HideUaContinuePanel" and "HideUaFailPanel".
#pragma once
#include "minigames/panel.h"

class TFHUaPanelStart : public TFHMgPanelStart {
public:
    TFHUaPanelStart();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHUaPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHUaPanelContinue : public TFHMgPanelResult {
public:
    TFHUaPanelContinue();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHUaPanelContinue"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHUaPanelFail : public TFHMgPanelResult {
public:
    TFHUaPanelFail();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHUaPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TFHUaPanelStartDynamicCreate();
CV50::TWindow* TFHUaPanelContinueDynamicCreate();
CV50::TWindow* TFHUaPanelFailDynamicCreate();
