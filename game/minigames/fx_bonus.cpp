// TFHMgFxBonus: a path of length 0 arrives on its first step after the delay; the key is
// lowered once, on the frame of arrival.
#include "minigames/fx_bonus.h"

#include "core/mat.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <numbers>

namespace {
constexpr int kBonusLayer = 6000;
constexpr float kBonusTrailFade = 7.0f;
constexpr float kBonusTrailShrink = 1.0f;

CV50::TVec2 Rotated(const CV50::TVec2& v, float angle)
{
    const CV50::TMat3 r = CV50::TMat3::GetRotation(angle);
    return CV50::TVec2(v.x * r.m[0][0] + v.y * r.m[1][0], v.x * r.m[0][1] + v.y * r.m[1][1]);
}
} // namespace

TFHMgFxBonus::TFHMgFxBonus(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                           float startScale, float endScale, float delay)
    : mTexture(texture), mPos(from), mScale(startScale), mP0(from), mP2(to), mScaleStart(startScale),
      mScaleEnd(endScale), mDelay(delay), mTrailTimer(trailInterval), mTrailPeriod(trailInterval)
{
    TStorage<TFHMgFxBonus>::Add(this);
    mSprite = CV50::TSprite::Create(kBonusLayer, fx::Texture(texture, false));
    mDir = to - from;
    mLength = mDir.Length();
    if (mLength > 0.0f)
        mDir /= mLength;
    const CV50::TVec2 middle = (from + to) / 2.0f;
    constexpr float quarter = std::numbers::pi_v<float> / 2.0f;
    const CV50::TVec2 a = middle + Rotated(mDir, quarter) * (mLength / 3.0f);
    const CV50::TVec2 b = middle + Rotated(mDir, -quarter) * (mLength / 3.0f);
    mP1 = (b - kBowPoint).LengthSquared() > (a - kBowPoint).LengthSquared() ? a : b;
    SetAlpha(0.0f);
    fx::AddSprite(mSprite);
    UpdateDrawspec();
}

TFHMgFxBonus::~TFHMgFxBonus()
{
    fx::RemoveSprite(mSprite);
}

CV50::TVec2 TFHMgFxBonus::GetCurveValue(const CV50::TVec2& p0, const CV50::TVec2& p1, const CV50::TVec2& p2, float t)
{
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

void TFHMgFxBonus::SetAlpha(float alpha)
{
    mSprite->GetDrawSpec().mAlpha = alpha;
}

void TFHMgFxBonus::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPos);
}

void TFHMgFxBonus::Update()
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
    const float progress = mLength > 0.0f ? mTravelled / mLength : 1.0f;
    mScale = mScaleStart + (mScaleEnd - mScaleStart) * progress;
    mTravelled += kSpeed * dt;
    const float t = mLength > 0.0f ? std::min(mTravelled / mLength, 1.0f) : 1.0f;
    const CV50::TVec2 p = GetCurveValue(mP0, mP1, mP2, t);
    if (mTravelled >= mLength) {
        mArrived = true;
        SetAlpha(0.0f);
        TStorage<TFHMgFxBonus>::RequestRemove(this);
        if (cDataContainer* blackboard = cDataContainer::GetInstance())
            blackboard->SetFloat(mKey, blackboard->GetFloat(mKey, 0.0f) - mValue);
    }
    mAngle += dt * mSpin;
    mPos = p;
    mTrailTimer -= dt;
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = mTrailPeriod;
        new cFxMoution(mTexture, mPos, mAngle, kBonusTrailFade, kBonusTrailShrink, CV50::str("effect"), 1.0f);
    }
    UpdateDrawspec();
}
