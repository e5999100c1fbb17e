// TTimer: tick arithmetic is unsigned, so a clock that wraps still gives a short tick.
#include "framework/timer.h"

#include <utility>

namespace {
constexpr float kMaxTick = 0.1f;
}

TTimer::TTimer() : TTimer(CV50::TClock::Create()) {}

TTimer::TTimer(std::shared_ptr<CV50::TClock> clock) : mClock(std::move(clock))
{
    mClock->SetTime(0);
    SetPause(false);
}

void TTimer::Update()
{
    const uint32_t now = mClock->GetTime();
    if (!mPaused)
        mTick = static_cast<float>(now - mLastReading) / 1000.0f;
    mLastReading = now;
    if (mTick > kMaxTick)
        mTick = kMaxTick;
}

void TTimer::SetPause(bool paused)
{
    mPaused = paused;
    if (paused)
        mClock->Pause();
    else
        mClock->Start();
}
