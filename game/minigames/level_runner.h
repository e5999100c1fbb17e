// TFHMgLevelRunner: a mini-game run without a window, for the tests, the headless player and
// the benchmark. Over the game's headless services (THeadlessGame: frame clocks, recorded
// sounds, one seeded generator, the player data and the blackboard over a real preferences
// file) it starts a run of a story level and steps it as the loop window does: frames of a
// fixed 1/60 s on the game timer, the tutorial first (its lock stops the run's clock), clicks
// through the level's mouse handlers. One at a time; main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "minigames/game_info.h"
#include "shell/headless_game.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFHMgLevel;
class TFHMgTutorial;
class TUserData;

class TFHMgLevelRunner {
public:
    static constexpr float kFrameTime = THeadlessGame::kFrameTime;
    using TMakeLevel = std::function<std::unique_ptr<TFHMgLevel>()>;

    // The folder holds "assets/" like the built program's resources folder.
    TFHMgLevelRunner(const std::string& resourcesFolder, uint32_t seed);
    ~TFHMgLevelRunner();
    TFHMgLevelRunner(const TFHMgLevelRunner&) = delete;
    TFHMgLevelRunner& operator=(const TFHMgLevelRunner&) = delete;

    // Makes story level 1 to 60 current in the casual (0) or expert (1) story and starts a
    // run of the game there, the game timer running. With tutorial, the game's tutorial is
    // made for the run (as the loop makes it on its tutorial run); otherwise there is none.
    TFHMgLevel& StartLevel(const sMgGameInfo& game, unsigned storyLevel, int mode, const TMakeLevel& make,
                           bool tutorial = false);
    void EndLevel();
    // One frame as the loop runs it: the tutorial and the run, then the sprites' animations;
    // the sprites are drawn on the frames of the draw cadence (none unless set).
    void Frame();
    // Draws the sprites every this many frames (1 every frame); THeadlessGame::kDrawNever, as at
    // first, never.
    void SetDrawEvery(long frames) { mGame.SetDrawEvery(frames); }
    // Until the run has finished or the frames are spent; true when it finished.
    bool RunToEnd(int maxFrames);
    // The pointer moves to the point.
    void Move(const CV50::TPoint& point);
    // The pointer moves to the point, then the button goes down and up there.
    void Click(const CV50::TPoint& point);
    void SetGamePause(bool paused) { mGame.SetGamePause(paused); }

    TFHMgLevel* GetLevel() const { return mLevel.get(); }
    TFHMgTutorial* GetTutorial() const { return mTutorial.get(); }
    TUserData& GetUser() const { return mGame.GetUser(); }
    long GetFrames() const { return mGame.GetFrames(); }
    const std::vector<CV50::str>& GetSounds() const { return mGame.GetSounds(); }
    void ClearSounds() { mGame.ClearSounds(); }

private:
    THeadlessGame mGame;
    std::unique_ptr<TFHMgTutorial> mTutorial;
    std::unique_ptr<TFHMgLevel> mLevel;
};
