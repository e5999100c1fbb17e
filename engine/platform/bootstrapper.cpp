// TBootstrapper: service assembly and teardown.
#include "platform/bootstrapper.h"

#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "platform/platform_data.h"
#include "render/loader.h"
#include "render/surface_texture.h"

namespace CV50 {

void TBootstrapper::AssembleServices()
{
    mAssetManager = new TAssetManager([] { return std::make_unique<TLoader>(); });
    TSurfaceTexture::InstallFactory(*mAssetManager);
    mStringTable = new TStringTable;
    mPlatformData = new TPlatformData(TPlatform::GetConfig(str(TPlatform::kPublisherName)).get_utf8(),
                                      TPlatform::GetConfig(str(TPlatform::kGameName)).get_utf8());
    mPlatform = new TPlatform(mPlatformData, mAssetManager, mStringTable);
    if (TGameState* states = TGameState::GetInstance()) {
        states->SetState(str("commondatadir"), str(mPlatformData->GetCommonDataDir()));
        states->SetState(str("userdatadir"), str(mPlatformData->GetUserDataDir()));
    }
}

void TBootstrapper::DestroyServices()
{
    // The window manager's shutdown notice comes first once it exists.
    TGameState::Delete();
    delete mPlatform;
    mPlatform = nullptr;
    mPlatformData = nullptr;
    mStringTable = nullptr;
    mAssetManager = nullptr;
}

} // namespace CV50
