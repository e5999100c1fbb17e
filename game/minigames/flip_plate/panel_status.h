// TFHFpPanelStatus ("FpPanelStatus"): flip the plate's status panel, the child "fppanelstatus"
// of the loop. It slides in from the right, shows the wanted plate and the completed-sets
// counter (which changes once the last flying plate has arrived), and tells the level where
// its time bar goes and where completed plates fly. Its tutorial hook: when the counter has
// shown its first value, step "collect_complete" may start.
#pragma once
#include "minigames/sliding_panel.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHFpPanelStatus : public TFHMgSlidingPanel {
public:
    TFHFpPanelStatus();
    ~TFHFpPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void RegisterSprites() override;

    void SetNeedType(int type);
    void UpdateProgress() override;
    void OnScoreShown();

protected:
    void ScoreMade() override;

private:
    std::shared_ptr<CV50::TSprite> mRewardSprite;
    std::shared_ptr<CV50::TSprite> mRewardShadowSprite;
};

CV50::TWindow* TFHFpPanelStatusDynamicCreate();
