// TFHMgFlight: a picture flying on a quadratic curve from one point to another through a control
// point at a constant speed, from its start to its end scale, spinning and leaving a fading
// trail. It waits out its delay hidden, shows when it starts and hides on arrival; a path of
// length 0 arrives on its first step after the delay. The mini-games' flying pictures (the
// bonus hearts, the finished plates) fly on it and add what happens on arrival.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHMgFlight {
public:
    struct sLook {
        CV50::str texture;
        int layer = 0;
        float startScale = 1.0f, endScale = 1.0f;
        float spin = 0.0f;       // radians a second
        float trailInterval = 0.0f; // 0: no trail
        float trailFade = 1.0f;  // how fast a trail copy fades
    };

    TFHMgFlight(const sLook& look, CV50::TVec2 from, CV50::TVec2 control, CV50::TVec2 to, float speed, float delay);
    ~TFHMgFlight();
    TFHMgFlight(const TFHMgFlight&) = delete;
    TFHMgFlight& operator=(const TFHMgFlight&) = delete;

    // One step of dt seconds; true on the step it arrives (and never after).
    bool Advance(float dt);

    static CV50::TVec2 CurvePoint(const CV50::TVec2& p0, const CV50::TVec2& p1, const CV50::TVec2& p2, float t);
    // A third of the distance aside from the middle of the path, on the side given by the turn
    // (a quarter turn one way or the other) of the path's direction.
    static CV50::TVec2 AsidePoint(const CV50::TVec2& from, const CV50::TVec2& to, bool left);

    const CV50::TVec2& GetPosition() const { return mPosition; }
    const CV50::TVec2& GetControl() const { return mControl; }
    float GetScale() const { return mScale; }
    float GetAngle() const { return mAngle; }
    bool HasStarted() const { return mStarted; }
    bool HasArrived() const { return mArrived; }

private:
    void SetAlpha(float alpha);
    void UpdateDrawspec();

    sLook mLook;
    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::TVec2 mFrom, mControl, mTo, mPosition;
    float mSpeed;
    float mDistance;
    float mTravelled = 0.0f;
    float mScale;
    float mAngle = 0.0f;
    float mDelay;
    float mTrailTimer;
    bool mStarted = false;
    bool mArrived = false;
};
