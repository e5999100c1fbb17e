// cFxQuality: the heart is the circle's child, so it follows the circle's scale and turn; its
// own counter-turn keeps it upright.
#include "framework/quality.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

namespace {
// Draws a turning, pulsing circle with a heart as its child sprite. Each visible Update advances
// the scale and the angle, then rebuilds both matrices from them and from the stored position. The
// heart is turned by the opposite angle, which cancels the turn it takes from its parent.
constexpr float kHeartOffset = -32.0f;
constexpr float kTurnSpeed = 4.0f;
constexpr float kPulseSpeed = 0.8f;
constexpr float kLargest = 1.1f;
constexpr float kSmallest = 0.9f;
} // namespace

cFxQuality::cFxQuality()
{
    TStorage<cFxQuality>::Add(this);
    mHeart = CV50::TSprite::Create(1, fx::Texture(CV50::str("customers/quality_heart"), true));
    mHeart->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, CV50::TVec2(0.0f, kHeartOffset));
    mCircle = CV50::TSprite::Create(0, fx::Texture(CV50::str("customers/quality_circle"), true));
    mCircle->AddChild(mHeart, true);
    SetVisible(false);
    mCircle->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, CV50::TVec2());
    fx::AddSprite(mCircle);
}

cFxQuality::~cFxQuality()
{
    fx::RemoveSprite(mCircle);
}

void cFxQuality::SetVisible(bool visible)
{
    mCircle->SetVisible(visible);
    if (!visible)
        mPulse = 0.0f;
}

void cFxQuality::SetLayer(int layer)
{
    mCircle->SetLayer(layer, true);
}

void cFxQuality::SetPosition(const CV50::TVec2& position)
{
    // Kept as well as written to the matrix, since Update rebuilds the whole matrix from it;
    // writing only the translation row here leaves the current scale and turn as they are.
    mPosition = position;
    mCircle->GetDrawSpec().mMatrix.m[2][0] = position.x;
    mCircle->GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void cFxQuality::Update()
{
    // Updates that run while the mark is hidden put it back to its resting state, so it reappears
    // unturned and at scale 1.
    if (!mCircle->IsVisible()) {
        mAngle = 0.0f;
        mScale = 1.0f;
        mPulse = 0.0f;
        return;
    }
    const float dt = fx::GameTick();
    if (mPulse > 0.0f) {
        // The limit is tested before the step, so one step may pass it: a scale of 1.09 may grow
        // to 1.11, and the next Update sets it to 1.1 and turns the pulse to shrinking.
        if (mScale >= kLargest) {
            mScale = kLargest;
            mPulse = -1.0f;
        } else {
            mScale += dt * kPulseSpeed;
        }
    } else if (mPulse < 0.0f) {
        if (mScale > kSmallest) {
            mScale -= dt * kPulseSpeed;
        } else {
            mScale = kSmallest;
            mPulse = 1.0f;
        }
    }
    mAngle += dt * kTurnSpeed;
    mHeart->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, -mAngle, CV50::TVec2(0.0f, kHeartOffset));
    mCircle->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPosition);
}
