// TThread and the engine thread ids; TQnTLS values per thread.
#include "core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/thread_id.h"
#include "core/tls.h"
#include "platform/platform_data.h"

namespace {

// Records its thread id and how often Task ran; loops until asked to exit.
class PollingThread : public CV50::TThread {
public:
    ~PollingThread() override { KillThreadAndWait(); }
    std::atomic<uint32_t> mId{~0u};
    std::atomic<int> mRuns{0};
    std::atomic<bool> mEnded{false};

protected:
    void Task(const std::atomic<bool>* exitFlag) override
    {
        mEnded = false;
        mId = CV50::qnThreadId();
        ++mRuns;
        while (!exitFlag->load())
            CV50::TPlatformData::Sleep(1);
        mEnded = true;
    }
};

} // namespace

namespace {

// The program's start: the main thread has taken its id first (the test program's entry does it
// as the game's start-up does), then starts two engine threads.
bool ThreadIdsOfAFreshProcess()
{
    const bool mainIsZero = CV50::qnThreadId() == 0;
    PollingThread a;
    PollingThread b;
    a.StartTask();
    a.KillThreadAndWait();
    b.StartTask();
    b.KillThreadAndWait();
    return mainIsZero && a.mId == 1 && b.mId == 2 && CV50::qnThreadId() == 0;
}

} // namespace

// The id counter is process-wide: the "threadsafe" style runs the statement in a new process.
TEST(ThreadIdDeathTest, MainTakesZeroAndEachStartedThreadTheNextId)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ThreadIdsOfAFreshProcess() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Thread, UnregisteredThreadReadsIdZero)
{
    uint32_t id = ~0u;
    std::thread([&] { id = CV50::qnThreadId(); }).join();
    EXPECT_EQ(id, 0u);
}

TEST(Thread, KillThreadAndWaitEndsTheTaskAndAllowsARestart)
{
    PollingThread thread;
    EXPECT_FALSE(thread.ExitRequested());
    ASSERT_TRUE(thread.StartTask());
    while (thread.mRuns == 0)
        CV50::TPlatformData::Sleep(1);
    EXPECT_FALSE(thread.StartTask()); // still running
    thread.KillThreadAndWait();
    EXPECT_TRUE(thread.mEnded);
    EXPECT_FALSE(thread.ExitRequested());

    ASSERT_TRUE(thread.StartTask());
    thread.KillThreadAndWait();
    EXPECT_EQ(thread.mRuns, 2);
    EXPECT_GT(thread.mId, 0u);
}

TEST(Tls, ValuesArePerThreadAndPerSlot)
{
    CV50::TQnTLS first, second;
    first.SetValue(7);
    second.SetValue(-3);
    int otherFirst = -1, otherSecond = -1, otherAfterSet = -1;
    std::thread([&] {
        otherFirst = first.GetValue();
        otherSecond = second.GetValue();
        first.SetValue(42);
        otherAfterSet = first.GetValue();
    }).join();
    EXPECT_EQ(otherFirst, 0);
    EXPECT_EQ(otherSecond, 0);
    EXPECT_EQ(otherAfterSet, 42);
    EXPECT_EQ(first.GetValue(), 7);
    EXPECT_EQ(second.GetValue(), -3);
}
