// TLRLevelRunner: the services of a headless level, set up in the program's order and taken
// down in reverse.
#include "restaurant/level_runner.h"

#include "app/bootstrapper.h"
#include "assets/asset_manager.h"
#include "core/clock.h"
#include "core/monotonic_time.h"
#include "framework/audio_manager.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/loader.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/level.h"
#include "restaurant/score_sys.h"
#include "restaurant/tutorial_manager.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <cmath>

TLRLevelRunner::TLRLevelRunner(const std::string& resourcesFolder, uint32_t seed)
{
    cRandom::Seed(seed);
    CV50::TPlatformData::SetResourcesFolder(resourcesFolder);
    CV50::TDisplay::GetInstance();
    mBoot = std::make_unique<CV50::TBootstrapper>();
    mBoot->AssembleServices();
    // No window ever gives the loader thread a GL context: it is stopped at once, so a picture
    // or animation asked for now (an animation's frame count) loads on this thread.
    CV50::TAssetManager::GetInstance()->Idle();
    if (CV50::TLoader* loader = CV50::TLoader::GetInstance()) {
        loader->ExitRequest();
        while (loader->IsRunning())
            CV50::qnSleepMs(1);
    }
    TResourceManager::Create();
    // Every timer follows the frame count, never the wall clock.
    TUtils::Create([this] {
        mClocks.push_back(CV50::TClock::Create());
        return mClocks.back();
    });
    TSpriteHolder::Create();
    TAudioManager::Create(CV50::TClock::Create())->SetPlayListener([this](const CV50::str& name) {
        mSounds.push_back(name);
    });
    TUserData::Create(nullptr);
    TShellLinks::SetPlayerProgress(&mProgress);
    TStatistics::GetInstance();
    TLRScoreSys::Create();
    RegisterKitchenClasses(mFactory);
}

TLRLevelRunner::~TLRLevelRunner()
{
    EndLevel();
    TLRScoreSys::Delete();
    TStatistics::Delete();
    TShellLinks::SetPlayerProgress(nullptr);
    TUserData::Delete();
    TAudioManager::Delete();
    TSpriteHolder::Delete();
    TUtils::Delete();
    TResourceManager::Delete();
    mBoot->DestroyServices();
    CV50::TPlatformData::SetResourcesFolder("");
}

TUserData& TLRLevelRunner::GetUser() const
{
    return *TUserData::GetInstance();
}

TLRLevel& TLRLevelRunner::StartLevel(unsigned level, int mode, const std::function<void(TLevelData&)>& prepare)
{
    EndLevel();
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

void TLRLevelRunner::EndLevel()
{
    mLevel.reset();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChildren();
}

void TLRLevelRunner::Frame()
{
    ++mFrames;
    const auto now = unsigned(std::lround(mFrames * 1000.0 / 60.0));
    for (const auto& clock : mClocks)
        clock->SetTime(now);
    TUtils* utils = TUtils::GetInstance();
    utils->UpdateTimers();
    if (mLevel)
        mLevel->Update(utils->GetTimer(TUtils::kGameTimer).GetTickTime());
}

void TLRLevelRunner::SetGamePause(bool paused)
{
    TUtils::GetInstance()->SetGamePause(paused);
}
