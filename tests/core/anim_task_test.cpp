// The timed task: due times, the four repeat rules, the dropped backlog, pausing and clocks.
// A paused TClock reads exactly the time it is set to, which makes every step deterministic.
#include "core/anim_task.h"
#include "core/clock.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

class TAnimCountingTask : public TAnimTask {
public:
    explicit TAnimCountingTask(std::shared_ptr<TClock> clock, bool keepGoing = true)
        : TAnimTask(std::move(clock)), mKeepGoing(keepGoing)
    {
    }
    bool Animate() override
    {
        ++mCalls;
        return mKeepGoing;
    }
    int mCalls = 0;
    bool mKeepGoing;
};

class AnimTaskTest : public ::testing::Test {
protected:
    void At(unsigned t) { mClock->SetTime(t); }
    // One frame: DoTask when ready; the number of Animate calls it made.
    int Frame(TAnimCountingTask& task)
    {
        const int before = task.mCalls;
        if (task.Ready(TTask::kUpdate)) {
            EXPECT_TRUE(task.DoTask());
        }
        return task.mCalls - before;
    }

    std::shared_ptr<TClock> mClock = TClock::Create();
};

TEST(AnimTaskPlatformClockTest, ANewTaskIsDueAtOnce)
{
    TAnimCountingTask task(nullptr);
    EXPECT_TRUE(task.Ready(TTask::kUpdate));
    EXPECT_GE(task.GetTimeUntilReady(), 0);
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.mCalls, 1);
}

TEST_F(AnimTaskTest, RepeatRules)
{
    struct Case {
        TAnimTask::ERepeatType type;
        unsigned frames[4];  // clock times of four frames
        int calls[4];        // Animate calls in each
    };
    const Case cases[] = {
        // Once after the delay, then every frame.
        {TAnimTask::kDelayOnce, {5, 10, 11, 12}, {0, 1, 1, 1}},
        // Each period counts from the frame that fired: 13 -> next at 23.
        {TAnimTask::kRepeatFromNow, {13, 22, 23, 32}, {1, 0, 1, 0}},
        // From the previous due time, at most once a frame: 10, 20, 30, ...
        {TAnimTask::kRepeatFixedRate, {13, 20, 45, 46}, {1, 1, 1, 1}},
        // Catching up: 50 ms late fires five times, until the due time (60) is no longer behind.
        {TAnimTask::kRepeatCatchUp, {60, 65, 70, 70}, {5, 1, 1, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.type));
        At(0);
        TAnimCountingTask task(mClock);
        EXPECT_EQ(task.SetDelay(10, c.type), 10);
        for (int i = 0; i < 4; ++i) {
            At(c.frames[i]);
            EXPECT_EQ(Frame(task), c.calls[i]) << "frame at " << c.frames[i];
        }
    }
}

TEST_F(AnimTaskTest, ABacklogOverASecondIsDropped)
{
    At(0);
    TAnimCountingTask task(mClock);
    task.SetDelay(10, TAnimTask::kRepeatCatchUp);
    At(1011); // 1001 ms late: fires once and counts from now
    EXPECT_EQ(Frame(task), 1);
    EXPECT_EQ(task.GetTimeUntilReady(), -10);
    At(1021 + 1000); // exactly 1000 ms late: catches up, one call per missed period
    EXPECT_EQ(Frame(task), 100);
}

TEST_F(AnimTaskTest, PauseDrawContextAndEnding)
{
    At(100);
    TAnimCountingTask task(mClock);
    task.SetDelay(20, TAnimTask::kRepeatFromNow);
    EXPECT_EQ(task.GetTimeUntilReady(), -20);
    EXPECT_FALSE(task.Ready(TTask::kDraw));
    task.SetRunAtDraw(true);
    EXPECT_TRUE(task.Ready(TTask::kDraw)) << "the draw context ignores the due time";

    task.Pause();
    EXPECT_EQ(task.GetTimeUntilReady(), -1);
    EXPECT_FALSE(task.Ready(TTask::kDraw)) << "pausing clears the draw flag";
    At(100000);
    EXPECT_FALSE(task.Ready(TTask::kUpdate));
    task.SetDelay(5, TAnimTask::kRepeatFixedRate); // a paused task counts from now
    EXPECT_EQ(task.GetTimeUntilReady(), -5);

    TAnimCountingTask finishing(mClock, false);
    EXPECT_FALSE(finishing.DoTask()) << "Animate's false ends the task";
}

TEST_F(AnimTaskTest, ChangingTheClockKeepsTheTimeLeft)
{
    At(100);
    TAnimCountingTask task(mClock);
    task.SetDelay(20, TAnimTask::kRepeatFromNow);
    auto other = TClock::Create();
    other->SetTime(500);
    task.SetClock(other);
    EXPECT_EQ(task.GetTimeUntilReady(), -20);
    EXPECT_FALSE(task.Ready(TTask::kUpdate));

    task.Pause();
    task.SetClock(mClock);
    EXPECT_EQ(task.GetTimeUntilReady(), -1) << "a paused task stays paused";
}

} // namespace
