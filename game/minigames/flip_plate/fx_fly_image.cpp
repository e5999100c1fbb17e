// TFHFpFxFlyImage: the control point lies half-way along and a third of the distance aside,
// on the side that keeps the arc above a path to the right.
#include "minigames/flip_plate/fx_fly_image.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <numbers>

namespace {
constexpr int kFlyImageLayer = 250;
constexpr float kFlyTrailFade = 10.0f;
constexpr float kFlyTrailShrink = 1.0f;
} // namespace

TFHFpFxFlyImage::TFHFpFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                 float startScale, float endScale, float delay)
    : mTextureName(texture), mPosition(from), mScale(startScale), mFrom(from), mTo(to), mStartScale(startScale),
      mEndScale(endScale), mDelay(delay), mTrailTimer(trailInterval), mTrailInterval(trailInterval)
{
    TStorage<TFHFpFxFlyImage>::Add(this);
    mSprite = CV50::TSprite::Create(kFlyImageLayer, fx::Texture(texture, false));
    SetAlpha(0.0f);
    mDirection = to - from;
    mDistance = mDirection.Length();
    if (mDistance > 0.0f)
        mDirection /= mDistance;
    constexpr float quarter = std::numbers::pi_v<float> / 2.0f;
    const CV50::TMat3 turn = CV50::TMat3::GetRotation(mDirection.x < 0.0f ? quarter : -quarter);
    const CV50::TVec2 aside(mDirection.x * turn.m[0][0] + mDirection.y * turn.m[1][0],
                            mDirection.x * turn.m[0][1] + mDirection.y * turn.m[1][1]);
    mControl = from + mDirection * (0.5f * mDistance) + aside * (mDistance / 3.0f);
    mStars1 = TFHMgFxStars::Start(CV50::str("fx/mg_star_1.lua"), kStarsLayer);
    mStars2 = TFHMgFxStars::Start(CV50::str("fx/mg_star_2.lua"), kStarsLayer);
    fx::AddSprite(mSprite);
    UpdateDrawspec();
}

TFHFpFxFlyImage::~TFHFpFxFlyImage()
{
    fx::RemoveSprite(mSprite);
    for (const auto& handle : {mStars1, mStars2})
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->Stop();
}

void TFHFpFxFlyImage::SetAlpha(float alpha)
{
    mSprite->GetDrawSpec().mAlpha = alpha;
}

void TFHFpFxFlyImage::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPosition);
    for (const auto& handle : {mStars1, mStars2})
        if (std::shared_ptr<TFHMgFxStars> stars = handle.lock())
            stars->SetPosition(mPosition);
}

void TFHFpFxFlyImage::Update()
{
    const float dt = fx::GameTick();
    if (mArrived)
        return;
    mDelay -= dt;
    if (mDelay > 0.0f)
        return;
    if (!mStarted) {
        mStarted = true;
        SetAlpha(1.0f);
    }
    mScale = mStartScale + (mEndScale - mStartScale) * (mDistance > 0.0f ? mTravelled / mDistance : 1.0f);
    mTravelled += mSpeed * dt;
    const float t = mDistance > 0.0f ? std::min(mTravelled / mDistance, 1.0f) : 1.0f;
    mPosition = TFHMgFxBonus::GetCurveValue(mFrom, mControl, mTo, t);
    if (mTravelled >= mDistance) {
        mArrived = true;
        SetAlpha(0.0f);
        TStorage<TFHFpFxFlyImage>::RequestRemove(this);
    }
    mAngle += dt * mSpin;
    mTrailTimer -= dt;
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = mTrailInterval;
        new cFxMoution(mTextureName, mPosition, mAngle, kFlyTrailFade, kFlyTrailShrink, CV50::str("effect"), 1.0f);
    }
    UpdateDrawspec();
}
