// TFHFpFxFlyImage: the control point lies a third of the distance aside from the path's middle,
// on the side that keeps the arc above a path to the right.
#include "minigames/flip_plate/fx_fly_image.h"

#include "framework/fx_support.h"
#include "minigames/fx_stars.h"

namespace {
constexpr int kFlyImageLayer = 250;
constexpr float kFlySpeed = 800.0f;
constexpr float kFlySpin = 10.0f;
constexpr float kFlyTrailFade = 10.0f;
} // namespace

TFHFpFxFlyImage::TFHFpFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                 float startScale, float endScale, float delay)
    : mFlight({texture, kFlyImageLayer, startScale, endScale, kFlySpin, trailInterval, kFlyTrailFade}, from,
              TFHMgFlight::AsidePoint(from, to, to.x < from.x), to, kFlySpeed, delay)
{
    TStorage<TFHFpFxFlyImage>::Add(this);
    mStars1 = TFHMgFxStars::Start(CV50::str("fx/mg_star_1.lua"), kStarsLayer);
    mStars2 = TFHMgFxStars::Start(CV50::str("fx/mg_star_2.lua"), kStarsLayer);
    for (const auto& handle : {mStars1, mStars2})
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->SetPosition(from);
}

TFHFpFxFlyImage::~TFHFpFxFlyImage()
{
    for (const auto& handle : {mStars1, mStars2})
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->Stop();
}

void TFHFpFxFlyImage::Update()
{
    if (mFlight.Advance(fx::GameTick()))
        TStorage<TFHFpFxFlyImage>::RequestRemove(this);
    // The sparkles follow the picture.
    for (const auto& handle : {mStars1, mStars2})
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->SetPosition(mFlight.GetPosition());
}
