// TLRHolder: a shelf where the heroine parks one dish to free her hands and takes it back
// later. The level builds up to two ("o_food_holder_1", "o_food_holder_2") by the holder
// upgrade. Its hit polygon is relative to the screen point "hit_pos", not to its position.
// Main thread only.
#pragma once
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/object.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TLRHolder : public TLRObject {
public:
    TLRHolder();
    ~TLRHolder() override;

    bool IsEmpty() const { return mDish.GetOrder().empty(); }
    // Parks a copy of the dish, only on an empty shelf.
    void PutItem(const TLRDish& dish);
    // Hands over the parked dish and shows an empty plate; an empty shelf leaves out as it was.
    void GetItem(TLRDish& out);
    const TLRDish* GetDish() const { return &mDish; }

    eObjectID GetObjectID() const override { return kObjectFoodHolder; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectFoodHolder; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    const TLRDishVisual& GetVisual() const { return mVisual; }

private:
    CV50::str mName;
    TLRDish mDish;
    TLRDishVisual mVisual;
    int mDishLayer = 0;
    CV50::TVec2 mDishPos;
    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::TVec2 mSpritePos;
    int mSpriteLayer = 0;
    CV50::TVec2 mHitPos;
};
