// TPSItem: the display of one item record: a simple item alone, or a dish as a stack of its
// components' pictures on a plate, with a chili mark and a quality badge. The heroine's and the
// apprentice's hands, the food holder, the centre item places and the order clouds show their
// items with it. Its sprites are top-level sprites of the sprite holder, placed by the owner
// with SetPosition and SetLayer; offsets come from "config/pirate_ship/items.xml".
#pragma once
#include "pirate/game_object.h"

#include <map>
#include <memory>

class cFxQuality;
namespace CV50 {
class TSprite;
class TTexture;
} // namespace CV50

class TPSItem : public TPSGameObject {
public:
    static constexpr int kSprites = 5;
    // Component sprites: 0 the plate or a simple item, 1 the thousands, 2 the ten-thousands,
    // 3 the sauce, 4 the centre item (or the dessert or snack on a plate).
    enum { kPlateSprite = 0, kThousandsSprite = 1, kTenThousandsSprite = 2, kSauceSprite = 3, kCentreSprite = 4 };

    TPSItem();
    ~TPSItem() override;

    int GetObjectID() const override { return kPSItem; }
    void Init() override;
    // Draws the item; false (nothing changed) when refused: a simple item or a plate is shown
    // and anything but the empty item comes, or a code of 100 or less comes over a dish.
    bool SetItem(sPSItemInfo item) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetLayer(int layer) override;
    // Scales the pictures (not the quality badge).
    void SetScale(float scale) override;
    void SetTint(CV50::TColor color) override;
    // Whether a shown component picture is under the point.
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;

    // Hides every picture; the item stays stored.
    void ClearItems();
    // The code's picture on that sprite, shown; a code without a picture clears the display.
    void SetSimpleItem(int code, int sprite);
    void SetAlpha(float alpha);
    // false: keeps the item aside and shows nothing; true: shows the kept item again.
    void SetVisible(bool visible);
    // The badge shows for drinks and dishes without sauce 2 when the quality is not 0.
    void UpdateQuality();
    // Order clouds never show quality.
    void HideQuality();
    // Starts the badge's pulse unless it already runs.
    void StartQualityScale();

    const std::shared_ptr<CV50::TSprite>& GetSprite(int index) const { return mSprites[index]; }
    const std::shared_ptr<CV50::TSprite>& GetChiliSprite() const { return mChili; }
    const std::shared_ptr<CV50::TSprite>& GetPlateEffectSprite() const { return mPlateEffect; }
    cFxQuality* GetQualityBadge() const { return mQuality; }

private:
    std::shared_ptr<CV50::TSprite> mSprites[kSprites];
    std::shared_ptr<CV50::TSprite> mPlateEffect;
    std::shared_ptr<CV50::TSprite> mChili;
    // Owned by the effect registry, which the level empties; this display asks for its removal.
    cFxQuality* mQuality = nullptr;
    int mPlateEffectLayerOffset = 0;
    int mChiliLayerOffset = 0;
    int mQualityLayerOffset = 0;
    CV50::TVec2 mChiliOffset;
    CV50::TVec2 mQualityOffset;
    std::map<int, std::shared_ptr<CV50::TTexture>> mTextures;
    CV50::TVec2 mOffsets[kSprites];
    int mLayerOffsets[kSprites] = {};
    sPSItemInfo mSaved;
    bool mQualityShown = true;
};
