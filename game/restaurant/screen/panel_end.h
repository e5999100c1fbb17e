// The panels that end a level of worlds 2 to 6: TLRPanelWin ("LR_PanelWin",
// "scripts/log_ride/lr_panel_win.lua") when the score reached the goal, TLRPanelFail
// ("LR_PanelFail", "scripts/log_ride/lr_panel_fail.lua") when it did not. Each shows the
// level's text and its lamps; closing it ("LR_HideWinPanel", "LR_HideFailPanel") flies it out,
// and at the end the game runs again and the game loop moves on to the next level
// ("LR_NextLevel()") or plays this one again ("LR_ResetLevel(true)").
#pragma once
#include "restaurant/screen/panel_fly.h"

class TLRPanelWin : public TLRFlyPanel {
public:
    explicit TLRPanelWin(const char* family = "LR");

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRPanelWin"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void Hide() override;

private:
    void Opened() override;
    void Entered() override;
    void Left() override;
};

class TLRPanelFail : public TLRFlyPanel {
public:
    explicit TLRPanelFail(const char* family = "LR");

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRPanelFail"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    // Starts the fly-in: the try-again button waits for its end.
    void Show();
    void Hide() override;

private:
    void Opened() override;
    void Entered() override;
    void Left() override;

    CV50::TWindow* mTryAgain = nullptr;
};

CV50::TWindow* TLRPanelWinDynamicCreate();
CV50::TWindow* TLRPanelFailDynamicCreate();
