// TScoreTimeline: a level's score against the day's clock, as one play went. A goal is held from
// the moment the score reaches it and stays at or above it to the level's end. The clock is the
// day's own: it stands still while a tutorial holds the level, so what a tutorial alone earns is
// held from the day's start. Shares are of the day's length: 0 its start, 1 its end (the last
// guests may still pay after it, which counts as 1).
#pragma once
#include <array>
#include <vector>

class TScoreTimeline {
public:
    // The day is cut into so many parts for Held().
    static constexpr int kParts = 20;
    using THeld = std::array<unsigned, kParts + 1>;
    // The share HeldFrom gives for a goal the score ends below.
    static constexpr float kNotHeld = -1.0f;

    // day: the length of the level's day in seconds.
    explicit TScoreTimeline(float day);

    // After a frame: the seconds the day's clock has run and the score.
    void Add(float clockRun, unsigned score);

    // The share of the day at which the score first held the goal; kNotHeld when it ends below it.
    float HeldFrom(unsigned goal) const;

    // The highest score held from each kParts-th of the day on: held[k] is the least score from
    // that moment to the end, so held[0] is what the day holds from its start and held[kParts]
    // the last score. It never falls from one part to the next.
    THeld Held() const;

private:
    struct sChange {
        float clockRun;
        unsigned score;
    };
    float mDay;
    std::vector<sChange> mChanges; // the score at the start and each change of it, in play order
};
