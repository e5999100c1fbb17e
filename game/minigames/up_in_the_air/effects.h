// Up in the air's flying pictures.
// TFHUaFxCollectImage: a collected product flying from its object to its slot on the status
// panel on a curve that bows below the straight line, spinning, with its shadow. When it goes
// it tells the panel that the product has arrived: it appends the product number to the
// blackboard text "ua_mg_collected_products", so that pictures arriving in the same frame
// all count. Registered in TStorage<TFHUaFxCollectImage>; runs on the game timer.
// TFHUaFxFlyImage: a product of a completed set flying from its slot to the dish picture,
// with its trail and two sparkle effects: the same flight as flip the plate's finished
// plates, in that registry.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"
#include "minigames/flight.h"
#include "minigames/flip_plate/fx_fly_image.h"

#include <memory>
#include <vector>

namespace CV50 {
class TSprite;
}

class TFHUaFxCollectImage {
public:
    static constexpr float kSpeed = 1200.0f;
    static constexpr float kSpin = 10.0f;
    static constexpr const char* kArrivalsKey = "ua_mg_collected_products";

    TFHUaFxCollectImage(int type, const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float startScale,
                        float endScale, float delay);
    virtual ~TFHUaFxCollectImage();
    TFHUaFxCollectImage(const TFHUaFxCollectImage&) = delete;
    TFHUaFxCollectImage& operator=(const TFHUaFxCollectImage&) = delete;

    virtual void Update();

    int GetType() const { return mType; }
    const CV50::TVec2& GetPosition() const { return mFlight.GetPosition(); }
    const CV50::TVec2& GetControl() const { return mFlight.GetControl(); }
    const std::shared_ptr<CV50::TSprite>& GetShadow() const { return mShadow; }

    // The products that have arrived since the last call, in arrival order; the list is
    // emptied.
    static std::vector<int> TakeArrivals();

private:
    void PlaceShadow();

    int mType;
    TFHMgFlight mFlight;
    std::shared_ptr<CV50::TSprite> mShadow;
};

using TFHUaFxFlyImage = TFHFpFxFlyImage;
