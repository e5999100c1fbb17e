// TSHPanelTutorial ("SHPanelTutorial"): the window that shows the shop tutorial, a frame-tutorial
// panel (framework/tutorial_frames_panel.h) with the hint box "hintsh", its text "tutorialtext",
// the next-frame button "skip_frame" (enabled when the frame allows it) and the Lua functions
// "SkipSHFrame" and "SkipSHTutorial". The shop screen's script makes it the child
// "fhpaneltutorialsh"; it waits off screen until the shop hands it the tutorial. Main thread
// only.
#pragma once
#include "framework/tutorial_frames_panel.h"
#include "shop/tutorial_shop.h"

class TSHUpgradesList;

class TSHPanelTutorial : public TTutorialFramesPanel {
public:
    TSHPanelTutorial();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TSHPanelTutorial"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    // The named tutorial over the list, started; the first frame shows at the next update.
    // A tutorial of no frames does not start.
    void SetupShopTutorial(CV50::str const& name, TSHUpgradesList* list);
    void SetSpriteHolder() {}

private:
    void TutorialSkipped() override;

    TTutorialCollection mCollection;
};

CV50::TWindow* TSHPanelTutorialDynamicCreate();
