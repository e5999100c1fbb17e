// TFHMgLevelRunner: the services of a headless run, set up in the program's order and taken
// down in reverse.
#include "minigames/level_runner.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "framework/audio_manager.h"
#include "framework/data_container.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "minigames/level_cycle.h"
#include "minigames/tutorial.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "shell/user_data.h"

#include <cmath>

TFHMgLevelRunner::TFHMgLevelRunner(const std::string& resourcesFolder, uint32_t seed)
{
    cRandom::Seed(seed);
    CV50::TPlatformData::SetResourcesFolder(resourcesFolder);
    CV50::TDisplay::GetInstance();
    mBoot = std::make_unique<CV50::TBootstrapper>();
    mBoot->AssembleServices();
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
    mPrefs = std::make_unique<CV50::TPrefsDB>(true);
    cDataContainer::Create(mPrefs.get());
    TUserData::Create(mPrefs.get());
    TShellLinks::SetPlayerProgress(&mProgress);
}

TFHMgLevelRunner::~TFHMgLevelRunner()
{
    EndLevel();
    TShellLinks::SetPlayerProgress(nullptr);
    TUserData::Delete();
    cDataContainer::Delete();
    mPrefs.reset();
    TAudioManager::Delete();
    TSpriteHolder::Delete();
    TUtils::Delete();
    TResourceManager::Delete();
    mBoot->DestroyServices();
    CV50::TPlatformData::SetResourcesFolder("");
}

TUserData& TFHMgLevelRunner::GetUser() const
{
    return *TUserData::GetInstance();
}

TFHMgLevel& TFHMgLevelRunner::StartLevel(const sMgGameInfo& game, unsigned storyLevel, int mode,
                                         const TMakeLevel& make, bool tutorial)
{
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
    ++mFrames;
    const auto now = unsigned(std::lround(double(mFrames) * 1000.0 / 60.0));
    for (const auto& clock : mClocks)
        clock->SetTime(now);
    TUtils* utils = TUtils::GetInstance();
    utils->UpdateTimers();
    const float dt = utils->GetTimer(TUtils::kGameTimer).GetTickTime();
    if (mTutorial)
        mTutorial->Update(dt);
    if (mLevel)
        mLevel->Update(mTutorial && mTutorial->LockedTimer() ? 0.0f : dt);
}

bool TFHMgLevelRunner::RunToEnd(int maxFrames)
{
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

void TFHMgLevelRunner::SetGamePause(bool paused)
{
    TUtils::GetInstance()->SetGamePause(paused);
}
