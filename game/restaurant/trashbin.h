// TLRTrashbin: the bin the heroine empties her hands into. Dirty plates, dirty glasses and
// empty skewers go in free; a spoilt product is thrown first so that a good dish in the other
// hand stays there; anything else that is thrown costs the score's trash penalty. Each throw
// moves the bin's fill picture on a frame, and from the last frame plays "main" (emptying).
// Main thread only.
#pragma once
#include "restaurant/object.h"

#include <memory>

class TLRDish;
class TLROrder;
namespace CV50 {
class TAnimatedSprite;
}

class TLRTrashbin : public TLRObject {
public:
    TLRTrashbin();
    ~TLRTrashbin() override;

    // The order is exactly one of the items thrown before anything else (a dirty plate or
    // glass, a skewer, or one spoilt product).
    static bool FirstChanceDrop(const TLROrder& order);
    // Everything but a lone dirty plate, dirty glass or skewer costs a penalty (the empty
    // order too: the caller counts only dishes that were thrown).
    static bool IsPenalized(const TLROrder& order);
    // Throws from the two hands: the first-chance items alone when either hand holds one,
    // otherwise both hands. False, with nothing played, when both hands were empty.
    bool PutItems(TLRDish& first, TLRDish& second);

    eObjectID GetObjectID() const override { return kObjectTrashbin; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectTrashbin; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }

private:
    // One frame further, or "main" from the last one.
    void AdvanceFill();

    CV50::str mName;
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
};
