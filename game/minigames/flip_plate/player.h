// TFHFpPlayer: a headless player of flip the plate for the tests and the benchmark. It sees
// the plates as a person does and clicks, through the runner's mouse door, a shown wanted
// plate no sooner than 0.3 s after it appeared and no more than three times a second.
#pragma once
#include <map>

class TFHFpLevel;
class TFHFpObject;
class TFHMgLevelRunner;

class TFHFpPlayer {
public:
    static constexpr int kReactionFrames = 18; // 0.3 s
    static constexpr int kClickGapFrames = 20; // three clicks a second

    // Plays the runner's run to its end (or for the frames); the completed sets.
    static int Play(TFHMgLevelRunner& runner, TFHFpLevel& level, int maxFrames = 60 * 600);
};
