// The stacker's fly image flies on the shared curve flight; the fall image's trail is short-lived
// pictures (cFxMoution).
#include "minigames/stacker/effects.h"

#include "framework/fx_support.h"
#include "framework/moution.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

namespace {
// Runs two effects that look after their own lifetime: each constructor adds the object to its
// TStorage, Update moves it by the game tick, and a finished flight or a fall past the bottom asks
// that storage to remove it. Code that makes one with new therefore keeps no pointer to it.
constexpr float kTrailFade = 10.0f;
constexpr float kTrailShrink = 1.0f;

void Trail(const CV50::str& texture, const CV50::TVec2& position, float angle)
{
    new cFxMoution(texture, position, angle, kTrailFade, kTrailShrink, CV50::str("effect"), 1.0f);
}
} // namespace

TFHStFxFlyImage::TFHStFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval,
                                 float startScale, float endScale, float delay)
    : mFlight({texture, kLayer, startScale, endScale, kSpin, trailInterval, kTrailFade}, from,
              TFHMgFlight::AsidePoint(from, to, to.x < from.x), to, kSpeed, delay)
{
    TStorage<TFHStFxFlyImage>::Add(this);
}

void TFHStFxFlyImage::Update()
{
    if (mFlight.Advance(fx::GameTick()))
        TStorage<TFHStFxFlyImage>::RequestRemove(this);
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
    // The move uses the velocity from before this tick's gravity: from rest, with a tick of 0.1,
    // the picture stays in place and ends the update with a y speed of 200.
    mPos += mVelocity * dt;
    mVelocity += kGravity * dt;
    mScale += dt * mScaleRate;
    mAngle += dt * mSpin;
    UpdateDrawspec();
    if (mPos.y >= kBottom)
        TStorage<TFHStFxFallImage>::RequestRemove(this);
    mTrailTimer -= dt;
    // At most one trail picture is made per update, and the timer restarts from the full period
    // without carrying the overshoot: a period of 0.05 and a tick of 0.12 give one picture, not
    // two.
    if (mTrailTimer <= 0.0f) {
        mTrailTimer = mTrailPeriod;
        Trail(mTexture, mPos, mAngle);
    }
}
