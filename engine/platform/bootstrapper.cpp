// TBootstrapper: service assembly and teardown.
#include "platform/bootstrapper.h"

#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "platform/platform_data.h"
#include "render/loader.h"
#include "render/surface_texture.h"
#include "sound/ogg_data_source.h"
#include "sound/sound.h"
#include "sound/sound_manager.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

namespace CV50 {

void TBootstrapper::AssembleServices()
{
    mWindowManager = new TWindowManager;
    mAssetManager = new TAssetManager([] { return std::make_unique<TLoader>(); });
    TSurfaceTexture::InstallFactory(*mAssetManager);
    mStringTable = new TStringTable;
    mPlatformData = new TPlatformData(TPlatform::GetConfig(str(TPlatform::kPublisherName)).get_utf8(),
                                      TPlatform::GetConfig(str(TPlatform::kGameName)).get_utf8());
    mPlatform = new TPlatform(mPlatformData, mAssetManager, mStringTable);
    TOggDataSource::Register();
    TSound::InstallFactory(*mAssetManager);
    mPlatform->AdoptWindowManager(mWindowManager);
    // The platform's task list runs (and owns) the script.
    mWindowManager->AttachWindowScript(new TWindowScript);
    if (mPlatform->IsStringTableLoaded())
        mWindowManager->EnableStringTable(true);
    if (TGameState* states = TGameState::GetInstance()) {
        states->SetState(str("commondatadir"), str(mPlatformData->GetCommonDataDir()));
        states->SetState(str("userdatadir"), str(mPlatformData->GetUserDataDir()));
    }
    mSoundManager = new TSoundManager;
}

void TBootstrapper::DestroyServices()
{
    if (mWindowManager)
        mWindowManager->BeginShutdown();
    TGameState::Delete();
    // Sound goes before the files and assets it streams from; instances that windows still
    // hold are silent from here on.
    delete mSoundManager;
    mSoundManager = nullptr;
    delete mPlatform; // with the window manager and every other service
    mWindowManager = nullptr;
    mPlatform = nullptr;
    mPlatformData = nullptr;
    mStringTable = nullptr;
    mAssetManager = nullptr;
}

} // namespace CV50
