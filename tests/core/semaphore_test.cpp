// TQnSemaphore lets exactly as many waiters through as it was released.
#include "core/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Blocks three threads on one semaphore, releases it twice and polls the shared atomic counter
// until two have passed. A short wait then shows that the third is still held.
TEST(Semaphore, ReleasesExactlyAsManyWaitersAsSignals)
{
    CV50::TQnSemaphore semaphore;
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            semaphore.Acquire();
            ++passed;
        });

    semaphore.Release();
    semaphore.Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (passed < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(passed, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the third stays blocked
    EXPECT_EQ(passed, 2);

    // The last waiter needs this release before the joins, or its join would never return.
    semaphore.Release();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(passed, 3);
}
