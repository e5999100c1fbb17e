// TPSDishDaySupplySt: the counter that offers the dish of the day: a plate with a ready dish and
// a small counter of the portions left. The stock is earned in the mini-game before the level;
// each dish taken lowers it by one, and an empty counter disappears and can no longer be clicked.
// The level highlights it while the dish is wanted.
#pragma once
#include "pirate/game_object.h"
#include "pirate/highlight.h"
#include "restaurant/level_sources.h"

#include <memory>

class TSpriteText;
namespace CV50 {
class TSprite;
}

class TPSDishDaySupplySt : public TPSGameObject {
public:
    static constexpr const char* kInteriorFile = levelSources::kShipInterior.mFile;

    // The counter of dish-of-the-day type (a dish code) "dish_day_sub_<type>" in the supply file,
    // standing on the board, at "dish_of_the_day_on" of the interior; null, with an "ERROR: " line
    // naming the file and the element, when either is missing.
    static std::unique_ptr<TPSDishDaySupplySt> Create(int type);
    TPSDishDaySupplySt(const TiXmlElement* sub, const TiXmlElement* interior);
    ~TPSDishDaySupplySt() override;

    int GetObjectID() const override { return kPSDishDay; }
    // Shows the counter with its count, or hides it (and holds no item) at 0.
    void SetItemQuantity(int quantity);
    int GetItemQuantity() const { return mQuantity; }
    // A dish was taken (the item passed is not used): one portion less, counted as a use.
    bool SetItem(sPSItemInfo item) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void HighLight(bool on) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(CV50::TColor color) override;
    // The dish leaves through GetItem and SetItem.
    bool AquireTansyItem(sPSItemInfo&, sPSItemInfo&, bool) override { return false; }
    bool IsAIReady() override { return true; }

    bool IsHighLighted() const { return mHighlight.IsOn(); }
    const std::shared_ptr<CV50::TSprite>& GetPlateSprite() const { return mPlate; }
    const std::shared_ptr<CV50::TSprite>& GetDishSprite() const { return mDish; }
    const std::shared_ptr<CV50::TSprite>& GetCountBack() const { return mBack; }
    const std::shared_ptr<TSpriteText>& GetText() const { return mText; }

private:
    int mQuantity = 0;
    std::shared_ptr<CV50::TSprite> mDish;
    std::shared_ptr<CV50::TSprite> mPlate;
    std::shared_ptr<CV50::TSprite> mBack;
    std::shared_ptr<TSpriteText> mText;
    CV50::TVec2 mTextOffset;
    int mTextLayerOffset = 0;
    CV50::TVec2 mBackOffset;
    int mBackLayerOffset = 0;
    TPSHighlight mHighlight;
    sBounds mBounds;
};
