// TFHUaPanelStatus ("UaPanelStatus"): up in the air's status panel, the child "uapanelstatus"
// of the loop. It slides in and out; at fixed screen places it shows the recipe as up to three
// slots (a ticket with the icon of the product to collect, then the collected product's
// picture), the dish of the recipe, the combo timer and the completed-sets counter. It lights
// a slot for every product that arrives, starting the combo timer on each arrival but the
// last of a set; a set completed while the timer runs earns the level its time bonus. The
// products of a completed set fly to the dish, and the counter changes once they are there.
// It tells the level where its time bar goes and where each product flies. Its tutorial
// hooks: "collect_timer" goes on at a combo start, "collect_complete" when the counter has
// shown its first value.
#pragma once
#include "core/str.h"
#include "minigames/combo_panel.h"

#include <memory>
#include <vector>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TFHUaPanelStatus : public TFHMgComboPanel {
public:
    static constexpr int kSlots = 3;

    struct sProduct {
        bool mCollected = false;
        int mType = 0;
        CV50::str mTexture;
        std::shared_ptr<CV50::TSprite> mTicketSprite;
        std::shared_ptr<CV50::TSprite> mIconSprite;
        std::shared_ptr<CV50::TSprite> mProductSprite;
    };

    TFHUaPanelStatus();
    ~TFHUaPanelStatus() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHUaPanelStatus"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

    void Init(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    void RegisterSprites() override;
    void Reset() override;
    void UpdateProgress() override;

    // The recipe's size: the slots from it on are hidden.
    void SetProductCount(int count);
    void StartCombo(size_t slot);
    // A reset also starts the count of combo starts again.
    void ResetCombo() override;
    void OnScoreShown();

    const std::vector<sProduct>& GetSlots() const { return mSlots; }
    const std::shared_ptr<CV50::TSprite>& GetRewardSprite() const { return mRewardSprite; }
    int GetComboCount() const { return mComboCount; }

protected:
    void ScoreMade() override;

private:
    void LoadRecipe();
    void Arrived(int product);
    void HandSetToDish();

    int mComboCount = 0;
    std::shared_ptr<CV50::TSprite> mRewardSprite;
    std::vector<sProduct> mSlots;
    int mSlotCount = kSlots;
};

CV50::TWindow* TFHUaPanelStatusDynamicCreate();
