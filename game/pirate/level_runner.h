// TPSLevelRunner: a pirate-ship level (world 1) without a window. Over the game's headless
// services (THeadlessGame: frame clocks, recorded sounds, one seeded generator) it adds the
// statistics and the pirate score system, starts a level by number as the game loop does (no
// tutorial) and runs it in frames of a fixed 1/60 s on the game timer. The level bot plays world
// 1 through it. One at a time; main thread only.
#pragma once
#include "shell/headless_game.h"

#include <cstdint>
#include <memory>
#include <string>

class TPSLevel;
class TUserData;

class TPSLevelRunner {
public:
    static constexpr float kFrameTime = THeadlessGame::kFrameTime;

    // The folder holds "assets/" like the built program's resources folder.
    TPSLevelRunner(const std::string& resourcesFolder, uint32_t seed);
    ~TPSLevelRunner();
    TPSLevelRunner(const TPSLevelRunner&) = delete;
    TPSLevelRunner& operator=(const TPSLevelRunner&) = delete;

    // Makes level 1 to 10 current in the casual (mode 0) or expert (1) story and builds it, the
    // game running; any level built before is taken down first. With the generator seeded
    // alike, a level plays the same after others as in a fresh runner.
    TPSLevel& StartLevel(unsigned level, int mode = 0);
    // Takes the level down (nothing without one).
    void EndLevel();
    // One frame: the timers move on by 1/60 s, the level runs with the game timer's tick, the
    // sprites' animations move on, and on the frames of the draw cadence the sprites are drawn.
    void Frame();
    // Draws the sprites (on the null renderer without a window) every this many frames (1
    // every frame); THeadlessGame::kDrawNever, as at first, never. The level plays the same
    // whatever the cadence.
    void SetDrawEvery(long frames) { mGame.SetDrawEvery(frames); }

    TPSLevel* GetLevel() const { return mLevel.get(); }
    TUserData& GetUser() const { return mGame.GetUser(); }

private:
    THeadlessGame mGame;
    std::unique_ptr<TPSLevel> mLevel;
};
