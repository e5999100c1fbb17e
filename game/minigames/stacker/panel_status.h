// TFHStackerPanelStatus ("StackerPanelStatus"): the stacker's status panel, the child
// "stackerpanelstatus" of the loop. It slides in and out, shows a background, a dish holder
// and the level's dish (at fixed screen places), tells the level where its time bar goes and
// where completed products fly, and counts the completed sets once every flying product has
// reached the dish. Its tutorial hooks: steps "collect_dish_1" and "collect_dish_2" go on
// when the counter has shown and changed.
#pragma once
#include "minigames/sliding_panel.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHStackerPanelStatus : public TFHMgSlidingPanel {
public:
    TFHStackerPanelStatus();
    ~TFHStackerPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStackerPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    void RegisterSprites() override;
    void UpdateProgress() override;
    void OnScoreShown();
    void OnScoreChanged();

    const std::shared_ptr<CV50::TSprite>& GetDish() const { return mDish; }

protected:
    void ScoreMade() override;

private:
    std::shared_ptr<CV50::TSprite> mBackground;
    std::shared_ptr<CV50::TSprite> mHolderSprite;
    std::shared_ptr<CV50::TSprite> mDish;
};

CV50::TWindow* TFHStackerPanelStatusDynamicCreate();
