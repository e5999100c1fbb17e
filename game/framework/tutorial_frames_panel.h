// TTutorialFramesPanel: the window that shows a frame tutorial (framework/tutorial_frames.h) —
// the pirate ship's ("PS_PanelTutorial") and the upgrade shop's ("SHPanelTutorial") are its two
// kinds, differing in their children's and Lua functions' names. It runs the current tutorial
// once a frame and shows each new frame: the hint box (a child moved to the frame's place and
// sized to its text, framework/tutorial_hint_box.h) with its text, the skip-frame button when the
// frame allows it, and up to two arrows drawn over the children, turned about their tip (5, 32)
// to the frame's directions. It waits off screen until the tutorial reaches its first shown
// frame and goes back when the tutorial ends or the player skips it; a second tutorial chained
// to the first starts when the first ends. Two Lua globals skip the frame and the whole
// tutorial. Main thread only.
#pragma once
#include "core/str.h"
#include "framework/tutorial_frames.h"
#include "framework/tutorial_hint_box.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>
#include <string>

namespace CV50 {
class TAnimatedSprite;
class TText;
} // namespace CV50

class TTutorialFramesPanel : public CV50::TWindow, public CV50::TLuaBindable {
public:
    // What the kind calls its Lua globals and the children its script provides.
    struct sNames {
        const char* mSkipTutorial;
        const char* mSkipFrame;
        const char* mText;
        const char* mSkipFrameButton;
        const char* mHint;
    };

    ~TTutorialFramesPanel() override;

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // The tutorial runs from its frame 0 (OnStart now); null stops showing any.
    void Start(TTutorial* tutorial);
    // The tutorial that starts when the current one ends or is skipped.
    void Chain(TTutorial* tutorial) { mSecond = tutorial; }
    void Show();
    // Ends the current tutorial (OnEnd) and starts the chained one; nothing while not shown.
    void Hide();
    // The whole tutorial (the player's skip): hidden, the player data told.
    void Skip();
    // The current frame (the player's skip): nothing without a tutorial.
    void SkipFrame();

    bool IsShown() const { return mShown; }
    bool IsSkipped() const { return mSkipped; }
    TTutorial* GetTutorial() const { return mTutorial; }
    TTutorial* GetSecond() const { return mSecond; }
    CV50::TAnimatedSprite* GetArrow(int index) const { return index == 0 ? mArrow1.get() : mArrow2.get(); }
    const CV50::TPoint& GetHintPosition() const { return mHintPosition; }
    // The box of the hint (a test fits it to a text of its own).
    TTutorialHintBox& GetHintBox() { return mHintBox; }
    // The rotation of a direction, in radians.
    static float DirectionAngle(int direction);

protected:
    // The skip-frame button is shown or hidden (visibility), or enabled or disabled.
    TTutorialFramesPanel(const sNames& names, int arrowTimer, bool skipButtonHides);

    // The player skipped the tutorial: the level-exit record hears of it.
    virtual void TutorialSkipped() = 0;

private:
    // Ends the current tutorial (OnEnd), shown or not, and starts the chained one.
    void Finish();
    void ShowArrow(CV50::TAnimatedSprite& arrow, float& angle, CV50::TVec2 const& end, int direction);
    void HideArrows();

    sNames mNames;
    int mArrowTimer;
    bool mSkipButtonHides;
    std::shared_ptr<CV50::TAnimatedSprite> mArrow1, mArrow2;
    TTutorial* mTutorial = nullptr;
    TTutorial* mSecond = nullptr;
    CV50::TPoint mHintPosition;
    CV50::TText* mText = nullptr;
    CV50::TWindow* mSkipFrameButton = nullptr;
    TTutorialHintBox mHintBox;
    bool mShown = false;
    bool mSkipped = false;
    bool mEnded = false; // the tutorial ended with none chained: nothing runs until the next Start
    float mArrow1Angle = 0, mArrow2Angle = 0;
};
