// TSHPanelTutorial ("SHPanelTutorial"): the window that shows the shop tutorial: a hint box
// with the frame's text, up to two animated arrows pointing at parts of the screen, a button
// for the next frame ("SkipSHFrame") and one that skips the whole tutorial ("SkipSHTutorial").
// The shop screen's script makes it the child "fhpaneltutorialsh"; it waits off screen until
// the shop hands it the tutorial. Main thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "shop/tutorial_shop.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TButton;
class TText;
} // namespace CV50
class TSHUpgradesList;

class TSHPanelTutorial : public CV50::TWindow, public CV50::TLuaBindable {
public:
    TSHPanelTutorial();
    ~TSHPanelTutorial() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TSHPanelTutorial"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // The named tutorial over the list, started; the first frame shows at the next update.
    // A tutorial of no frames does not start.
    void SetupShopTutorial(CV50::str const& name, TSHUpgradesList* list);
    void SetSpriteHolder() {}
    void Show();
    void Hide();
    // "SkipSHTutorial": hidden for the rest of the visit.
    void Skip();
    // "SkipSHFrame": the next frame; nothing without a tutorial.
    void SkipFrame();

    bool IsShown() const { return mShown; }
    TTutorial* GetTutorial() const { return mTutorial; }
    CV50::TAnimatedSprite* GetArrow(int index) const { return index == 0 ? mArrow1.get() : mArrow2.get(); }
    // The rotation of a direction, in radians.
    static float DirectionAngle(int direction);

private:
    void ShowArrow(CV50::TAnimatedSprite& arrow, float& angle, CV50::TVec2 const& end, int direction);
    void HideArrows();

    std::shared_ptr<CV50::TAnimatedSprite> mArrow1, mArrow2;
    TTutorial* mTutorial = nullptr;
    int mHintX = 0, mHintY = 0;
    CV50::TText* mText = nullptr;
    CV50::TButton* mSkipFrameButton = nullptr;
    TTutorialCollection mCollection;
    bool mShown = false;
    bool mSkipped = false;
    float mArrow1Angle = 0, mArrow2Angle = 0;
};

CV50::TWindow* TSHPanelTutorialDynamicCreate();
