// TBootstrapper: service assembly and teardown.
#include "app/bootstrapper.h"

#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "model3d/container_file_impl.h"
#include "model3d/inking_effect.h"
#include "platform/platform_data.h"
#include "render/animated_texture.h"
#include "render/loader.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "script/script_code.h"
#include "sound/sound.h"
#include "sound/sound_manager.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

namespace CV50 {

// Creates the engine's services, wires them together and later takes them down through one delete.
// The order follows the constructors: the asset manager, string table and platform data exist
// before the TPlatform that receives them, and the window and sound managers are adopted by it.
// The members here are plain pointers, valid only between AssembleServices and DestroyServices.
void TBootstrapper::AssembleServices()
{
    mWindowManager = new TWindowManager;
    mAssetManager = new TAssetManager([] { return std::make_unique<TLoader>(TPlatformData::LoaderThreadContext()); });
    TSurfaceTexture::InstallFactory(*mAssetManager);
    TSound::InstallFactory(*mAssetManager);
    TAnimatedTexture::InstallFactory(*mAssetManager);
    TScriptCode::InstallFactory(*mAssetManager);
    TContainerFileImpl::InstallFactory(*mAssetManager);
    TInkingEffect::Install();
    mStringTable = new TStringTable;
    // GetConfig is read before any TPlatform is built here, so both names must be set by then, as
    // qnReadSettings does through SetConfig.
    mPlatformData = new TPlatformData(TPlatform::GetConfig(str(TPlatform::kPublisherName)).get_utf8(),
                                      TPlatform::GetConfig(str(TPlatform::kGameName)).get_utf8());
    mPlatform = new TPlatform(mPlatformData, mAssetManager, mStringTable);
    mPlatform->AdoptWindowManager(mWindowManager);
    // The platform's task list runs (and owns) the script.
    mWindowManager->AttachWindowScript(new TWindowScript);
    if (mPlatform->IsStringTableLoaded())
        mWindowManager->EnableStringTable(true);
    // Without a game-state store the two folders are simply not published.
    if (TGameState* states = TGameState::GetInstance()) {
        states->SetState(str("commondatadir"), str(mPlatformData->GetCommonDataDir()));
        states->SetState(str("userdatadir"), str(mPlatformData->GetUserDataDir()));
    }
    mSoundManager = new TSoundManager;
    mPlatform->AdoptSoundManager(mSoundManager);
    TRenderer::GetInstance();
}

void TBootstrapper::DestroyServices()
{
    // The null test lets this run when nothing was assembled or after an earlier call.
    if (mWindowManager)
        mWindowManager->BeginShutdown();
    TGameState::Delete();
    delete mPlatform; // with the window manager and every other service
    // Clearing matters beyond this class: ~TApplication tests GetPlatform() to decide whether
    // services still need destroying after Terminate.
    mWindowManager = nullptr;
    mPlatform = nullptr;
    mSoundManager = nullptr;
    mPlatformData = nullptr;
    mStringTable = nullptr;
    mAssetManager = nullptr;
}

} // namespace CV50
