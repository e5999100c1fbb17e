// TPSLevelRunner: the pirate level's services over the headless game, taken down before it.
#include "pirate/level_runner.h"

#include "framework/sprite_holder.h"
#include "pirate/level.h"
#include "pirate/score_sys.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

TPSLevelRunner::TPSLevelRunner(const std::string& resourcesFolder, uint32_t seed) : mGame(resourcesFolder, seed)
{
    TStatistics::GetInstance();
    TPSScoreSys::Create();
}

TPSLevelRunner::~TPSLevelRunner()
{
    EndLevel();
    TPSScoreSys::Delete();
    TStatistics::Delete();
}

TPSLevel& TPSLevelRunner::StartLevel(unsigned level, int mode)
{
    EndLevel();
    mGame.AlignClocks();
    TUserData& user = GetUser();
    user.mGameMode = mode;
    user.mModeIndex = mode == 1 ? 1 : 0;
    user.SetCurrLevelNum(level);
    TPSScoreSys::GetInstance()->Init();
    mGame.SetGamePause(false);
    mLevel = std::make_unique<TPSLevel>();
    return *mLevel;
}

void TPSLevelRunner::EndLevel()
{
    mLevel.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

void TPSLevelRunner::Frame()
{
    const float dt = mGame.Frame();
    if (mLevel)
        mLevel->Update(dt);
    mGame.EndFrame();
}
