// TTimer on a clock the test sets by hand, sTimeInterval from XML, and cRandom's ranges and its
// configured seed.
#include "framework/random.h"
#include "core/platform.h"
#include "framework/time_interval.h"
#include "framework/timer.h"
#include "fs/xml.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// An engine clock on the test's own milliseconds: the engine's pause and start rules, with
// time that moves only when the test says so.
class SetClock : public CV50::TClock {
public:
    static std::shared_ptr<SetClock> Create() { return std::shared_ptr<SetClock>(new SetClock()); }

    void Start() override { mState.Start(now); }
    bool Pause() override { return mState.Pause(now); }
    void Reset() override
    {
        SetTime(0);
        Pause();
    }
    unsigned GetTime() override { return mState.GetTime(now); }
    void SetTime(unsigned t) override { mState.SetTime(now, t); }

    uint32_t now = 1000;

private:
    SetClock() = default;
    CV50::TClockState mState;
};

TEST(Timer, TicksAreSecondsCappedAtATenth)
{
    auto clock = SetClock::Create();
    TTimer timer(clock);
    EXPECT_EQ(timer.GetTickTime(), 0.0f);

    struct Step {
        uint32_t ms;
        float tick;
    } const steps[] = {{16, 0.016f}, {500, 0.1f}, {0, 0.0f}, {33, 0.033f}};
    for (const Step& step : steps) {
        clock->now += step.ms;
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetTickTime(), step.tick) << step.ms;
    }
}

TEST(Timer, ResumingGivesNoPausedSpan)
{
    auto clock = SetClock::Create();
    TTimer timer(clock);
    clock->now += 16;
    timer.Update();

    timer.SetPause(true);
    clock->now += 5000;
    timer.Update();
    EXPECT_EQ(timer.GetTickTime(), 0.0f);

    timer.SetPause(false);
    clock->now += 20;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetTickTime(), 0.020f);
}

TEST(GameRandom, RangesCoverTheirValues)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = cRandom::RandRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
        EXPECT_EQ(cRandom::RandRange(3, 3), 3);
        const float f = cRandom::RandFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(cRandom::RandFloatRange(2, 2), 2.0f);
    EXPECT_GE(cRandom::RandRange(INT_MIN, INT_MAX), INT_MIN); // the span does not overflow
}

TEST(GameRandom, FloatStaysBelowOneAtTheLargestDraw)
{
    EXPECT_LT(cRandom::DrawToFloat(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(cRandom::DrawToFloat(0xFFFFFFFFu), 1.0f - 1.0f / 16777216.0f);
    EXPECT_EQ(cRandom::DrawToFloat(0), 0.0f);
}

// The configured seed is read whole within the 32 bits: a level seeded with one that is not
// ("12abc" is no number, never 12) names it once a run and draws a seed of its own.
TEST(GameRandom, AConfiguredSeedIsReadWhole)
{
    const struct {
        const char* value;
        long long seed; // -1: a seed drawn by the level
        const char* fault; // after "ERROR: setting levelseed ", or null for no line
    } cases[] = {
        {"7", 7, nullptr},
        {" 4294967295 ", 4294967295LL, nullptr},
        {"12abc", -1, "is \"12abc\", no number; the value is refused"},
        {"-1", -1, "is -1, out of its range 0 to 4294967295; the value is refused"},
        {"4294967296", -1, "is 4294967296, out of its range 0 to 4294967295; the value is refused"},
    };
    const CV50::str key(cRandom::kLevelSeedKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CV50::TPlatform::SetConfig(key, CV50::str(c.value));
        scripttest::TDebugCapture debug;
        const uint32_t seed = cRandom::SeedLevel(1);
        if (c.seed >= 0)
            EXPECT_EQ(seed, uint32_t(c.seed));
        const std::string expected = c.fault ? "ERROR: setting levelseed " + std::string(c.fault) + "\n" : "";
        EXPECT_EQ(debug.Take(), expected + "level 1 seed " + std::to_string(seed) + "\n");
    }
    CV50::TPlatform::SetConfig(key, CV50::str());
}

TEST(TimeInterval, LoadsFixedOrRandomDurations)
{
    TiXmlElement fixed("wait");
    fixed.SetAttribute("val", "3");
    fixed.SetAttribute("min", "9");
    sTimeInterval interval;
    interval.load(&fixed);
    EXPECT_EQ(interval.mMin, 3.0f);
    EXPECT_EQ(interval.mMax, 3.0f);
    interval.Reset();
    EXPECT_EQ(interval.mDuration, 3.0f);
    interval.Advance(1.0f);
    EXPECT_FALSE(interval.Elapsed());
    interval.Advance(2.0f);
    EXPECT_TRUE(interval.Elapsed());

    TiXmlElement ranged("wait");
    ranged.SetAttribute("val", "");
    ranged.SetAttribute("min", "1");
    ranged.SetAttribute("max", "2");
    interval.load(&ranged);
    std::set<float> durations;
    for (int i = 0; i < 20; ++i) {
        interval.Reset();
        EXPECT_EQ(interval.mElapsed, 0.0f);
        EXPECT_GE(interval.mDuration, 1.0f);
        EXPECT_LT(interval.mDuration, 2.0f);
        durations.insert(interval.mDuration);
    }
    EXPECT_GT(durations.size(), 1u);
}

TEST(TimeInterval, AnIntervalWithNeitherValueNorRangeIsNamedOnce)
{
    const struct {
        const char* element;
        const char* log;
    } cases[] = {
        {"<time_sit_wait val=\"\"/>", "ERROR: c_customers.xml: time_sit_wait val is no number and the element gives "
                                        "no \"min\" or \"max\": the duration is 0\n"},
        {"<time_sit_wait/>", "ERROR: c_customers.xml: time_sit_wait val is no number and the element gives no "
                             "\"min\" or \"max\": the duration is 0\n"},
        // An empty value with a range, or a range with one end, keeps its meaning.
        {"<time_sit_wait val=\"\" min=\"1\" max=\"2\"/>", ""},
        {"<time_sit_wait max=\"2\"/>", ""},
    };
    for (const auto& c : cases) {
        CV50::TXmlDocument document("c_customers.xml");
        ASSERT_TRUE(document.LoadText(c.element));
        scripttest::TDebugCapture debug;
        sTimeInterval interval;
        interval.load(document.RootElement());
        EXPECT_EQ(debug.Take(), c.log) << c.element;
        EXPECT_EQ(interval.mMax, c.log[0] ? 0.0f : 2.0f) << c.element;
    }

    // Every guest of a kind reads the same element: it is named once.
    CV50::TXmlDocument document("c_customers.xml");
    ASSERT_TRUE(document.LoadText(cases[0].element));
    sTimeInterval interval;
    scripttest::TDebugCapture debug;
    interval.load(document.RootElement());
    interval.load(document.RootElement());
    EXPECT_EQ(debug.Take(), cases[0].log);
}

} // namespace
