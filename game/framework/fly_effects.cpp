// The flying effects. A flight whose start and end coincide has no length: it lands on its
// first frame past the delay, placed at its end (its curve parameter would be 0/0).
#include "framework/fly_effects.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "framework/moution.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <cmath>

namespace {
constexpr int kFlightLayer = 2000;
constexpr float kSpinSpeed = 12.0f;
constexpr float kImageSpeed = 600.0f;
constexpr float kImageTrailInterval = 0.003f;
// So long that the countdown does not run out during a flight, which leaves the plate without a
// trail.
constexpr float kPlateTrailInterval = 9999990.0f;
constexpr float kPlateArcHeight = 200.0f;

float Length(const CV50::TVec2& v)
{
    return std::hypot(v.x, v.y);
}
} // namespace

cFxFlight::cFxFlight(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end,
                     const CV50::str& startSound, const CV50::str& endSound, TCallback callback, unsigned argument,
                     float delay, float trailInterval)
    : mCallback(callback), mTexture(texture), mPosition(start), mSpeed(kImageSpeed), mTrailInterval(trailInterval),
      mTrailCountdown(trailInterval), mLength(Length(end - start)), mStart(start), mEnd(end), mStartSound(startSound),
      mEndSound(endSound), mArgument(argument), mDelay(delay)
{
    if (mLength > 0.0f)
        mDirection = (end - start) * (1.0f / mLength);
    mSprite = CV50::TSprite::Create(kFlightLayer, fx::Texture(texture, false));
    mSprite->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, start);
    // Hidden until Step has waited out the delay.
    mSprite->GetDrawSpec().mAlpha = 0.0f;
    fx::AddSprite(mSprite);
}

cFxFlight::~cFxFlight()
{
    fx::RemoveSprite(mSprite);
    if (mCallback)
        mCallback(int(mArgument));
}

bool cFxFlight::Step()
{
    const float dt = fx::GameTick();
    // Goes on falling after the start, so the test below stays passed. The frame that ends the
    // wait moves by its whole tick: with a delay of 0.1 and ticks of 0.06, the second frame leaves
    // -0.02 and still flies for 0.06.
    mDelay -= dt;
    if (mDelay > 0.0f)
        return false;
    if (!mStarted) {
        mStarted = true;
        mSprite->GetDrawSpec().mAlpha = 1.0f;
        fx::PlaySound(mStartSound);
    }
    mTrailCountdown -= dt;
    if (mTrailCountdown <= 0.0f) {
        // Restarts from the full interval, so a frame drops at most one trail picture however long
        // its tick, at the point reached the frame before.
        mTrailCountdown = mTrailInterval;
        new cFxMoution(mTexture, mPosition, mAngle, 12.0f, 1.0f, CV50::str("effect"), 1.0f);
    }
    // mDirection has length 1, so this adds the size of mSpeed * dt without its sign: progress
    // does not run backwards even when the rising plate's speed falls below zero.
    mTravelled += Length(mDirection * (mSpeed * dt));
    const CV50::TVec2 before = mPosition;
    // The parameter is not capped at 1: 306 travelled of 300 gives 1.02, a point slightly past the
    // end, but the landing branch hides the sprite in the same step.
    mPosition = mLength > 0.0f ? PointAt(mTravelled / mLength) : mEnd;
    OnMoved(before, dt);
    const bool landed = mTravelled >= mLength;
    if (landed) {
        fx::PlaySound(mEndSound);
        mSprite->GetDrawSpec().mAlpha = 0.0f;
    }
    mAngle += dt * kSpinSpeed;
    mSprite->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, mAngle, mPosition);
    return landed;
}

cFxFlyImage::cFxFlyImage(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end,
                         const CV50::str& startSound, const CV50::str& endSound, TCallback callback, unsigned argument,
                         float delay)
    : cFxFlight(texture, start, end, startSound, endSound, callback, argument, delay, kImageTrailInterval)
{
    TStorage<cFxFlyImage>::Add(this);
    // An absolute point on the line from the screen's corner towards its centre.
    const CV50::TVec2 towardsCentre(512.0f, 384.0f);
    // The direction is (0.8, 0.6), so a flight of 300 pixels puts the control point at (80, 60),
    // wherever it starts and ends.
    mControl = towardsCentre * (1.0f / Length(towardsCentre)) * (mLength / 3.0f);
}

void cFxFlyImage::Update()
{
    if (Step())
        TStorage<cFxFlyImage>::RequestRemove(this);
}

CV50::TVec2 cFxFlyImage::PointAt(float t) const
{
    const float u = 1.0f - t;
    return mStart * (u * u) + mControl * (2.0f * t * u) + mEnd * (t * t);
}

cFxFlyPlate::cFxFlyPlate(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end,
                         const CV50::str& startSound, const CV50::str& endSound, TCallback callback, unsigned argument,
                         float delay)
    : cFxFlight(texture, start, end, startSound, endSound, callback, argument, delay, kPlateTrailInterval),
      mRaisedStart(start + CV50::TVec2(0.0f, -kPlateArcHeight)), mRaisedEnd(end + CV50::TVec2(0.0f, -kPlateArcHeight)),
      mRisingAcceleration(-300.0f - mLength / 5.0f)
{
    TStorage<cFxFlyPlate>::Add(this);
    // Replaces the kImageSpeed set by the base. A flight of 500 pixels starts at 750 and has a
    // rising acceleration of -400.
    mSpeed = 1.5f * mLength;
}

void cFxFlyPlate::Update()
{
    if (Step())
        TStorage<cFxFlyPlate>::RequestRemove(this);
}

CV50::TVec2 cFxFlyPlate::PointAt(float t) const
{
    const float u = 1.0f - t;
    // Between ends of equal height, the two control points 200 pixels up lift the middle of the
    // path by 0.75 * 200 = 150 pixels.
    return mStart * (u * u * u) + mRaisedStart * (3.0f * t * u * u) + mRaisedEnd * (3.0f * t * t * u) +
           mEnd * (t * t * t);
}

void cFxFlyPlate::OnMoved(const CV50::TVec2& before, float dt)
{
    // Screen y grows downwards, so a smaller y is a rise. The changed speed counts from the next
    // frame, since this one's move is done.
    if (mPosition.y < before.y)
        mSpeed += dt * mRisingAcceleration;
    else if (mPosition.y > before.y)
        mSpeed += dt * mFallingAcceleration;
}
