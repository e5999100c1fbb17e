// TClock and TGoodClock on the platform's real milliseconds: lower bounds and generous upper bounds.
#include "core/clock.h"

#include <gtest/gtest.h>

#include "platform/platform_data.h"

using CV50::TClock;
using CV50::TPlatformData;

namespace {
// Used in upper bounds alone. The lower bounds rest on the sleeps, which may run longer than asked
// but not shorter.
constexpr unsigned kClockSlack = 2000; // a loaded machine may stall a thread this long
}

TEST(Clock, NewClockStandsAtZeroUntilStarted)
{
    auto clock = TClock::Create();
    // A clock that ran from its creation would show these 20 ms in the next check.
    TPlatformData::Sleep(20);
    EXPECT_EQ(clock->GetTime(), 0u);
    clock->Start();
    TPlatformData::Sleep(30);
    const unsigned t = clock->GetTime();
    EXPECT_GE(t, 30u);
    EXPECT_LT(t, 30u + kClockSlack);
}

TEST(Clock, PauseFreezesAndStartContinuesWithoutAJump)
{
    auto clock = TClock::Create();
    clock->Start();
    TPlatformData::Sleep(20);
    // Pause answers whether the clock was already paused: false for this first call, true for the
    // second one below.
    EXPECT_FALSE(clock->Pause());
    const unsigned frozen = clock->GetTime();
    TPlatformData::Sleep(50);
    EXPECT_TRUE(clock->Pause());
    EXPECT_EQ(clock->GetTime(), frozen);

    clock->Start();
    const unsigned resumed = clock->GetTime();
    EXPECT_GE(resumed, frozen);
    EXPECT_LT(resumed, frozen + kClockSlack);
    TPlatformData::Sleep(30);
    // Counted from the frozen reading, since the resumed clock adds to the time it held.
    EXPECT_GE(clock->GetTime(), frozen + 30);
}

TEST(Clock, SetTimeJumpsAndKeepsTheRunningState)
{
    auto running = TClock::Create();
    running->Start();
    running->SetTime(5000);
    TPlatformData::Sleep(20);
    const unsigned t = running->GetTime();
    // 5000 set while running plus the 20 ms slept gives at least 5020, so SetTime did not stop the
    // clock.
    EXPECT_GE(t, 5020u);
    EXPECT_LT(t, 5000u + kClockSlack);

    auto paused = TClock::Create();
    paused->SetTime(700);
    TPlatformData::Sleep(20);
    // A clock not yet started takes the new time and holds it through the sleep.
    EXPECT_EQ(paused->GetTime(), 700u);
}

TEST(Clock, ResetStopsAtZeroAndTheNextStartCountsFromZero)
{
    auto clock = TClock::Create();
    clock->Start();
    TPlatformData::Sleep(30);
    clock->Reset();
    TPlatformData::Sleep(30);
    // Exactly 0 after another 30 ms shows that Reset stops the clock as well as clearing it.
    EXPECT_EQ(clock->GetTime(), 0u);
    clock->Start();
    EXPECT_LT(clock->GetTime(), kClockSlack);
    TPlatformData::Sleep(20);
    EXPECT_GE(clock->GetTime(), 20u);
}

TEST(Clock, AnswersItsClassIdentity)
{
    auto clock = TClock::Create();
    EXPECT_TRUE(clock->IsKindOf(TClock::ClassId()));
    // One past the class's own id stands for a foreign class.
    EXPECT_FALSE(clock->IsKindOf(TClock::ClassId() + 1));
    EXPECT_STREQ(clock->GetTypeName(), "TClock");
    EXPECT_EQ(clock->shared_from_this(), clock);
}

TEST(GoodClock, StopwatchPausesAndResumes)
{
    CV50::TGoodClock watch;
    EXPECT_EQ(watch.GetTime(), 0u);
    watch.Start();
    TPlatformData::Sleep(30);
    watch.Pause();
    const unsigned frozen = watch.GetTime();
    EXPECT_GE(frozen, 30u);
    TPlatformData::Sleep(30);
    EXPECT_EQ(watch.GetTime(), frozen);
    watch.Start();
    EXPECT_LT(watch.GetTime(), frozen + kClockSlack);
}
