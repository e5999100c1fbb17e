// TPSTrashSt: the pirate ship's trash bin. The heroine throws her waste into it (dirty glasses
// and plates, burnt food), or everything she carries when she holds no waste; lost food costs
// the level score's food-loss penalty, one per hand, dirty dishes nothing. A drop of water falls
// beside it all the time.
#pragma once
#include "pirate/game_object.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
}

class TPSTrashSt : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipTrash.mFile;

    // Null, with an "ERROR: " line naming the file and "trashbin", when the element is missing.
    static std::unique_ptr<TPSTrashSt> Create();
    explicit TPSTrashSt(const TiXmlElement* element);
    ~TPSTrashSt() override;

    int GetObjectID() const override { return kPSTrash; }
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetPosition(const CV50::TVec2& position) override;
    // The drop keeps its own layer.
    void SetLayer(int layer) override;
    void SetTint(CV50::TColor color) override;
    // Steps the bin's lid by one frame (the item passed is not used).
    bool SetItem(sPSItemInfo item) override;
    // Empties the waste hands, or both hands when neither holds waste; false when both were
    // empty. Unless only checking: the throw's sound, the lid, and the penalty.
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;

    const std::shared_ptr<CV50::TAnimatedSprite>& GetBinSprite() const { return mBin; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetDropSprite() const { return mDrop; }

private:
    std::shared_ptr<CV50::TAnimatedSprite> mBin;
    std::shared_ptr<CV50::TAnimatedSprite> mDrop;
    sBounds mBounds;
};
