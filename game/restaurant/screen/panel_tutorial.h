// TLRTutorialPanel ("LR_PanelTutorial", the game-loop window's child "lr_paneltutorial"): the hint
// of the running tutorial step: the hint window "lr_hint" with its text "lr_tutorial_text", the
// skip-step button "lr_button_skip_step" (children its script declares) and an animated arrow
// drawn over them, pointing at something in the restaurant. The tutorial manager alone drives it:
// SetupHint and ShowArrow only store what the next Show makes visible.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "framework/game_tags.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
}

class TLRTutorialPanel : public CV50::TWindow {
public:
    TLRTutorialPanel();
    ~TLRTutorialPanel() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRTutorialPanel"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void PostDraw() override;

    void SetupHint(const CV50::TPoint& position, const CV50::str& text, bool skip);
    // The arrow's point (5, 32) goes on the position, the arrow turned to the direction.
    void ShowArrow(const CV50::TPoint& position, eDirection direction);
    void HideArrow() { mArrowWanted = false; }
    void Show();
    void Hide();

    CV50::TAnimatedSprite* GetArrow() const { return mArrow.get(); }

private:
    std::shared_ptr<CV50::TAnimatedSprite> mArrow;
    CV50::TWindow* mHint = nullptr;
    CV50::TWindow* mText = nullptr;
    CV50::TWindow* mSkipStep = nullptr;
    bool mSkipWanted = false;
    bool mArrowWanted = false;
};

CV50::TWindow* TLRTutorialPanelDynamicCreate();
