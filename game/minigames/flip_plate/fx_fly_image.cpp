// TFHFpFxFlyImage: the control point lies a third of the distance aside from the path's middle,
// on the side that keeps the arc above a path to the right.
#include "minigames/flip_plate/fx_fly_image.h"

#include "framework/fx_support.h"

namespace {
constexpr int kFlyImageLayer = 250;
constexpr float kFlySpeed = 800.0f;
constexpr float kFlySpin = 10.0f;
constexpr float kFlyTrailFade = 10.0f;
} // namespace

TFHFpFxFlyImage::TFHFpFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                 float startScale, float endScale, float delay)
    : mFlight({texture, kFlyImageLayer, startScale, endScale, kFlySpin, trailInterval, kFlyTrailFade}, from,
              TFHMgFlight::AsidePoint(from, to, to.x < from.x), to, kFlySpeed, delay),
      mStars("fx/mg_star_1.lua", "fx/mg_star_2.lua", kStarsLayer, from)
{
    TStorage<TFHFpFxFlyImage>::Add(this);
}

void TFHFpFxFlyImage::Update()
{
    if (mFlight.Advance(fx::GameTick()))
        TStorage<TFHFpFxFlyImage>::RequestRemove(this);
    mStars.Follow(mFlight.GetPosition());
}
