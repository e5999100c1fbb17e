// The stacker's own effects. TFHStFxFlyImage: a product picture of a completed set flying,
// spinning, to the dish on a curve that bows to one side by its direction (left or right);
// TFHStFxFallImage: a picture knocked off the stack tumbling down under gravity until it
// leaves the screen. Both leave a fading trail, run on the game timer and are registered in
// TStorage<TFHStFxFlyImage> and TStorage<TFHStFxFallImage>.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"
#include "minigames/flight.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHStFxFlyImage {
public:
    static constexpr int kLayer = 6000;
    static constexpr float kSpeed = 800.0f;
    static constexpr float kSpin = 10.0f;

    TFHStFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval, float startScale,
                    float endScale, float delay);
    virtual ~TFHStFxFlyImage() = default;
    TFHStFxFlyImage(const TFHStFxFlyImage&) = delete;
    TFHStFxFlyImage& operator=(const TFHStFxFlyImage&) = delete;

    virtual void Update();

    const CV50::TVec2& GetPosition() const { return mFlight.GetPosition(); }
    const CV50::TVec2& GetControl() const { return mFlight.GetControl(); }

private:
    TFHMgFlight mFlight;
};

class TFHStFxFallImage {
public:
    static constexpr int kLayer = 6000;
    static inline const CV50::TVec2 kGravity{0.0f, 2000.0f};
    static constexpr float kBottom = 1000.0f;

    TFHStFxFallImage(const CV50::str& texture, CV50::TVec2 position, CV50::TVec2 velocity, float spin, float scaleRate,
                     float trailInterval);
    virtual ~TFHStFxFallImage();
    TFHStFxFallImage(const TFHStFxFallImage&) = delete;
    TFHStFxFallImage& operator=(const TFHStFxFallImage&) = delete;

    virtual void Update();

    const CV50::TVec2& GetPosition() const { return mPos; }
    const CV50::TVec2& GetVelocity() const { return mVelocity; }

private:
    void UpdateDrawspec();

    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::str mTexture;
    CV50::TVec2 mPos;
    float mScale = 1.0f;
    float mAngle = 0.0f;
    CV50::TVec2 mVelocity;
    float mScaleRate;
    float mSpin;
    float mTrailTimer;
    float mTrailPeriod;
};
