// The rollercoaster that runs past behind every restaurant room: TEnvRollercoaster sends
// groups of cars, each group announced by a sound, with a random pause between groups and a
// fixed one between the cars of a group; each TEnvRollercoasterCar is one sprite that follows
// a curve set (position, scale, angle, alpha on top of its base values) and goes when the set
// ends. Both read "config/{world}/rollercoaster.ini": "COMMON" for the dispatcher, "CAR" for
// every car. A file without "COMMON", or whose cars lack a picture or a known curve set, is
// reported and gives no rollercoaster. The registry owns both (env_object.h); main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "restaurant/env_object.h"

#include <memory>

class TBezierFunctionUnion;
class TIni;
namespace CV50 {
class TSprite;
}

class TEnvRollercoaster : public TEnvObject {
public:
    enum eState { kWaiting = 0, kSending = 1 };

    // Registers itself and reads the world's file; on a fault it asks for its removal at once.
    TEnvRollercoaster();
    // The same from a table already read (null: a missing file), named by the file in errors.
    TEnvRollercoaster(const TIni* ini, const CV50::str& file);

    void Update(float dt) override;
    // 0: draws the pause before the next group; 1: plays the sound and draws the group's size.
    void SetState(eState state);

    eState GetState() const { return mState; }
    int GetCarsLeft() const { return mCarsLeft; }
    float GetCountdown() const { return mCountdown; }

private:
    // False, with an "ERROR: " line naming the file and what is missing, when the table cannot
    // make a rollercoaster.
    bool Init(const TIni* ini, const CV50::str& file);

    CV50::TVec2 mGroupDelay;
    int mCarsMin = 0;
    int mCarsMax = 0;
    float mCarDelay = 0.0f;
    float mCountdown = 0.0f;
    int mCarsLeft = 0;
    eState mState = kWaiting;
    const TIni* mIni = nullptr;
};

class TEnvRollercoasterCar : public TEnvObject {
public:
    // Registers itself, reads "CAR" and shows its sprite in its first pose.
    explicit TEnvRollercoasterCar(const TIni& ini);
    ~TEnvRollercoasterCar() override;

    void Update(float dt) override;

    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    void Init(const TIni& ini);
    // The base values with the curves at the motion's time on top.
    void Pose();

    std::shared_ptr<CV50::TSprite> mSprite;
    std::unique_ptr<TBezierFunctionUnion> mMotion;
    CV50::TVec2 mBasePos;
    CV50::TVec2 mBaseScale{1.0f, 1.0f};
    float mBaseAngle = 0.0f;
    float mBaseAlpha = 1.0f;
};
