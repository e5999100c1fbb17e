// THeadlessGame: the game's services without a window, for the level runners of the
// restaurants and the mini-games (the tests, the level bot, the benchmarks). It assembles the
// engine's services over a resources folder (no audio device needed), then the game's
// resources, timers, sprites, audio, player data and progress, in the program's order, and
// takes them down in reverse. Every timer follows the frame count, never the wall clock; every
// sound effect played is recorded by name; the process's clock is held at the frames' time while
// it lives, so animations and engine timers follow the frames too; every random draw comes from the game's one
// generator, seeded here. The held sprites' animations move on every frame, after the rules, as
// in the game loops; drawing them (every frame, every few frames or never) only shows them. One
// at a time; main thread only.
#pragma once
#include "core/str.h"
#include "shell/player_progress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TUserData;
namespace CV50 {
class TBootstrapper;
class TClock;
class TPrefsDB;
} // namespace CV50

class THeadlessGame {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // Frames in a whole 50 ms: the frames' times, rounded to milliseconds, repeat with it.
    static constexpr long kAlignFrames = 3;
    // The draw cadence that never draws.
    static constexpr long kDrawNever = 0;
    enum class ePlayerData { kInMemory, kPrefsFile };

    // The folder holds "assets/" like the built program's resources folder. With kPrefsFile the
    // player data and the blackboard live in a real preferences file, as in the program.
    THeadlessGame(const std::string& resourcesFolder, uint32_t seed, ePlayerData data = ePlayerData::kInMemory);
    ~THeadlessGame();
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;

    // The clocks move on by 1/60 s and the timers update; answers the game timer's tick (0
    // while the game is paused).
    float Frame();
    // After the frame's rules: the sprite holder's animations move on to the frame's time, and
    // on every frame of the draw cadence the holder is drawn (on the null renderer without a
    // window).
    void EndFrame();
    // The holder is drawn every this many frames (1 every frame); kDrawNever (the default: the
    // drawing shows the state, it moves nothing on), or less, never.
    void SetDrawEvery(long frames) { mDrawEvery = frames > 0 ? frames : kDrawNever; }
    long GetDrawEvery() const { return mDrawEvery; }
    // Runs frames until the frame count is a whole number of kAlignFrames, as at the start:
    // from there the clocks' rounding goes on as from the start, so a level begun there plays
    // exactly as in a fresh game.
    void AlignClocks();
    void SetGamePause(bool paused);
    // The player data made anew, as the game began: nothing an earlier level or lesson wrote into
    // it (records, the lessons' shown flags, medals) is left. Nothing may hold the old one.
    void NewPlayer();

    TUserData& GetUser() const;
    long GetFrames() const { return mFrames; }
    // The sound effects played, in order.
    const std::vector<CV50::str>& GetSounds() const { return mSounds; }
    void ClearSounds() { mSounds.clear(); }

private:
    std::unique_ptr<CV50::TBootstrapper> mBoot;
    std::unique_ptr<CV50::TPrefsDB> mPrefs;
    std::vector<std::shared_ptr<CV50::TClock>> mClocks;
    long mFrames = 0;
    long mDrawEvery = kDrawNever;
    unsigned mStartMs = 0; // the process clock when the game began
    TPlayerProgressLink mProgress;
    std::vector<CV50::str> mSounds;
};
