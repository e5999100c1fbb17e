// The stacker's fly and fall images; their trails are short-lived pictures (cFxMoution).
#include "minigames/stacker/effects.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "minigames/fx_bonus.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr float kTrailFade = 10.0f;
constexpr float kTrailShrink = 1.0f;

CV50::TVec2 Rotated(const CV50::TVec2& v, float angle)
{
    const CV50::TMat3 r = CV50::TMat3::GetRotation(angle);
    return CV50::TVec2(v.x * r.m[0][0] + v.y * r.m[1][0], v.x * r.m[0][1] + v.y * r.m[1][1]);
}

void Trail(const CV50::str& texture, const CV50::TVec2& position, float angle)
{
    new cFxMoution(texture, position, angle, kTrailFade, kTrailShrink, CV50::str("effect"), 1.0f);
}
} // namespace

TFHStFxFlyImage::TFHStFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                 float startScale, float endScale, float delay)
    : mTexture(texture), mPos(from), mScale(startScale), mP0(from), mP2(to), mScaleStart(startScale),
      mScaleEnd(endScale), mDelay(delay), mTrailTimer(trailInterval), mTrailPeriod(trailInterval)
{
    TStorage<TFHStFxFlyImage>::Add(this);
    mSprite = CV50::TSprite::Create(kLayer, fx::Texture(texture, false));
    mDir = to - from;
    mLength = mDir.Length();
    if (mLength > 0.0f)
        mDir /= mLength;
    // The bow's side follows only whether the flight goes left or right.
    constexpr float quarter = std::numbers::pi_v<float> / 2.0f;
    const CV50::TVec2 side = Rotated(mDir, mDir.x < 0.0f ? quarter : -quarter);
    mP1 = from + mDir * (mLength / 2.0f) + side * (mLength / 3.0f);
    mSprite->GetDrawSpec().mAlpha = 0.0f;
    fx::AddSprite(mSprite);
    UpdateDrawspec();
}

TFHStFxFlyImage::~TFHStFxFlyImage()
{
    fx::RemoveSprite(mSprite);
}

void TFHStFxFlyImage::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPos);
}

void TFHStFxFlyImage::Update()
{
    const float dt = fx::GameTick();
    if (mArrived)
        return;
    mDelay -= dt;
    if (mDelay > 0.0f)
        return;
    if (!mStarted) {
        mStarted = true;
        mSprite->GetDrawSpec().mAlpha = 1.0f;
    }
    const float progress = mLength > 0.0f ? mTravelled / mLength : 1.0f;
    mScale = mScaleStart + (mScaleEnd - mScaleStart) * progress;
    mTravelled += kSpeed * dt;
    const float t = mLength > 0.0f ? std::min(mTravelled / mLength, 1.0f) : 1.0f;
    mPos = TFHMgFxBonus::GetCurveValue(mP0, mP1, mP2, t);
    if (mTravelled >= mLength) {
        mArrived = true;
        mSprite->GetDrawSpec().mAlpha = 0.0f;
        TStorage<TFHStFxFlyImage>::RequestRemove(this);
    }
    mAngle += dt * kSpin;
    mTrailTimer -= dt;
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = mTrailPeriod;
        Trail(mTexture, mPos, mAngle);
    }
    UpdateDrawspec();
}

TFHStFxFallImage::TFHStFxFallImage(const CV50::str& texture, CV50::TVec2 position, CV50::TVec2 velocity, float spin,
                                   float scaleRate, float trailInterval)
    : mTexture(texture), mPos(position), mVelocity(velocity), mScaleRate(scaleRate), mSpin(spin),
      mTrailTimer(trailInterval), mTrailPeriod(trailInterval)
{
    TStorage<TFHStFxFallImage>::Add(this);
    mSprite = CV50::TSprite::Create(kLayer, fx::Texture(texture, false));
    fx::AddSprite(mSprite);
    UpdateDrawspec();
}

TFHStFxFallImage::~TFHStFxFallImage()
{
    fx::RemoveSprite(mSprite);
}

void TFHStFxFallImage::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPos);
}

void TFHStFxFallImage::Update()
{
    const float dt = fx::GameTick();
    mPos += mVelocity * dt;
    mVelocity += kGravity * dt;
    mScale += dt * mScaleRate;
    mAngle += dt * mSpin;
    UpdateDrawspec();
    if (mPos.y >= kBottom)
        TStorage<TFHStFxFallImage>::RequestRemove(this);
    mTrailTimer -= dt;
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = mTrailPeriod;
        Trail(mTexture, mPos, mAngle);
    }
}
