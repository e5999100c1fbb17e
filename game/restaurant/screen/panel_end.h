// The panels that end a level of worlds 2 to 6: TLRPanelWin ("LR_PanelWin",
// "scripts/log_ride/lr_panel_win.lua") when the score reached the goal, TLRPanelFail
// ("LR_PanelFail", "scripts/log_ride/lr_panel_fail.lua") when it did not. Each shows the
// level's text and its lamps; closing it ("LR_HideWinPanel", "LR_HideFailPanel") flies it out,
// and at the end the game runs again and the game loop moves on to the next level
// ("LR_NextLevel()") or plays this one again ("LR_ResetLevel(true)"). The fail panel also
// offers the ways out of the level: at the end of its fly-out the game loop leaves for the map
// ("LR_ToMap()") or the main menu ("LR_ToMainMenu()").
#pragma once
#include "restaurant/screen/panel_fly.h"

#include <string>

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

    // Starts the fly-in: the panel's choices wait for its end.
    void Show();
    // Starts the fly-out; the way chosen last is taken at its end (trying again unless told).
    void Hide() override;
    // "LR_HideFailPanel" with the way out: "ToMap", "ToMainMenu", or none to try again. Another
    // name is refused with an "ERROR: " line and the panel stays.
    void Leave(const CV50::str& way);

private:
    void Opened() override;
    void Entered() override;
    void Left() override;
    void ShowChoices(bool shown);

    // Try again, the map and the menu ("lr_tryagain", "lr_tomap", "lr_tomenu"), shown only
    // while the panel rests.
    CV50::TWindow* mChoices[3] = {};
    // The game loop's function called once the panel has flown out, with its arguments.
    std::string mWayOut = "ResetLevel(true)";
};

CV50::TWindow* TLRPanelWinDynamicCreate();
CV50::TWindow* TLRPanelFailDynamicCreate();
