// TFHMgLevelRunner: a mini-game's run over the headless game.
#include "minigames/level_runner.h"

#include "framework/sprite_holder.h"
#include "minigames/level_cycle.h"
#include "minigames/tutorial.h"
#include "shell/user_data.h"

// Holds one run at a time. StartLevel sets the player data, then makes the tutorial and last the
// level, because a level picks its file by the player's world and level and finds the tutorial
// through its global instance. Frame steps both, and Click and Move go straight to the level's
// mouse handlers.
TFHMgLevelRunner::TFHMgLevelRunner(const std::string& resourcesFolder, uint32_t seed)
    : mGame(resourcesFolder, seed, THeadlessGame::ePlayerData::kPrefsFile)
{
}

TFHMgLevelRunner::~TFHMgLevelRunner()
{
    EndLevel();
}

TFHMgLevel& TFHMgLevelRunner::StartLevel(const sMgGameInfo& game, unsigned storyLevel, int mode,
                                         const TMakeLevel& make, bool tutorial)
{
    // The old tutorial must be gone before a new one is made, as both answer to one global
    // instance.
    EndLevel();
    TUserData& user = GetUser();
    user.mGameMode = mode;
    user.mModeIndex = mode == 1 ? 1 : 0;
    user.SetCurrLevelNum(storyLevel);
    SetGamePause(false);
    mTutorial = std::make_unique<TFHMgTutorial>(CV50::str(game.mTutorialFile), game.mTutorialSteps,
                                                game.mParseTutorialStep);
    mTutorial->SetSkipResultKey(CV50::str(game.mResultKey));
    if (!tutorial)
        mTutorial->SkipAll(false);
    mLevel = make();
    return *mLevel;
}

void TFHMgLevelRunner::EndLevel()
{
    mLevel.reset();
    mTutorial.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

void TFHMgLevelRunner::Frame()
{
    const float dt = mGame.Frame();
    if (mTutorial)
        mTutorial->Update(dt);
    // A locked timer passes 0, on which the level's Update returns at once: countdown, objects and
    // effects wait too.
    if (mLevel)
        mLevel->Update(mTutorial && mTutorial->LockedTimer() ? 0.0f : dt);
    mGame.EndFrame();
}

bool TFHMgLevelRunner::RunToEnd(int maxFrames)
{
    // Tested before each frame, so a finished run takes no further one.
    for (int i = 0; i < maxFrames && mLevel && !mLevel->Finished(); ++i)
        Frame();
    return mLevel && mLevel->Finished();
}

void TFHMgLevelRunner::Move(const CV50::TPoint& point)
{
    if (mLevel)
        mLevel->OnMouseMove(point);
}

void TFHMgLevelRunner::Click(const CV50::TPoint& point)
{
    if (!mLevel)
        return;
    mLevel->OnMouseMove(point);
    mLevel->OnMouseDown(point);
    mLevel->OnMouseUp(point);
}
