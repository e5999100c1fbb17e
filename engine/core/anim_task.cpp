// The timed task and its repeat rules.
#include "core/anim_task.h"

#include "core/clock.h"
#include "core/monotonic_time.h"

namespace CV50 {

// Holds one due time in wrapping 32-bit milliseconds and runs Animate once the clock has reached
// it. SetDelay picks the repeat rule and the first due time, Ready tests it, and DoTask moves it
// on. Pause overwrites it with a marker, so the time left is lost.
TAnimTask::TAnimTask(std::shared_ptr<TClock> clock) : mClock(std::move(clock))
{
    mDue = static_cast<int32_t>(GetTime());
}

uint32_t TAnimTask::GetTime() const
{
    return mClock ? mClock->GetTime() : qnMsSinceStart();
}

int32_t TAnimTask::SetDelay(uint32_t delay, ERepeatType type)
{
    mRepeatFromNow = type == kRepeatFromNow;
    mCatchUp = type == kRepeatCatchUp;
    mDelay = type == kDelayOnce ? 0 : delay;
    // A paused task has no due time to count from, so it counts from now.
    const uint32_t base = (mRepeatFromNow || IsPaused()) ? GetTime() : static_cast<uint32_t>(mDue);
    mDue = static_cast<int32_t>(base + delay);
    return mDue;
}

void TAnimTask::Pause()
{
    mDue = kPaused;
    mRunAtDraw = false;
}

int32_t TAnimTask::GetTimeUntilReady() const
{
    if (IsPaused())
        return -1;
    return static_cast<int32_t>(GetTime() - static_cast<uint32_t>(mDue));
}

bool TAnimTask::Ready(ETaskContext context)
{
    if (context == kDraw)
        return mRunAtDraw;
    // The signed difference survives the wrap: due 0xFFFFFFF0 and now 0x10 give 32, which is
    // ready.
    return !IsPaused() && static_cast<int32_t>(GetTime() - static_cast<uint32_t>(mDue)) >= 0;
}

bool TAnimTask::DoTask()
{
    const uint32_t now = GetTime();
    if (static_cast<int32_t>(now - static_cast<uint32_t>(mDue)) > kMaxBacklogMs)
        mDue = static_cast<int32_t>(now);
    do {
        // Set before Animate runs, so a SetDelay or Pause made inside it stands. Catching up with
        // due 100, delay 30 and now 170 runs Animate three times and ends at 190.
        mDue = static_cast<int32_t>((mRepeatFromNow ? now : static_cast<uint32_t>(mDue)) + mDelay);
        if (!Animate())
            return false;
    } while (mCatchUp && static_cast<uint32_t>(mDue) < now);
    return true;
}

void TAnimTask::SetClock(std::shared_ptr<TClock> clock)
{
    if (IsPaused()) {
        mClock = std::move(clock);
        return;
    }
    // What is left until the due time (negative when late) carries over to the new clock.
    const int32_t remaining = static_cast<int32_t>(static_cast<uint32_t>(mDue) - GetTime());
    mClock = std::move(clock);
    mDue = static_cast<int32_t>(GetTime() + static_cast<uint32_t>(remaining));
}

} // namespace CV50
