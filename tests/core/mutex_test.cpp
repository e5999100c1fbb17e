// TMutex: recursion, time-outs, unbalanced unlocks and the scope holder.
#include "core/mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/thread_id.h"

using CV50::THoldMutex;
using CV50::TMutex;

namespace {

bool MutexLockElsewhere(TMutex& mutex, int timeoutMs)
{
    bool locked = false;
    std::thread([&] {
        locked = mutex.Lock(timeoutMs);
        if (locked)
            mutex.Unlock();
    }).join();
    return locked;
}

} // namespace

TEST(Mutex, IsRecursiveAndFreeOnlyAfterTheLastUnlock)
{
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock(-1));
    ASSERT_TRUE(mutex.Lock(-1));
    EXPECT_EQ(mutex.GetLockCount(), 2);
    EXPECT_EQ(mutex.GetOwner(), CV50::qnThreadId());
    mutex.Unlock();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MutexLockElsewhere(mutex, 0));
    testing::internal::GetCapturedStderr();
    mutex.Unlock();
    EXPECT_EQ(mutex.GetLockCount(), 0);
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

TEST(Mutex, TimeOutFailsAfterAboutTheTimeOutAndNamesTheMutex)
{
    TMutex other;
    TMutex mutex;
    EXPECT_NE(other.GetName(), mutex.GetName());
    EXPECT_EQ(std::string(mutex.GetName().get_utf8()).rfind("CorvaneMutex.", 0), 0u);
    ASSERT_TRUE(mutex.Lock(-1));

    struct Case {
        int timeoutMs;
        long minMs;
    };
    for (const Case c : {Case{100, 100}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeoutMs);
        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(MutexLockElsewhere(mutex, c.timeoutMs));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(ms, c.minMs);
        EXPECT_LT(ms, 5000);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Failed to lock TMutex " + std::string(mutex.GetName().get_utf8()) + ".\n");
    }
    mutex.Unlock();
}

TEST(Mutex, UnlockWithoutHoldingChangesNothing)
{
    TMutex mutex;
    testing::internal::CaptureStderr();
    mutex.Unlock();
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("Attempt to unlock " + std::string(mutex.GetName().get_utf8()) + " by TMutexData ", 0), 0u)
        << line;
    EXPECT_EQ(mutex.GetLockCount(), 0);
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

TEST(Mutex, UnlockByAnotherThreadLeavesTheHolderIntact)
{
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock(-1));
    testing::internal::CaptureStderr();
    std::thread([&] { mutex.Unlock(); }).join();
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_NE(line.find("TMutex::Unlock : Failed with error code Mutex not locked("), std::string::npos) << line;
    EXPECT_EQ(mutex.GetLockCount(), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MutexLockElsewhere(mutex, 0));
    testing::internal::GetCapturedStderr();
    mutex.Unlock();
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

TEST(Mutex, HolderReleasedByHandUnlocksOnce)
{
    TMutex mutex;
    testing::internal::CaptureStderr();
    {
        THoldMutex hold(&mutex);
        EXPECT_EQ(mutex.GetLockCount(), 1);
        hold.Release();
        hold.Release();
        EXPECT_EQ(mutex.GetLockCount(), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}
