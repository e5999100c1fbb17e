// The process's clock held at a test's own time while the holder lives: every clock, timer and
// animation that reads it then follows the test's frames. On the running clock the real
// milliseconds a busy machine spends between setting a clock and reading it move things on.
#pragma once
#include "core/monotonic_time.h"

namespace testsupport {

class HeldProcessClock {
public:
    // Held where the clock stands now; released on destruction, it runs on from the held time.
    HeldProcessClock() : mStartMs(CV50::qnMsSinceStart()) { CV50::qnHoldMsAt(mStartMs); }
    ~HeldProcessClock() { CV50::qnReleaseMs(); }
    HeldProcessClock(const HeldProcessClock&) = delete;
    HeldProcessClock& operator=(const HeldProcessClock&) = delete;

    // Holds the clock the given milliseconds after the hold began.
    void At(unsigned ms) const { CV50::qnHoldMsAt(mStartMs + ms); }

private:
    const unsigned mStartMs;
};

} // namespace testsupport
