// TFHFpPanelStatus ("FpPanelStatus"): flip the plate's status panel, the child "fppanelstatus"
// of the loop. It slides in from the right, shows the wanted plate and the completed-sets
// counter (which changes once the last flying plate has arrived), and tells the level where
// its time bar goes and where completed plates fly. Its tutorial hook: when the counter has
// shown its first value, step "collect_complete" may start.
#pragma once
#include "core/vec.h"
#include "minigames/status_panel.h"
#include "ui/window.h"

#include <memory>

class TFHMgScore;
namespace CV50 {
class TSprite;
}

class TFHFpPanelStatus : public CV50::TWindow, public IMgStatusPanel {
public:
    TFHFpPanelStatus();
    ~TFHFpPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;

    void Show() override;
    void Hide() override;
    void Reset() override;
    void RegisterSprites() override;

    void SetNeedType(int type);
    void UpdateProgress();
    void OnScoreShown();
    void Showing(float dt);
    void Hiding(float dt);

    TFHMgScore* GetScore() const { return mScore.get(); }
    const CV50::TVec2& GetPos() const { return mPos; }

private:
    void Place();

    bool mShowing = false;
    bool mHiding = false;
    CV50::TVec2 mStartPos, mEndPos, mPos;
    float mMoveSpeed = 0.0f;
    std::shared_ptr<CV50::TSprite> mRewardSprite;
    std::shared_ptr<CV50::TSprite> mRewardShadowSprite;
    std::unique_ptr<TFHMgScore> mScore;
};

CV50::TWindow* TFHFpPanelStatusDynamicCreate();
