// TFHMgTimerWarning: a fixed interval of one second.
#include "minigames/timer_warning.h"

#include "framework/fx_support.h"

// Repeats a sound at a fixed interval, made by equal minimum and maximum, once little time is
// left.
TFHMgTimerWarning::TFHMgTimerWarning(const CV50::str& sound) : mSoundName(sound)
{
    mInterval.mMin = mInterval.mMax = 1.0f;
    mInterval.Reset();
}

void TFHMgTimerWarning::Update(float timeLeft, float dt)
{
    if (mStopped)
        return;
    // mStarted is never cleared here, so time won back above the limit does not end the ticking.
    if (!mStarted && timeLeft <= kStartTime)
        mStarted = true;
    if (!mStarted)
        return;
    mInterval.Advance(dt);
    if (mInterval.Elapsed()) {
        fx::PlaySound(mSoundName);
        mInterval.Reset();
    }
}
