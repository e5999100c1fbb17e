// TMutex: recursion, each thread's own holds, time-outs, the turn of a waiting thread, unlocks
// by a thread that holds nothing and the scope holders.
#include "core/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/debug.h"
#include "core/thread.h"
#include "core/thread_id.h"

using CV50::THoldMutex;
using CV50::TMutex;
using CV50::TReleaseAndGrabMutex;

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

void MutexWaitForWaiters(TMutex& mutex, int count)
{
    while (mutex.GetWaitingCount() != count)
        std::this_thread::yield();
}

// Collects the programming errors reported while it lives (the tests' handler would abort).
class MutexErrorLog {
public:
    MutexErrorLog()
    {
        {
            std::lock_guard lock(Guard());
            Log().clear();
        }
        mPrevious = CV50::qnSetProgrammingErrorHandler(Record);
    }
    ~MutexErrorLog() { CV50::qnSetProgrammingErrorHandler(mPrevious); }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(Guard());
        return Log();
    }

private:
    static std::mutex& Guard()
    {
        static std::mutex guard;
        return guard;
    }
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    static void Record(CV50::str const& text)
    {
        std::lock_guard lock(Guard());
        Log().emplace_back(text.get_utf8());
    }

    CV50::TProgrammingErrorHandler mPrevious = nullptr;
};

} // namespace

TEST(Mutex, IsRecursiveAndFreeOnlyAfterTheLastUnlock)
{
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock(-1));
    ASSERT_TRUE(mutex.Lock(-1));
    EXPECT_EQ(mutex.GetHeldCount(), 2);
    EXPECT_EQ(mutex.GetOwner(), CV50::qnThreadId());
    mutex.Unlock();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(MutexLockElsewhere(mutex, 0));
    testing::internal::GetCapturedStderr();
    mutex.Unlock();
    EXPECT_EQ(mutex.GetHeldCount(), 0);
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

TEST(Mutex, EachThreadSeesItsOwnHoldsOnly)
{
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock(-1));
    ASSERT_TRUE(mutex.Lock(-1));
    int elsewhere = -1;
    bool heldElsewhere = true;
    std::thread([&] {
        elsewhere = mutex.GetHeldCount();
        heldElsewhere = mutex.IsHeldByCaller();
    }).join();
    EXPECT_EQ(elsewhere, 0);
    EXPECT_FALSE(heldElsewhere);
    EXPECT_TRUE(mutex.IsHeldByCaller());
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsHeldByCaller());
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
    EXPECT_EQ(mutex.GetWaitingCount(), 0) << "a waiter that timed out leaves the line";
    mutex.Unlock();
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

// A thread that gives the lock up and asks again at once goes after the thread that waited.
TEST(Mutex, AWaitingThreadGetsTheLockBeforeTheHolderTakesItAgain)
{
    TMutex mutex;
    std::atomic<int> turns{0};
    ASSERT_TRUE(mutex.Lock(-1));
    std::thread waiter([&] {
        ASSERT_TRUE(mutex.Lock(-1));
        turns.fetch_add(1);
        mutex.Unlock();
    });
    MutexWaitForWaiters(mutex, 1);
    for (int round = 0; round < 3; ++round) {
        mutex.Unlock();
        ASSERT_TRUE(mutex.Lock(-1));
        EXPECT_EQ(turns.load(), 1) << "round " << round;
    }
    mutex.Unlock();
    waiter.join();
}

TEST(Mutex, AnUnlockByAThreadThatHoldsNothingIsReportedAndChangesNothing)
{
    TMutex mutex;
    {
        MutexErrorLog log;
        mutex.Unlock();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(mutex.GetName().get_utf8()), std::string::npos) << log.Lines()[0];
    }
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));

    // Held by this thread: another thread's unlock leaves the holds as they were.
    ASSERT_TRUE(mutex.Lock(-1));
    {
        MutexErrorLog log;
        std::thread([&] { mutex.Unlock(); }).join();
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(mutex.GetHeldCount(), 1);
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
        EXPECT_EQ(mutex.GetHeldCount(), 1);
        hold.Release();
        hold.Release();
        EXPECT_EQ(mutex.GetHeldCount(), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

// The scope gives up the caller's own holds, all of them, lets a waiting thread through and
// takes back exactly as many; on a mutex another thread holds it gives up nothing.
TEST(Mutex, ReleaseAndGrabGivesUpAndTakesBackExactlyTheCallersHolds)
{
    TMutex mutex;
    ASSERT_TRUE(mutex.Lock(-1));
    ASSERT_TRUE(mutex.Lock(-1));
    std::atomic<bool> otherHeld{false};
    std::thread other([&] {
        THoldMutex hold(&mutex);
        otherHeld.store(true);
    });
    MutexWaitForWaiters(mutex, 1);
    {
        TReleaseAndGrabMutex released(&mutex);
        EXPECT_EQ(released.GetReleasedCount(), 2);
        EXPECT_EQ(mutex.GetHeldCount(), 0);
        other.join();
        EXPECT_TRUE(otherHeld.load());
    }
    EXPECT_EQ(mutex.GetHeldCount(), 2);
    mutex.Unlock();
    mutex.Unlock();

    std::atomic<bool> holding{false}, done{false};
    std::thread holder([&] {
        THoldMutex hold(&mutex);
        holding.store(true);
        while (!done.load())
            std::this_thread::yield();
    });
    while (!holding.load())
        std::this_thread::yield();
    {
        MutexErrorLog log;
        {
            TReleaseAndGrabMutex released(&mutex);
            EXPECT_EQ(released.GetReleasedCount(), 0);
        }
        EXPECT_TRUE(log.Lines().empty());
    }
    done.store(true);
    holder.join();
    EXPECT_EQ(mutex.GetHeldCount(), 0);
    EXPECT_TRUE(MutexLockElsewhere(mutex, 0));
}

namespace {

// An engine thread whose task takes a mutex twice and ends without giving it up.
class MutexAbandoningThread : public CV50::TThread {
public:
    explicit MutexAbandoningThread(TMutex& mutex) : mMutex(mutex) {}
    ~MutexAbandoningThread() override { KillThreadAndWait(); }

protected:
    void Task(const std::atomic<bool>*) override
    {
        mMutex.Lock(-1);
        mMutex.Lock(-1);
    }

private:
    TMutex& mMutex;
};

} // namespace

// A thread that ends with a lock held is reported by the mutex's name, and the mutex is free
// again; no later thread counts as its holder, whatever id the system gives it.
TEST(Mutex, AThreadEndingWithAHoldIsReportedAndItsHoldsGo)
{
    TMutex abandoned, kept;
    {
        MutexErrorLog log;
        MutexAbandoningThread thread(abandoned);
        ASSERT_TRUE(kept.Lock(-1)) << "a hold of another thread is not the ending thread's";
        ASSERT_TRUE(thread.StartTask());
        thread.KillThreadAndWait();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(abandoned.GetName().get_utf8()), std::string::npos) << log.Lines()[0];
        kept.Unlock();
    }
    EXPECT_TRUE(MutexLockElsewhere(abandoned, 0));

    // A plain thread's holds stay when it ends: the next thread, which often gets the same
    // system id, neither holds the mutex nor takes it through the recursion.
    std::thread([&] { abandoned.Lock(-1); }).join();
    bool heldByNext = true, lockedByNext = true;
    testing::internal::CaptureStderr();
    std::thread([&] {
        heldByNext = abandoned.IsHeldByCaller();
        lockedByNext = abandoned.Lock(0);
    }).join();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(heldByNext);
    EXPECT_FALSE(lockedByNext);
}
