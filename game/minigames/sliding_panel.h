// TFHMgSlidingPanel: what the games' status panels share: a window that slides in from its
// start position to its end position (only x moves; y jumps at the end) and back out, on the
// interface timer so the game pause does not stop it, and that owns the completed-sets
// counter built from its style. A game's panel adds its pictures and its UpdateProgress.
#pragma once
#include "core/vec.h"
#include "minigames/status_panel.h"
#include "ui/window.h"

#include <memory>

class TFHMgScore;

class TFHMgSlidingPanel : public CV50::TWindow, public IMgStatusPanel {
public:
    ~TFHMgSlidingPanel() override;

    void Init(CV50::TWindowStyle& style) override;
    void Settle(int count) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;

    void Show() override;
    void Hide() override;
    void Reset() override;

    void Showing(float dt);
    void Hiding(float dt);
    // Passes the completed sets to the counter when the game says so.
    virtual void UpdateProgress() = 0;

    TFHMgScore* GetScore() const { return mScore.get(); }
    const CV50::TVec2& GetPos() const { return mPos; }

protected:
    TFHMgSlidingPanel();
    // The counter has been made; the game subscribes to its events.
    virtual void ScoreMade() {}

    std::unique_ptr<TFHMgScore> mScore;

private:
    void Place();

    bool mShowing = false;
    bool mHiding = false;
    CV50::TVec2 mStartPos, mEndPos, mPos;
    float mMoveSpeed = 0.0f;
};
