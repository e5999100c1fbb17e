// TFHMgFxBonus: a time bonus on its way to the timer bar. A picture (the game's heart) flies
// from the feat to the end of the bar on a quadratic curve that bows toward the middle of the
// screen, leaving a fading trail; on arrival it lowers its blackboard key (the bonus seconds
// still in flight) by its value, so the bar shows the bonus just as it lands. Registered in
// TStorage<TFHMgFxBonus>; runs on the game timer.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHMgFxBonus {
public:
    static constexpr float kSpeed = 800.0f;
    // The point the path bows toward.
    static inline const CV50::TVec2 kBowPoint{512.0f, 386.0f};

    TFHMgFxBonus(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval, float startScale,
                 float endScale, float delay);
    virtual ~TFHMgFxBonus();
    TFHMgFxBonus(const TFHMgFxBonus&) = delete;
    TFHMgFxBonus& operator=(const TFHMgFxBonus&) = delete;

    static CV50::TVec2 GetCurveValue(const CV50::TVec2& p0, const CV50::TVec2& p1, const CV50::TVec2& p2, float t);
    void SetAlpha(float alpha);
    void UpdateDrawspec();
    virtual void Update();

    const CV50::TVec2& GetPosition() const { return mPos; }
    const CV50::TVec2& GetControl() const { return mP1; }

    // Set by the creator right after construction.
    CV50::str mKey;
    float mValue = 0.0f;
    float mSpin = 0.0f;

private:
    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::str mTexture;
    CV50::TVec2 mPos;
    float mAngle = 0.0f;
    float mScale;
    float mLength = 0.0f;
    float mTravelled = 0.0f;
    CV50::TVec2 mDir;
    CV50::TVec2 mP0, mP1, mP2;
    float mScaleStart, mScaleEnd;
    float mDelay;
    bool mStarted = false;
    bool mArrived = false;
    float mTrailTimer;
    float mTrailPeriod;
};
