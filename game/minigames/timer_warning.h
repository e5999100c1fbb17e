// TFHMgTimerWarning: the ticking of a mini-game's clock in its last seconds. From the moment
// the time left reaches 5 s it plays its sound once per second of game time, until the level
// stops it at time-up.
#pragma once
#include "core/str.h"
#include "framework/time_interval.h"

class TFHMgTimerWarning {
public:
    static constexpr float kStartTime = 5.0f;

    explicit TFHMgTimerWarning(const CV50::str& sound);
    void Update(float timeLeft, float dt);

    bool mStarted = false;
    // Set by the level at time-up: the warning is over for good.
    bool mStopped = false;

private:
    sTimeInterval mInterval;
    CV50::str mSoundName;
};
