// TLRPanelStatus ("LR_PanelStatus"): the bar at the foot of a running level of worlds 2 to 6,
// a child "lr_panelstatus" of the game-loop window. It shows the level number, the score, the
// score still to reach (the goal, then the expert score), a progress bar whose expert part
// fills over the goal part, lamps that flash as the score rises, a dial that fills as the
// level's time runs out and the "open" or "closed" sign. It slides up when a level starts and
// down when the player leaves or restarts it, on the interface's timer 3, which the game pause
// does not stop. Main thread only.
#pragma once
#include "core/vec.h"
#include "ui/window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace CV50 {
class TAnimatedSprite;
class TImage;
class TSprite;
class TText;
} // namespace CV50

class TLRPanelStatus : public CV50::TWindow {
public:
    // The family ("LR", "PS") names the children: "lr_pause", "lr_level" ...
    explicit TLRPanelStatus(const char* family = "LR");
    ~TLRPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // Starts the slide-in from the hidden position and writes the level caption.
    void Show();
    // Starts the slide-out from wherever the panel is.
    void Hide();
    // One step of dt seconds of a slide; true once it has arrived.
    bool Showing(float dt);
    bool Hiding(float dt);
    // The bars from the score; a rise flashes the lamps for the highest boundary it crossed.
    void UpdateProgress();

    CV50::TAnimatedSprite* GetDial() const { return mDial.get(); }
    CV50::TAnimatedSprite* GetLamps() const { return mLamps.get(); }
    // The drawn widths of the two bars, in texture pixels.
    int GetScoreBarWidth() const;
    int GetExpertBarWidth() const;
    int GetBarWidth() const { return int(mBarWidth); }

private:
    void SetCaption();
    void UpdateTexts();

    bool mShowing = false;
    bool mHiding = false;
    CV50::TVec2 mStart;
    CV50::TVec2 mEnd;
    CV50::TVec2 mCurrent;
    float mMoveSpeed = 0.0f;
    uint32_t mBarWidth = 0;
    uint32_t mBarHeight = 0;
    std::shared_ptr<CV50::TAnimatedSprite> mDial;
    std::shared_ptr<CV50::TAnimatedSprite> mLamps;
    std::shared_ptr<CV50::TSprite> mScoreBar;
    std::shared_ptr<CV50::TSprite> mExpertBar;
    std::shared_ptr<CV50::TSprite> mBarBack;
    uint32_t mLastScore = 0;
    std::string mChildPrefix;
    // The children the script declares.
    CV50::TWindow* mPause = nullptr;
    CV50::TImage* mPauseShade = nullptr;
    CV50::TText* mLevel = nullptr;
    CV50::TText* mLevelShade = nullptr;
    CV50::TText* mScore = nullptr;
    CV50::TText* mGoalExpert = nullptr;
    CV50::TWindow* mOpen = nullptr;
    CV50::TWindow* mClosed = nullptr;
};

CV50::TWindow* TLRPanelStatusDynamicCreate();
