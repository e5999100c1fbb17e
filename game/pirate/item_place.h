// TPSItemPlace: a spot on the centre counter where the cook puts each finished centre item and
// from which the heroine picks it up. An item lying here shows on a plate with a heart while it
// is fresh and loses the heart after "quality_decrease_time" (the fresh box beside the place:
// "upg_quality_decrease_time" at level 1, never at 2 and above). A level has place 101 alone, or
// 201 and 202; each reads its element of "config/pirate_ship/o_main_center.xml".
#pragma once
#include "pirate/game_object.h"
#include "pirate/item.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TPSItemPlace : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipCentre.mFile;
    static constexpr const char* kRoot = levelSources::kShipCentre.mRoot;

    // Null, with an "ERROR: " line naming the file and the element, when the file, its "cook",
    // "bbox_item_place" or the place's element ("item_place<id>") is missing.
    static std::unique_ptr<TPSItemPlace> Create(int layoutId);
    TPSItemPlace(int layoutId, const TiXmlElement* root);
    ~TPSItemPlace() override;

    int GetObjectID() const override { return kPSItemPlace; }
    // Counts the heart down while an item lies here (unless the fresh box keeps it for good).
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(CV50::TColor color) override;
    // Lays the item down fresh (quality 1, 0 while hearts are denied); code 0 empties the place.
    bool SetItem(sPSItemInfo item) override;
    // The item without its plate (100000 or 200000), code 0 when empty.
    sPSItemInfo GetItem() override;

    // The fresh box level: above 0 the box shows and the heart lasts the fresh box time; above 1
    // it never goes.
    void Upgrade(unsigned level);
    void SetDenyHeart(bool deny) { mDenyHeart = deny; }

    int GetLayoutId() const { return mLayoutId; }
    float GetDecayPeriod() const { return mDecayPeriod; }
    TPSItem& GetDisplay() const { return *mDisplay; }
    const std::shared_ptr<CV50::TSprite>& GetFreshBox() const { return mFreshBox; }

private:
    std::unique_ptr<TPSItem> mDisplay;
    std::shared_ptr<CV50::TSprite> mFreshBox;
    int mLayoutId;
    sBounds mBounds;
    float mDecayPeriod = 0;
    float mBaseDecay = 0;
    float mFreshBoxDecay = 0;
    float mDecayTimer = 0;
    CV50::TVec2 mFreshBoxOffset;
    unsigned mFreshBoxLevel = 0;
    bool mDenyHeart = false;
};
