// TFHMgFlight: the scale follows the share of the path flown before the step; the position the
// share after it.
#include "minigames/flight.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr float kTrailShrink = 1.0f;
} // namespace

// mDistance is the straight line between the ends, not the length of the curve, and the speed is
// measured against it: 400 units at a speed of 800 take half a second however far the control
// point lies aside.
TFHMgFlight::TFHMgFlight(const sLook& look, CV50::TVec2 from, CV50::TVec2 control, CV50::TVec2 to, float speed,
                         float delay)
    : mLook(look), mFrom(from), mControl(control), mTo(to), mPosition(from), mSpeed(speed),
      mDistance((to - from).Length()), mScale(look.startScale), mDelay(delay), mTrailTimer(look.trailInterval)
{
    mSprite = CV50::TSprite::Create(look.layer, fx::Texture(look.texture, false));
    SetAlpha(0.0f);
    fx::AddSprite(mSprite);
    UpdateDrawspec();
}

TFHMgFlight::~TFHMgFlight()
{
    fx::RemoveSprite(mSprite);
}

CV50::TVec2 TFHMgFlight::CurvePoint(const CV50::TVec2& p0, const CV50::TVec2& p1, const CV50::TVec2& p2, float t)
{
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

CV50::TVec2 TFHMgFlight::AsidePoint(const CV50::TVec2& from, const CV50::TVec2& to, bool left)
{
    CV50::TVec2 direction = to - from;
    const float distance = direction.Length();
    // Equal ends leave the direction at zero, and the result is then the common point itself. For
    // a path from (0, 0) to (300, 0) the point lies 100 units to one side of (150, 0).
    if (distance > 0.0f)
        direction /= distance;
    constexpr float quarter = std::numbers::pi_v<float> / 2.0f;
    const CV50::TMat3 turn = CV50::TMat3::GetRotation(left ? quarter : -quarter);
    const CV50::TVec2 aside(direction.x * turn.m[0][0] + direction.y * turn.m[1][0],
                            direction.x * turn.m[0][1] + direction.y * turn.m[1][1]);
    return (from + to) / 2.0f + aside * (distance / 3.0f);
}

bool TFHMgFlight::Advance(float dt)
{
    if (mArrived)
        return false;
    // The step that uses up the delay flies for its full dt; the part of it spent waiting is not
    // taken off.
    mDelay -= dt;
    if (mDelay > 0.0f)
        return false;
    if (!mStarted) {
        mStarted = true;
        SetAlpha(1.0f);
    }
    // Worked out before mTravelled grows. With distance 400, speed 800 and steps of 0.1, the
    // second step scales by 80 / 400 = 0.2 and places the picture at t = 0.4.
    mScale = mLook.startScale + (mLook.endScale - mLook.startScale) * (mDistance > 0.0f ? mTravelled / mDistance : 1.0f);
    mTravelled += mSpeed * dt;
    // The limit of 1 makes a step that overshoots end exactly on mTo.
    const float t = mDistance > 0.0f ? std::min(mTravelled / mDistance, 1.0f) : 1.0f;
    mPosition = CurvePoint(mFrom, mControl, mTo, t);
    if (mTravelled >= mDistance) {
        mArrived = true;
        SetAlpha(0.0f);
    }
    mAngle += dt * mLook.spin;
    mTrailTimer -= dt;
    if (mLook.trailInterval > 0.0f && mTrailTimer <= 0.0f) {
        mTrailTimer = mLook.trailInterval;
        new cFxMoution(mLook.texture, mPosition, mAngle, mLook.trailFade, kTrailShrink, CV50::str("effect"), 1.0f);
    }
    UpdateDrawspec();
    return mArrived;
}

void TFHMgFlight::SetAlpha(float alpha)
{
    mSprite->GetDrawSpec().mAlpha = alpha;
}

void TFHMgFlight::UpdateDrawspec()
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPosition);
}
