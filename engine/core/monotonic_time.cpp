// The monotonic millisecond clock on std::chrono::steady_clock.
#include "core/monotonic_time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace CV50 {

namespace {

// The held time, or -1 while the clock runs; what the clock gained while held.
std::atomic<long long> gHeldMs{-1};
std::atomic<long long> gOffsetMs{0};

long long RunningMs()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() + gOffsetMs.load();
}

} // namespace

unsigned int qnMsSinceStart()
{
    const long long held = gHeldMs.load();
    const long long ms = held >= 0 ? held : RunningMs();
    if (ms <= 0)
        return 0;
    return ms >= 4294967295LL ? 4294967295U : static_cast<unsigned int>(ms);
}

void qnHoldMsAt(unsigned int ms)
{
    gHeldMs.store(ms);
}

void qnReleaseMs()
{
    const long long held = gHeldMs.exchange(-1);
    const long long running = RunningMs();
    if (held > running)
        gOffsetMs += held - running;
}

void qnSleepMs(unsigned int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace CV50
