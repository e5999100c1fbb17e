// TFHMgTutorialPanel ("MgPanelTutorial"): the window that shows a mini-game tutorial's hint:
// the hint picture "tut_hint", its text "tut_tutorial_text" and the skip button
// "tut_button_skip_step" (children its script provides), with a pointing arrow drawn over them.
// The tutorial tells it what to show.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "framework/game_tags.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
}

class TFHMgTutorialPanel : public CV50::TWindow {
public:
    TFHMgTutorialPanel();
    ~TFHMgTutorialPanel() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHMgTutorialPanel"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void PostDraw() override;

    void SetupHint(const CV50::TPoint& position, const CV50::str& text, bool skipAllowed);
    void ShowArrow(const CV50::TPoint& position, eDirection direction);
    void HideArrow() { mArrowShown = false; }
    void Show();
    void Hide();

    bool IsHintVisible() const { return mVisible; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetArrow() const { return mArrowSprite; }

private:
    std::shared_ptr<CV50::TAnimatedSprite> mArrowSprite;
    CV50::TWindow* mHint = nullptr;
    CV50::TWindow* mHintText = nullptr;
    CV50::TWindow* mSkipStepButton = nullptr;
    bool mSkipAllowed = false;
    bool mArrowShown = false;
    bool mVisible = false;
};

CV50::TWindow* TFHMgTutorialPanelDynamicCreate();
