// TTutorialHintPanel: the window that shows a tutorial step's hint: the hint picture
// "<prefix>hint", its text "<prefix>tutorial_text" and the skip-step button
// "<prefix>button_skip_step" (children its script provides), with a pointing arrow drawn over
// them on one of the game's timers. The tutorial alone drives it: SetupHint and ShowArrow only
// store what the next Show makes visible, and Show sizes the hint to its text
// (framework/tutorial_hint_box.h). The restaurant's and the mini-games' tutorial panels
// are its two kinds, with their own child names and arrow clocks.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "framework/game_tags.h"
#include "framework/tutorial_hint_box.h"
#include "ui/window.h"

#include <memory>
#include <string>

namespace CV50 {
class TAnimatedSprite;
}

class TTutorialHintPanel : public CV50::TWindow {
public:
    ~TTutorialHintPanel() override;

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;

    void SetupHint(const CV50::TPoint& position, const CV50::str& text, bool skipAllowed);
    // The arrow's point (5, 32) goes on the position, the arrow turned to the direction.
    void ShowArrow(const CV50::TPoint& position, eDirection direction);
    void HideArrow() { mArrowShown = false; }
    void Show();
    void Hide();

    bool IsHintVisible() const { return mVisible; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetArrow() const { return mArrowSprite; }
    const TTutorialHintBox& GetHintBox() const { return mHintBox; }

protected:
    // The children's names start with the prefix; the arrow plays on the timer of that index.
    TTutorialHintPanel(const char* childPrefix, int arrowTimer);

private:
    std::string mChildPrefix;
    int mArrowTimer;
    std::shared_ptr<CV50::TAnimatedSprite> mArrowSprite;
    CV50::TWindow* mHint = nullptr;
    CV50::TWindow* mHintText = nullptr;
    CV50::TWindow* mSkipStepButton = nullptr;
    TTutorialHintBox mHintBox;
    bool mSkipAllowed = false;
    bool mArrowShown = false;
    bool mVisible = false;
};
