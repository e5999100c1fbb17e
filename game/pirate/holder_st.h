// TPSHolderSt: the food warmer, a shelf on which the heroine parks one item (typically a finished
// dish) to free her hands and takes it back later. It shows the parked item, counts each use for
// the level's statistics and tells the apprentice which ordered components are already parked.
// Clicks land on the table that carries it, not on the warmer's picture.
#pragma once
#include "pirate/game_object.h"
#include "pirate/item.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TPSHolderSt : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipHolders.mFile;
    static constexpr const char* kInteriorFile = levelSources::kShipInterior.mFile;

    // Holder 1 or 2 ("food_holder_st_<n>" on the table "food_holder_table0<n>"); null, with an
    // "ERROR: " line naming the file and the element, when either is missing.
    static std::unique_ptr<TPSHolderSt> Create(int number);
    TPSHolderSt(const TiXmlElement* holder, const TiXmlElement* table);
    ~TPSHolderSt() override;

    int GetObjectID() const override { return kPSHolder; }
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Parks the record (an empty one frees the holder).
    bool SetItem(sPSItemInfo item) override;
    // A free holder takes the first hand holding something other than a dirty dish or a bare
    // sauce; false when occupied or when no hand qualifies.
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    bool IsAIReady() override { return true; }
    // Whether a free holder parks an item of that code: anything but nothing, a dirty dish or a
    // bare sauce.
    static bool Takes(int code) { return code > PSCode::kDirtyPlate && code % PSCode::kSauce1 != 0; }
    // Removes one of each component of the parked item from the apprentice's wanted codes.
    void FilterApprenticeList(std::list<int>& wanted) override;

    TPSItem& GetDisplay() const { return *mDisplay; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    std::unique_ptr<TPSItem> mDisplay;
    sBounds mBounds;
    std::shared_ptr<CV50::TSprite> mSprite;
    int mSpriteLayerOffset = 0;
    CV50::TVec2 mSpriteOffset;
    CV50::TVec2 mTablePosition;
};
