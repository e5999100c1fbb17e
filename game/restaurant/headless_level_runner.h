// THeadlessLevelRunner: what both restaurant families' level runners share (TLRLevelRunner for
// worlds 2 to 6, TPSLevelRunner for the pirate ship). Over the game's headless services
// (THeadlessGame: frame clocks, recorded sounds, one seeded generator) it keeps the statistics
// and the family's score system, starts a level by number in a story mode from a working record
// the caller may prepare, and runs it in frames of a fixed 1/60 s on the game timer. A family
// adds its own work through two hooks: what else a level's end takes down and what else steps
// each frame after the level (the pirate ship's headless tutorial). One at a time; main thread only.
#pragma once
#include "framework/sprite_holder.h"
#include "framework/build_read.h"
#include "restaurant/level_sources.h"
#include "shell/headless_game.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

template <class Level, class ScoreSys>
class THeadlessLevelRunner {
public:
    static constexpr float kFrameTime = THeadlessGame::kFrameTime;

    // The folder holds "assets/" like the built program's resources folder.
    THeadlessLevelRunner(const std::string& resourcesFolder, uint32_t seed) : mGame(resourcesFolder, seed)
    {
        TStatistics::GetInstance();
        ScoreSys::Create();
    }
    virtual ~THeadlessLevelRunner()
    {
        TakeDown();
        ScoreSys::Delete();
        TStatistics::Delete();
    }
    THeadlessLevelRunner(const THeadlessLevelRunner&) = delete;
    THeadlessLevelRunner& operator=(const THeadlessLevelRunner&) = delete;

    // Makes the level current in the casual (mode 0) or expert (1) story and builds it, the game
    // running; any level built before is taken down first. The working record can be prepared
    // (equipment bought in the shop, the dish of the day) before the level reads it. The player
    // data keeps what earlier levels wrote (as the game keeps a profile); after NewPlayer and with
    // the generator seeded alike, a level plays the same after others as in a fresh runner.
    Level& StartLevel(unsigned level, int mode = 0, const std::function<void(TLevelData&)>& prepare = {})
    {
        EndLevel();
        mGame.AlignClocks();
        MakeCurrent(level, mode);
        if (prepare)
            prepare(GetUser().mCurrentRecord);
        ScoreSys::GetInstance()->Init();
        mGame.SetGamePause(false);
        mLevel = std::make_unique<Level>();
        return *mLevel;
    }
    // Makes the level current as StartLevel does, its working record prepared alike, and gives the
    // line the game's level start would refuse it with, or an empty text when it can be played: its
    // files judged (levelSources::CurrentLevelProblem), then the level built as the game builds it
    // and judged as built (buildRead::BuildJudged), and taken down again.
    CV50::str LevelProblem(unsigned level, int mode, levelFiles::TOrderKnown known,
                           const std::function<void(TLevelData&)>& prepare = {})
    {
        EndLevel();
        MakeCurrent(level, mode);
        TUserData& user = GetUser();
        if (prepare)
            prepare(user.mCurrentRecord);
        CV50::str problem =
            user.CurrentLevelProblem(known, levelSources::Files(user.mWorld, user.mCurrentRecord, user.mLevelElement));
        if (problem.bytes())
            return problem;
        problem = buildRead::BuildJudged(mLevel, int(user.mLevelInWorld), [] {
            ScoreSys::GetInstance()->Init();
            return std::make_unique<Level>();
        });
        EndLevel();
        MakeCurrent(level, mode);
        return problem;
    }
    // Takes any level down and makes the player data anew, as in a fresh runner: a level started
    // after it finds nothing the levels played before left in the player's progress (the shown
    // flags of the lessons, the records), so it plays as the first level of the runner would.
    void NewPlayer()
    {
        EndLevel();
        mGame.NewPlayer();
    }
    // Takes the level down, and what the family keeps with it (nothing without one).
    void EndLevel()
    {
        EndExtras();
        TakeDown();
    }
    // One frame: the timers move on by 1/60 s, the level runs with the game timer's tick (0
    // while the game is paused), the family's extras step, the sprites' animations move on, and
    // on the frames of the draw cadence the sprites are drawn.
    void Frame()
    {
        const float dt = mGame.Frame();
        if (mLevel)
            mLevel->Update(dt);
        StepExtras();
        mGame.EndFrame();
    }
    // Frames until the condition holds, at most the limit; whether it held.
    bool FramesUntil(const std::function<bool()>& done, int limit)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    // Draws the sprites (on the null renderer without a window) every this many frames (1
    // every frame); THeadlessGame::kDrawNever, as at first, never. The level plays the same
    // whatever the cadence.
    void SetDrawEvery(long frames) { mGame.SetDrawEvery(frames); }
    void SetGamePause(bool paused) { mGame.SetGamePause(paused); }

    Level* GetLevel() const { return mLevel.get(); }
    TUserData& GetUser() const { return mGame.GetUser(); }
    // The sound effects played, in order.
    const std::vector<CV50::str>& GetSounds() const { return mGame.GetSounds(); }
    void ClearSounds() { mGame.ClearSounds(); }

protected:
    // What a level's end takes down before the level.
    virtual void EndExtras() {}
    // What steps each frame after the level.
    virtual void StepExtras() {}

private:
    void MakeCurrent(unsigned level, int mode)
    {
        TUserData& user = GetUser();
        user.mGameMode = mode;
        user.mModeIndex = mode == 1 ? 1 : 0;
        user.SetCurrLevelNum(level);
    }
    void TakeDown()
    {
        mLevel.reset();
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            holder->RemoveChildren();
    }

    THeadlessGame mGame;
    std::unique_ptr<Level> mLevel;
};
