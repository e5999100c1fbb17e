// TLRLevelRunner: the restaurant's services over the headless game, taken down before it.
#include "restaurant/level_runner.h"

#include "framework/sprite_holder.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/level.h"
#include "restaurant/score_sys.h"
#include "restaurant/tutorial_manager.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

TLRLevelRunner::TLRLevelRunner(const std::string& resourcesFolder, uint32_t seed) : mGame(resourcesFolder, seed)
{
    TStatistics::GetInstance();
    TLRScoreSys::Create();
    RegisterKitchenClasses(mFactory);
}

TLRLevelRunner::~TLRLevelRunner()
{
    EndLevel();
    TLRScoreSys::Delete();
    TStatistics::Delete();
}

TLRLevel& TLRLevelRunner::StartLevel(unsigned level, int mode, const std::function<void(TLevelData&)>& prepare)
{
    EndLevel();
    mGame.AlignClocks();
    TUserData& user = GetUser();
    user.mGameMode = mode;
    user.mModeIndex = mode == 1 ? 1 : 0;
    user.SetCurrLevelNum(level);
    if (prepare)
        prepare(user.mCurrentRecord);
    TLRScoreSys::GetInstance()->Init();
    SetGamePause(false);
    mLevel = std::make_unique<TLRLevel>();
    // As the game-loop window does once the level is built: no tutorial until Start is pressed.
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->StartTutorial(0);
    return *mLevel;
}

void TLRLevelRunner::StartTutorial()
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance(); tutorial && mLevel)
        tutorial->StartTutorial(int(GetUser().GetCurrLevelNum()));
}

void TLRLevelRunner::SkipTutorial()
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->SkipTutorial();
}

void TLRLevelRunner::EndLevel()
{
    mLevel.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

bool TLRLevelRunner::FramesUntil(const std::function<bool()>& done, int limit)
{
    for (int frame = 0; frame < limit; ++frame) {
        if (done())
            return true;
        Frame();
    }
    return done();
}

void TLRLevelRunner::Frame()
{
    const float dt = mGame.Frame();
    if (mLevel)
        mLevel->Update(dt);
    mGame.EndFrame();
}
