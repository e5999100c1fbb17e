// The fixture of the container tests: a scratch resource folder, an asset manager whose
// loader processes each queued asset on the spot, and the container factory installed.
#pragma once
#include "assets/asset_loader.h"
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "model3d/container_file_impl.h"
#include "platform/platform_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace model3dtest {

// Processes each queued asset on the spot, as the loader thread would.
class TProcessingLoader : public CV50::TAssetLoader {
public:
    void QueueToLoad(const std::shared_ptr<CV50::TAsset>& asset, bool) override
    {
        ++mQueued;
        asset->Process();
    }
    void BackgroundReleaseAsset(std::shared_ptr<CV50::TAsset>) override {}
    void Idle() override {}
    int mQueued = 0;
};

class ContainerFileTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        mManager = new CV50::TAssetManager([this] {
            auto loader = std::make_unique<TProcessingLoader>();
            mLoader = loader.get();
            return loader;
        });
        mManager->Idle();
        CV50::TContainerFileImpl::InstallFactory(*mManager);
        CV50::TPlatformData::SetResourcesFolder(mRoot.string());
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        mPlatform = std::make_unique<CV50::TPlatform>(new CV50::TPlatformData("fhtest", "assets"), mManager);
    }

    void TearDown() override
    {
        mPlatform.reset();
        CV50::TPlatformData::SetResourcesFolder("");
        fstest::ScratchFolderTest::TearDown();
    }

    void AddFile(const char* name, const std::string& bytes)
    {
        fstest::WriteBytes(mRoot / "assets" / name, bytes);
        CV50::TFile::ShutDownFileSystem();
        CV50::TFile::ScanForResources();
    }

    CV50::TAssetManager* mManager = nullptr;
    TProcessingLoader* mLoader = nullptr;
    std::unique_ptr<CV50::TPlatform> mPlatform;
};

} // namespace model3dtest
