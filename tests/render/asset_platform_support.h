// A platform facade with an asset manager for render tests that register textures by name:
// its loader loads each queued asset on the spot, as the loader thread would before a waiting
// caller goes on. Pictures are written to a scratch folder and named by "::" paths.
#pragma once
#include "assets/asset_loader.h"
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "platform/platform_data.h"
#include "render/render_test_support.h"

#include <cstdlib>
#include <memory>

namespace rendertest {

class TLoadOnTheSpot : public CV50::TAssetLoader {
public:
    void QueueToLoad(const std::shared_ptr<CV50::TAsset>& asset, bool) override
    {
        if (asset->GetLoadState() == CV50::TAsset::kNotLoaded)
            asset->SetLoadState(asset->Process() ? CV50::TAsset::kLoaded : CV50::TAsset::kFailed);
    }
    void BackgroundReleaseAsset(std::shared_ptr<CV50::TAsset>) override {}
    void Idle() override {}
};

class AssetPlatform {
public:
    AssetPlatform()
    {
        mManager = new CV50::TAssetManager([] { return std::make_unique<TLoadOnTheSpot>(); });
        CV50::TPlatformData::SetResourcesFolder(mPictures.Path(""));
        setenv("XDG_DATA_HOME", mPictures.Path("data").c_str(), 1);
        mPlatform = std::make_unique<CV50::TPlatform>(new CV50::TPlatformData("fhtest", "render"), mManager);
    }

    CV50::TAssetManager& Manager() { return *mManager; }
    const ScratchPictures& Pictures() const { return mPictures; }

private:
    ScratchPictures mPictures;
    CV50::TAssetManager* mManager; // owned by the platform
    std::unique_ptr<CV50::TPlatform> mPlatform;
};

} // namespace rendertest
