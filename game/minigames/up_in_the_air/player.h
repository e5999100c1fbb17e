// TFHUaPlayer: a headless player of up in the air for the tests and the benchmark. It sees the
// objects as a person does and clicks, through the runner's mouse door, one that carries a
// product the set still needs, no sooner than 0.3 s after it was thrown and no more than three
// times a second.
#pragma once

class TFHMgLevelRunner;
class TFHUaLevel;

class TFHUaPlayer {
public:
    static constexpr int kReactionFrames = 18; // 0.3 s
    static constexpr int kClickGapFrames = 20; // three clicks a second

    // Plays the runner's run to its end (or for the frames); the completed sets.
    static int Play(TFHMgLevelRunner& runner, TFHUaLevel& level, int maxFrames = 60 * 600);
};
