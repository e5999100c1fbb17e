// The monotonic millisecond clock on std::chrono::steady_clock.
#include "core/monotonic_time.h"

#include <chrono>
#include <thread>

namespace CV50 {

unsigned int qnMsSinceStart()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (ms <= 0)
        return 0;
    return ms >= 4294967295LL ? 4294967295U : static_cast<unsigned int>(ms);
}

void qnSleepMs(unsigned int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace CV50
