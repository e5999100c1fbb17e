// TFHHogPanelStatus ("HogPanelStatus"): the hidden objects' status panel, the child
// "hogpanelstatus" of the loop. It slides in and out, lists the names to find (TFHHogOrders;
// the level's pick event asks AllowPickObject), fills the dish picture from the left with
// every found picture that arrives, sends a finished dish flying to the reward picture, runs
// the combo timer (a dish whose pictures each came within the combo time of the one before
// earns the level's bonus time), counts completed dishes on its score counter, and shows the
// bonus dish when the level asks. Pictures and dishes arriving together all count.
// Tutorial: steps "collect_progress" and "collect_item_2" go on from the dish progress,
// "collect_complete" when the counter has shown.
#pragma once
#include "minigames/hog/orders.h"
#include "minigames/combo_panel.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TFHHogPanelStatus : public TFHMgComboPanel {
public:
    TFHHogPanelStatus();
    ~TFHHogPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHHogPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    void RegisterSprites() override;
    void Reset() override;
    void UpdateProgress() override;

    bool AllowPickObject(CV50::str label);

    const TFHHogOrders* GetOrders() const { return mOrders.get(); }
    int GetDishItems() const { return mDishItems; }
    const std::shared_ptr<CV50::TSprite>& GetProgressSprite() const { return mProgressSprite; }

protected:
    void ScoreMade() override;

private:
    void StartCombo();
    void OnScoreShown();
    void CreateBonusDish();

    int mDishItems = 0;
    std::shared_ptr<CV50::TSprite> mBackgroundSprite;
    std::shared_ptr<CV50::TSprite> mHolderSprite;
    std::shared_ptr<CV50::TSprite> mRewardSprite;
    std::shared_ptr<CV50::TSprite> mProgressBackSprite;
    std::shared_ptr<CV50::TSprite> mProgressSprite;
    std::unique_ptr<TFHHogOrders> mOrders;
    CV50::str mDishTexture;
};

CV50::TWindow* TFHHogPanelStatusDynamicCreate();
