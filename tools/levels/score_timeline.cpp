// TScoreTimeline: the changes of the score, and what they held from when.
#include "levels/score_timeline.h"

#include <algorithm>

namespace {
// The clock reaches a part's moment when it is this close to it (a frame is 1/60 s).
constexpr float kClockSlack = 1e-3f;
} // namespace

TScoreTimeline::TScoreTimeline(float day) : mDay(day), mChanges{{0.0f, 0u}} {}

void TScoreTimeline::Add(float clockRun, unsigned score)
{
    if (score != mChanges.back().score)
        mChanges.push_back({clockRun, score});
}

float TScoreTimeline::HeldFrom(unsigned goal) const
{
    if (mChanges.back().score < goal)
        return kNotHeld;
    // The score holds the goal from the first change of its last run at or above it.
    size_t from = mChanges.size() - 1;
    while (from > 0 && mChanges[from - 1].score >= goal)
        --from;
    return mDay > 0.0f ? std::clamp(mChanges[from].clockRun / mDay, 0.0f, 1.0f) : 0.0f;
}

TScoreTimeline::THeld TScoreTimeline::Held() const
{
    // leastFrom[i]: the least score of change i and every later one.
    std::vector<unsigned> leastFrom(mChanges.size());
    unsigned least = mChanges.back().score;
    for (size_t i = mChanges.size(); i-- > 0;)
        leastFrom[i] = least = std::min(least, mChanges[i].score);
    THeld held{};
    size_t current = 0; // the change in force at the part's moment
    for (int part = 0; part <= kParts; ++part) {
        const float moment = mDay * float(part) / float(kParts) + kClockSlack;
        while (current + 1 < mChanges.size() && mChanges[current + 1].clockRun <= moment)
            ++current;
        held[size_t(part)] = leastFrom[current];
    }
    return held;
}
