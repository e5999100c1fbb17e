// The pirate ship's panels: the status bar ("PS_PanelStatus", child "ps_panelstatus" of the
// game loop) and the start, win and fail panels ("PS_PanelStart", "PS_PanelWin",
// "PS_PanelFail", scripts/pirate_ship/ps_panel_*.lua). They are the restaurant's panels in the
// "PS" family: children "ps_panel", "ps_start" ..., the Lua functions "PS_HideStartPanel",
// "PS_HideWinPanel", "PS_HideFailPanel", and the game loop's "PS_NextLevel()" and
// "PS_ResetLevel(true)" (or the fail panel's ways out, "PS_ToMap()" and "PS_ToMainMenu()") when
// the win and fail panels have flown out. Main thread only.
#pragma once
#include "restaurant/screen/panel_end.h"
#include "restaurant/screen/panel_start.h"
#include "restaurant/screen/panel_status.h"

class TPSPanelStatus : public TLRPanelStatus {
public:
    TPSPanelStatus() : TLRPanelStatus("PS") {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSPanelStatus"; }
    // Also the restaurant's status bar, which the shared game loop looks for.
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TLRPanelStatus::IsKindOf(id); }
};

class TPSPanelStart : public TLRPanelStart {
public:
    TPSPanelStart() : TLRPanelStart("PS") {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
};

class TPSPanelWin : public TLRPanelWin {
public:
    TPSPanelWin() : TLRPanelWin("PS") {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSPanelWin"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
};

class TPSPanelFail : public TLRPanelFail {
public:
    TPSPanelFail() : TLRPanelFail("PS") {}
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TPSPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
};

CV50::TWindow* TPSPanelStatusDynamicCreate();
CV50::TWindow* TPSPanelStartDynamicCreate();
CV50::TWindow* TPSPanelWinDynamicCreate();
CV50::TWindow* TPSPanelFailDynamicCreate();
