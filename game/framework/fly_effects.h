// The flying effects: cFxFlyImage, an image that flies on a quadratic curve, spinning and
// leaving a fading trail; cFxFlyPlate, a plate thrown on a cubic arc 200 pixels high that
// slows as it rises and speeds up as it falls. Both wait out a delay first, sound when they
// start and land, hide and ask for removal on landing, and call their creator back when they
// are deleted (also by DestroyAll before they have flown). They run on the game timer.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class cFxFlight {
public:
    using TCallback = void (*)(int);

    cFxFlight(const cFxFlight&) = delete;
    cFxFlight& operator=(const cFxFlight&) = delete;
    // Removes the sprite, then calls the callback with its argument.
    virtual ~cFxFlight();

    const CV50::TVec2& GetPosition() const { return mPosition; }
    float GetSpeed() const { return mSpeed; }
    bool IsStarted() const { return mStarted; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

protected:
    cFxFlight(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end, const CV50::str& startSound,
              const CV50::str& endSound, TCallback callback, unsigned argument, float delay, float trailInterval);
    // One frame; true on the frame it lands.
    bool Step();
    // The point of the path at t (0 start, 1 end).
    virtual CV50::TVec2 PointAt(float t) const = 0;
    // Called after each move with the position before it.
    virtual void OnMoved(const CV50::TVec2&, float) {}

    TCallback mCallback;
    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::str mTexture;
    CV50::TVec2 mPosition;
    float mAngle = 0.0f;
    float mSpeed;
    float mTrailInterval;
    float mTrailCountdown;
    float mLength;
    float mTravelled = 0.0f;
    CV50::TVec2 mDirection;
    CV50::TVec2 mStart;
    CV50::TVec2 mEnd;
    CV50::str mStartSound;
    CV50::str mEndSound;
    unsigned mArgument;
    float mDelay;
    bool mStarted = false;
};

class cFxFlyImage : public cFxFlight {
public:
    cFxFlyImage(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end, const CV50::str& startSound,
                const CV50::str& endSound, TCallback callback, unsigned argument, float delay);
    void Update();

private:
    CV50::TVec2 PointAt(float t) const override;
    CV50::TVec2 mControl;
};

class cFxFlyPlate : public cFxFlight {
public:
    cFxFlyPlate(const CV50::str& texture, const CV50::TVec2& start, const CV50::TVec2& end, const CV50::str& startSound,
                const CV50::str& endSound, TCallback callback, unsigned argument, float delay);
    void Update();

private:
    CV50::TVec2 PointAt(float t) const override;
    void OnMoved(const CV50::TVec2& before, float dt) override;
    CV50::TVec2 mRaisedStart;
    CV50::TVec2 mRaisedEnd;
    float mRisingAcceleration;
    float mFallingAcceleration = 300.0f;
};
