// TFHStPlayer: a headless player of the stacker for the tests and the benchmark. It sees the
// falling products as a person does and moves the pointer, through the runner's mouse door,
// at a hand's speed: a product is noticed 0.25 s after it appears; it steers under the good
// product that lands first among those it can still reach, and steps aside from a bad one
// about to land on the tray.
#pragma once

class TFHStackerLevel;
class TFHMgLevelRunner;

class TFHStPlayer {
public:
    static constexpr int kReactionFrames = 15;     // 0.25 s
    static constexpr float kPointerSpeed = 900.0f; // pixels a second

    // Plays the runner's run to its end (or for the frames); the completed sets.
    static int Play(TFHMgLevelRunner& runner, TFHStackerLevel& level, int maxFrames = 60 * 600);
};
