// Surface textures and the asset manager: one texture per name, unregistered "noqueue"
// textures, merged textures under their mask key and textures made through the manager.
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "fs/file.h"
#include "platform/platform_data.h"
#include "render_test_support.h"
#include "renderer_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace CV50;
using rendertest::MakePixels;

namespace {

// Loads every queued asset at once on the calling thread.
class TRegistryTestLoader : public TAssetLoader {
public:
    // The load runs before this call returns, so a test can check for kLoaded or kFailed straight
    // after asking for a texture, with no waiting.
    void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool) override
    {
        // Counted before the state check, so mQueued is the number of requests, not of loads. A
        // request for an asset that is already loaded would still show up here.
        ++mQueued;
        if (asset->GetLoadState() == TAsset::kNotLoaded)
            asset->SetLoadState(asset->Process() ? TAsset::kLoaded : TAsset::kFailed);
    }
    void BackgroundReleaseAsset(std::shared_ptr<TAsset>) override {}
    void Idle() override {}

    int mQueued = 0;
};

class TextureRegistryTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function but not this one, so the failure
        // has to be tested for before the rest of the setup goes on.
        if (HasFatalFailure())
            return;
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char pattern[] = "/tmp/fryhaven_textures_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        // Remembered before the working directory changes below, so that TearDown can put it back
        // for later tests.
        mPrevious = std::filesystem::current_path();
        std::filesystem::create_directories(mRoot / "assets" / "ui");
        const std::vector<TColor32> pixels = MakePixels(4, 4, [](int, int) { return TColor32(9, 8, 7, 255); });
        for (const char* file : {"assets/ui/panel.png", "assets/ui/mask.png"}) {
            std::ofstream(mRoot / file).flush();
            ASSERT_TRUE(EzPngSaveImage(str(("::" + (mRoot / file).string()).c_str()), 1, 4, 4, 16,
                                       reinterpret_cast<const unsigned char*>(pixels.data())));
        }
        TPlatformData::SetResourcesFolder(mRoot.string());
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        // The manager receives the loader through the unique_ptr and mLoader is a borrowed pointer
        // to it. It stays null until the manager calls this function.
        mManager = new TAssetManager([this] {
            auto loader = std::make_unique<TRegistryTestLoader>();
            mLoader = loader.get();
            return loader;
        });
        TSurfaceTexture::InstallFactory(*mManager);
        mPlatform = std::make_unique<TPlatform>(new TPlatformData("fhtest", "assets"), mManager);
        // The scan reads "assets" under the working directory.
        std::filesystem::current_path(mRoot);
        // These are static calls whose state is not tied to one fixture, so the file system is
        // shut down before the mask is added and the new root is scanned.
        TFile::ShutDownFileSystem();
        TFile::InternalAddFileMask("-*", true);
        TFile::ScanForResources();
        mManager->Idle();
    }
    void TearDown() override
    {
        // The platform goes first, while the resources folder, the file system and the scratch
        // files it was set up with are still there.
        mPlatform.reset();
        TPlatformData::SetResourcesFolder("");
        TFile::ShutDownFileSystem();
        // The process leaves the scratch directory before it is deleted, otherwise its working
        // directory would no longer exist.
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mRoot);
        RendererTest::TearDown();
    }

    std::filesystem::path mRoot, mPrevious;
    TAssetManager* mManager = nullptr;
    TRegistryTestLoader* mLoader = nullptr;
    std::unique_ptr<TPlatform> mPlatform;
};

TEST_F(TextureRegistryTest, OneTexturePerNameUnlessNoqueue)
{
    ASSERT_TRUE(mLoader);
    const std::shared_ptr<TTexture> panel = TTexture::Get(str("ui/panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetLoadState(), TAsset::kLoaded) << "queued to the loader";
    // One request so far. The counter is compared again after each group of lookups to tell a
    // registry hit from a new load.
    EXPECT_EQ(mLoader->mQueued, 1);
    EXPECT_EQ(TTexture::Get(str("ui/panel")), panel);
    // Asking through the subclass reaches the same registry entry, so both classes share one
    // object per name.
    EXPECT_EQ(TSurfaceTexture::Get(str("ui/panel"), true), panel);
    EXPECT_EQ(mLoader->mQueued, 1);
    EXPECT_EQ(panel->GetWidth(), 4u);

    // With "noqueue" each call makes a new texture that is neither registered nor handed to the
    // loader, so the caller's pointer is what keeps it.
    const std::shared_ptr<TTexture> first = TTexture::Get(str("ui/panel?noqueue"));
    const std::shared_ptr<TTexture> second = TTexture::Get(str("ui/panel?noqueue"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetLoadState(), TAsset::kNotLoaded);
    // InternalGet finds registered textures and creates nothing here, so a null answer shows that
    // the two textures above were left out of the registry.
    EXPECT_FALSE(TTexture::InternalGet(str("ui/panel?noqueue")));
    // Asking for the width makes the texture load itself. That load bypasses QueueToLoad, which is
    // why the count on the next line is still 1.
    EXPECT_EQ(first->GetWidth(), 4u) << "loaded when first needed";
    EXPECT_EQ(mLoader->mQueued, 1);

    // Through the manager, by its extension search.
    EXPECT_EQ(mManager->LoadAsset(str("ui/panel"), false, false), panel);
}

TEST_F(TextureRegistryTest, MergedTexturesLiveUnderTheirMaskKey)
{
    // The key is the picture name followed by "?mask=" and the mask name. A second merge of the
    // same pair finds that key and returns the same object.
    const std::shared_ptr<TTexture> merged = TTexture::GetMerged(str("ui/panel"), str("ui/mask"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(TTexture::InternalGet(str("ui/panel?mask=ui/mask")), merged);
    EXPECT_EQ(TTexture::GetMerged(str("ui/panel"), str("ui/mask")), merged);
    EXPECT_TRUE(merged->HasAlpha());
    EXPECT_EQ(merged->GetWidth(), 4u);
    // A mask that cannot be found makes the whole merge fail with null. The caller does not get
    // the unmasked panel instead.
    EXPECT_FALSE(TTexture::GetMerged(str("ui/panel"), str("ui/nothing")));

    // Created textures are registered under their handle while they live.
    std::shared_ptr<TTexture> made = TTexture::Create(2, 2, false, TTexture::kTypePlain);
    ASSERT_TRUE(made);
    // The handle is worked out from the raw pointer, and looking it up gives back the shared
    // pointer to the same texture.
    const str handle = TTextureData::RawTextureHandle(made.get());
    EXPECT_EQ(TTexture::InternalGet(handle), made);
}

} // namespace
