// TLRPlace: one of the simple granny's places, a source holding at most one finished dish,
// drawn as the dish on its plate. A dish set down is fresh for "quality_time" seconds (for the
// rest of the level with the fresh box upgrade), shown by a quality mark that pulses in its
// last five seconds; the heroine's dish keeps the quality only when she takes it while fresh.
// Main thread only.
#pragma once
#include "restaurant/dish_visual.h"
#include "restaurant/freshness.h"
#include "restaurant/source.h"

class TLRPlace : public TLRSource {
public:
    // A kind no file names, so it has no tag.
    static constexpr eObjectID kObjectPlace = eObjectID(21);

    // Its picture is needed; the granny gives it its dishes.
    TLRPlace() : TLRSource(eNeeds::kPicture) {}

    eObjectID GetObjectID() const override { return kObjectPlace; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectPlace || id == kObjectSource; }
    // The source's keys, then "quality_pos", "quality_layer" and "quality_time".
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // The dish lying on the place; none when empty.
    eProduct GetProductType() const override { return mProduct; }
    // The dish; the place is empty again.
    eProduct Take() override;

    // The granny sets a finished dish down: fresh, with its mark shown.
    void SetProduct(eProduct product);
    bool IsFresh() const { return mFreshness.IsFresh(); }
    float GetQualityLeft() const { return mFreshness.GetLeft(); }
    cFxQuality* GetQualityMark() const { return mFreshness.GetMark(); }
    const TLRDishVisual& GetDish() const { return mDish; }

private:
    TLRDishVisual mDish;
    TLRFreshness mFreshness;
};
