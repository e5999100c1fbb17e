// TSHPanelBuy ("SHPanelBuy"): the buy panel, opened as a modal dialog over the shop by
// "scripts/sh_panel_buy.lua". It slides its child "panel" in along the style's "enter_curve"
// and, after "HideBuyPanel", out along "exit_curve", then closes the dialog. The script fills
// it from the upgrade list's getters and calls the shop's "Upgrade". Main thread only.
#pragma once
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

class TBezierFunctionUnion;

class TSHPanelBuy : public CV50::TWindow, public CV50::TLuaBindable {
public:
    TSHPanelBuy();
    ~TSHPanelBuy() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TSHPanelBuy"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;

    // "HideBuyPanel": the exit curve from its start.
    void Hide();

    bool IsLeaving() const { return mRunning && mRunning == mExit.get(); }
    bool IsStill() const { return !mRunning; }

private:
    TBezierFunctionUnion* mRunning = nullptr;
    std::unique_ptr<TBezierFunctionUnion> mEnter;
    std::unique_ptr<TBezierFunctionUnion> mExit;
};

CV50::TWindow* TSHPanelBuyDynamicCreate();
