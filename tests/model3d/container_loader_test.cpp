// Containers on the real asset-loader thread (also run under ThreadSanitizer): a queued .p3d
// and a .dae container are read there while the main thread asks for their objects, and a
// request for an object of a container already queued waits for that one reading.
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "core/thread_id.h"
#include "fs/fs_test_support.h"
#include "model3d/container_file_impl.h"
#include "model3d/model_impl.h"
#include "model3d/p3dfile.pb.h"
#include "model3d/skin_mesh.h"
#include "model3d_test_support.h"
#include "platform/platform_data.h"
#include "render/animation.h"
#include "render/loader.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

const char kDae[] =
    "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries><geometry id=\"tri\"><mesh>"
    "<source id=\"p\"><float_array id=\"pa\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common>"
    "<accessor source=\"#pa\" count=\"3\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" "
    "type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
    "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\"1\">"
    "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry>"
    "</library_geometries><library_visual_scenes><visual_scene id=\"Scene\"><node id=\"n\">"
    "<instance_geometry url=\"#tri\"/></node></visual_scene></library_visual_scenes>"
    "<scene><instance_visual_scene url=\"#Scene\"/></scene></COLLADA>";

} // namespace

class ContainerLoaderThreadTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        std::string bar;
        ASSERT_TRUE(model3dtest::SkinnedBar().SerializeToString(&bar));
        fstest::WriteBytes(mRoot / "assets/models/bar.p3d", bar);
        fstest::WriteBytes(mRoot / "assets/models/tri.dae", kDae);
        TPlatformData::SetResourcesFolder(mRoot.string());
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        // A loader thread without a GL context: containers need none.
        mManager = new TAssetManager(
            [] { return std::make_unique<TLoader>(TLoader::TThreadContext{[](const std::atomic<bool>*) { return true; }, {}, {}}); });
        TContainerFileImpl::InstallFactory(*mManager);
        mPlatform = std::make_unique<TPlatform>(new TPlatformData("fhtest", "assets"), mManager);
        mManager->Idle(); // makes the loader thread
    }

    void TearDown() override
    {
        mPlatform.reset();
        TPlatformData::SetResourcesFolder("");
        fstest::ScratchFolderTest::TearDown();
    }

    TAssetManager* mManager = nullptr;
    std::unique_ptr<TPlatform> mPlatform;
};

TEST_F(ContainerLoaderThreadTest, QueuedContainersAreReadOnTheLoaderThread)
{
    // Both are queued; the main thread then asks for their objects, waiting for the loader.
    std::shared_ptr<TContainerFile> bar = TContainerFileImpl::Get(str("models/bar.p3d"), false);
    std::shared_ptr<TContainerFile> tri = TContainerFileImpl::Get(str("models/tri.dae"), false);
    ASSERT_TRUE(bar && tri);
    std::shared_ptr<TAsset> body = mManager->LoadAsset(str("models/bar.p3d<body>"), true, false);
    std::shared_ptr<TAsset> scene = mManager->LoadAsset(str("models/tri.dae<Scene>"), true, false);
    EXPECT_EQ(bar->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(tri->GetLoadState(), TAsset::kLoaded);
    ASSERT_TRUE(body && scene);
    EXPECT_TRUE(body->GetCast<TSkinnedModel>());
    EXPECT_TRUE(scene->GetCast<TSkinnedModel>());
    EXPECT_TRUE(mManager->GetAsset(str("models/bar<bend>")));
    // One reading each: the geometry's bare name was taken once.
    EXPECT_TRUE(mManager->GetAsset(str("tri")));
    EXPECT_FALSE(mManager->GetAsset(str("tri_")));
}
