// THeadlessGame: the services set up in the program's order and taken down in reverse.
#include "shell/headless_game.h"

#include "app/bootstrapper.h"
#include "assets/asset_manager.h"
#include "core/clock.h"
#include "core/monotonic_time.h"
#include "framework/audio_manager.h"
#include "framework/data_container.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/loader.h"
#include "render/renderer.h"
#include "shell/user_data.h"

#include <cmath>

THeadlessGame::THeadlessGame(const std::string& resourcesFolder, uint32_t seed, ePlayerData data)
{
    mStartMs = CV50::qnMsSinceStart();
    CV50::qnHoldMsAt(mStartMs);
    cRandom::Seed(seed);
    CV50::TPlatformData::SetResourcesFolder(resourcesFolder);
    CV50::TDisplay::GetInstance();
    mBoot = std::make_unique<CV50::TBootstrapper>();
    mBoot->AssembleServices();
    // Without a window the asset loader never gets its GL context: a texture asked for at once
    // stays unloaded instead of being waited for (a test that opens a window gets real ones).
    if (CV50::TRenderer* renderer = CV50::TRenderer::PeekInstance())
        renderer->SetOption(CV50::str("gfxnull"), CV50::str(CV50::TDisplay::GetInstance()->HasWindow() ? "0" : "1"));
    // No window ever gives the loader thread a GL context: it is stopped at once, so a picture
    // or animation asked for now (an animation's frame count) loads on this thread.
    CV50::TAssetManager::GetInstance()->Idle();
    if (CV50::TLoader* loader = CV50::TLoader::GetInstance()) {
        loader->ExitRequest();
        while (loader->IsRunning())
            CV50::qnSleepMs(1);
    }
    TResourceManager::Create();
    TUtils::Create([this] {
        mClocks.push_back(CV50::TClock::Create());
        return mClocks.back();
    });
    TSpriteHolder::Create();
    TAudioManager::Create(CV50::TClock::Create())->SetPlayListener([this](const CV50::str& name) {
        mSounds.push_back(name);
    });
    if (data == ePlayerData::kPrefsFile) {
        mPrefs = std::make_unique<CV50::TPrefsDB>(true);
        cDataContainer::Create(mPrefs.get());
    }
    TUserData::Create(mPrefs.get());
    TShellLinks::SetPlayerProgress(&mProgress);
}

THeadlessGame::~THeadlessGame()
{
    TShellLinks::SetPlayerProgress(nullptr);
    TUserData::Delete();
    if (mPrefs) {
        cDataContainer::Delete();
        mPrefs.reset();
    }
    TAudioManager::Delete();
    TSpriteHolder::Delete();
    TUtils::Delete();
    TResourceManager::Delete();
    mBoot->DestroyServices();
    CV50::TPlatformData::SetResourcesFolder("");
    CV50::qnReleaseMs();
}

float THeadlessGame::Frame()
{
    ++mFrames;
    const auto now = unsigned(std::lround(double(mFrames) * 1000.0 / 60.0));
    CV50::qnHoldMsAt(mStartMs + now);
    for (const auto& clock : mClocks)
        clock->SetTime(now);
    TUtils* utils = TUtils::GetInstance();
    utils->UpdateTimers();
    return utils->GetTimer(TUtils::kGameTimer).GetTickTime();
}

void THeadlessGame::EndFrame()
{
    TSpriteHolder* holder = TSpriteHolder::GetInstance();
    if (!holder)
        return;
    holder->Animate();
    if (mDrawEvery != kDrawNever && mFrames % mDrawEvery == 0)
        holder->Draw();
}

void THeadlessGame::AlignClocks()
{
    while (mFrames % kAlignFrames != 0)
        Frame();
}

void THeadlessGame::SetGamePause(bool paused)
{
    TUtils::GetInstance()->SetGamePause(paused);
}

void THeadlessGame::NewPlayer()
{
    TUserData::Create(mPrefs.get());
}

TUserData& THeadlessGame::GetUser() const
{
    return *TUserData::GetInstance();
}
