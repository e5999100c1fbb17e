// TLRLevelRunner: a restaurant level without a window. Over the game's headless services
// (THeadlessGame: frame clocks, recorded sounds, one seeded generator) it adds the statistics,
// the score system and an object factory with the kitchen registered; it starts a level by
// number and runs it in frames of a fixed 1/60 s on the game timer. The restaurant's tests and
// the level bot run levels through it. One at a time; main thread only.
#pragma once
#include "core/str.h"
#include "restaurant/object_factory.h"
#include "shell/headless_game.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLevelData;
class TLRLevel;
class TUserData;

class TLRLevelRunner {
public:
    static constexpr float kFrameTime = THeadlessGame::kFrameTime;

    // The folder holds "assets/" like the built program's resources folder.
    TLRLevelRunner(const std::string& resourcesFolder, uint32_t seed);
    ~TLRLevelRunner();
    TLRLevelRunner(const TLRLevelRunner&) = delete;
    TLRLevelRunner& operator=(const TLRLevelRunner&) = delete;

    // Makes level 1 to 60 current in the casual (mode 0) or expert (1) story and builds it, the
    // game running and no tutorial step; any level built before is taken down first. The working record can be
    // prepared (equipment bought in the shop) before the level reads it. With the generator
    // seeded alike, a level plays the same after others as in a fresh runner.
    TLRLevel& StartLevel(unsigned level, int mode = 0, const std::function<void(TLevelData&)>& prepare = {});
    // Starts the level's tutorial as the start panel's Start button does (the casual story's
    // chain of the level, else the context hint its new equipment brings); nothing in another mode.
    void StartTutorial();
    // The tutorial's Skip button: its chain ends and the level is the player's.
    void SkipTutorial();
    // Takes the level down (nothing without one).
    void EndLevel();
    // One frame: the timers move on by 1/60 s, the level runs with the game timer's tick (0
    // while the game is paused), the sprites' animations move on, and on the frames of the draw
    // cadence the sprites are drawn.
    void Frame();
    // Draws the sprites (on the null renderer without a window) every this many frames (1
    // every frame); THeadlessGame::kDrawNever, as at first, never. The level plays the same
    // whatever the cadence.
    void SetDrawEvery(long frames) { mGame.SetDrawEvery(frames); }
    // Frames until the condition holds, at most the limit; whether it held.
    bool FramesUntil(const std::function<bool()>& done, int limit);
    void SetGamePause(bool paused) { mGame.SetGamePause(paused); }

    TLRLevel* GetLevel() const { return mLevel.get(); }
    TLRObjectFactory& GetFactory() { return mFactory; }
    TUserData& GetUser() const { return mGame.GetUser(); }
    // The sound effects played, in order.
    const std::vector<CV50::str>& GetSounds() const { return mGame.GetSounds(); }
    void ClearSounds() { mGame.ClearSounds(); }

private:
    THeadlessGame mGame;
    TLRObjectFactory mFactory;
    std::unique_ptr<TLRLevel> mLevel;
};
