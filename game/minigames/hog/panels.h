// The hidden objects' start ("HogPanelStart"), continue ("HogPanelContinue") and fail
// ("HogPanelFail") panels: the shared panels with the game's row. Their scripts call
// "HideHogStartPanel", "HideHogContinuePanel" and "HideHogFailPanel".
#pragma once
#include "minigames/panel.h"

class TFHHogPanelStart : public TFHMgPanelStart {
public:
    TFHHogPanelStart();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHHogPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHHogPanelContinue : public TFHMgPanelResult {
public:
    TFHHogPanelContinue();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHHogPanelContinue"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

class TFHHogPanelFail : public TFHMgPanelResult {
public:
    TFHHogPanelFail();
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHHogPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }
};

CV50::TWindow* TFHHogPanelStartDynamicCreate();
CV50::TWindow* TFHHogPanelContinueDynamicCreate();
CV50::TWindow* TFHHogPanelFailDynamicCreate();
