// TClock, TGoodClock: all arithmetic is 32-bit unsigned, so the clocks wrap rather than overflow.
#include "core/clock.h"

#include "core/monotonic_time.h"

namespace CV50 {

uint32_t TClockState::GetTime(uint32_t now) const
{
    return mPaused ? mPausedAt : now + mSetTo - mBase - mPausedTotal;
}

void TClockState::SetTime(uint32_t now, uint32_t t)
{
    mBase = now;
    mSetTo = t;
    mPausedAt = t;
    mPausedTotal = 0;
}

bool TClockState::Pause(uint32_t now)
{
    if (mPaused)
        return true;
    mPausedAt = GetTime(now);
    mPaused = true;
    return false;
}

void TClockState::Start(uint32_t now)
{
    if (!mPaused)
        return;
    mPaused = false;
    if (!mStarted) {
        mStarted = true;
        SetTime(now, 0);
        return;
    }
    // The span spent paused: what the clock would read now, less the value it froze at.
    mPausedTotal += GetTime(now) - mPausedAt;
}

std::shared_ptr<TClock> TClock::Create()
{
    return std::shared_ptr<TClock>(new TClock());
}

TClassId TClock::ClassId()
{
    return reinterpret_cast<TClassId>(&TClock::ClassId);
}

void TClock::Start()
{
    mState.Start(qnMsSinceStart());
}

bool TClock::Pause()
{
    return mState.Pause(qnMsSinceStart());
}

void TClock::Reset()
{
    SetTime(0);
    Pause();
}

unsigned TClock::GetTime()
{
    return mState.GetTime(qnMsSinceStart());
}

void TClock::SetTime(unsigned t)
{
    mState.SetTime(qnMsSinceStart(), t);
}

uint32_t TGoodClock::GetGoodClockTime()
{
    // Its own epoch on the platform's monotonic milliseconds: the first call reads 0.
    static const uint32_t first = qnMsSinceStart();
    return qnMsSinceStart() - first;
}

} // namespace CV50
