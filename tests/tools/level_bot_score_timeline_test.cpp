// The score against the day's clock: a goal is held from where the score last came up to it, a
// fall below it starts the hold anew, what a stopped clock earns is held from the day's start, and
// what the last guests pay after the day counts at its end.
#include "levels/score_timeline.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr float kDay = 200.0f;

// A timeline of the changes (seconds the clock ran, score), one frame each.
TScoreTimeline Played(std::initializer_list<std::pair<float, unsigned>> changes)
{
    TScoreTimeline timeline(kDay);
    for (const auto& [clockRun, score] : changes)
        timeline.Add(clockRun, score);
    return timeline;
}

} // namespace

TEST(ScoreTimelineTest, AGoalIsHeldFromWhereTheScoreLastCameUpToIt)
{
    // A guest left angry at 80 s: the score fell from 100 to 40, and came back to 110 at 120 s.
    const TScoreTimeline timeline = Played({{10, 50}, {60, 100}, {80, 40}, {100, 40}, {120, 110}, {kDay, 110}});
    const struct {
        unsigned goal;
        float from;
    } cases[] = {
        {0, 0.0f},                        // held before anything happened
        {40, 0.05f},                      // the fall stays at the goal: held since 10 s
        {45, 0.6f},                       // the fall went below it: held only since 120 s
        {100, 0.6f},                      // reached at 60 s, lost at 80 s
        {110, 0.6f},                      // the last score
        {111, TScoreTimeline::kNotHeld}, // never held to the end
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(timeline.HeldFrom(c.goal), c.from) << "goal " << c.goal;

    const TScoreTimeline::THeld held = timeline.Held();
    EXPECT_EQ(held[0], 0u);
    EXPECT_EQ(held[1], 40u) << "from 10 s on the score never fell below 40";
    EXPECT_EQ(held[8], 40u);
    EXPECT_EQ(held[11], 40u) << "at 110 s the score is still 40";
    EXPECT_EQ(held[12], 110u);
    EXPECT_EQ(held[TScoreTimeline::kParts], 110u);
}

TEST(ScoreTimelineTest, TheStoppedClockHoldsFromTheStartAndTheLastGuestsAtTheEnd)
{
    // A tutorial earns 30 with the clock standing; the last guest pays once the day is over.
    const TScoreTimeline timeline = Played({{0, 10}, {0, 30}, {50, 80}, {kDay, 80}, {kDay, 95}});
    EXPECT_FLOAT_EQ(timeline.HeldFrom(30), 0.0f);
    EXPECT_FLOAT_EQ(timeline.HeldFrom(31), 0.25f);
    EXPECT_FLOAT_EQ(timeline.HeldFrom(90), 1.0f);
    const TScoreTimeline::THeld held = timeline.Held();
    EXPECT_EQ(held[0], 30u) << "what the tutorial earned is held as the day starts";
    EXPECT_EQ(held[TScoreTimeline::kParts - 1], 80u);
    EXPECT_EQ(held[TScoreTimeline::kParts], 95u);
}
