// ".p3d" containers through the asset manager: a file's objects registered as
// "models/hero<name>" and served as "models/hero.p3d<name>", the order of the lists, bad files
// failing as a whole, and a container read again holding each object once. The files are
// written by the tests' own generator.
#include "assets/asset_loader.h"
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "fs/fs_test_support.h"
#include "model3d/camera.h"
#include "model3d/mesh.h"
#include "model3d/model_impl.h"
#include "model3d/p3d_file.h"
#include "model3d/proto_converters.h"
#include "model3d/skin_mesh.h"
#include "container_file_test.h"
#include "model3d_test_support.h"
#include "platform/platform_data.h"
#include "render/animation.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace model3dtest;

namespace {

// The skinned bar, a plain cube-less mesh "plate" with a model of its own, a camera and a
// mesh of vertex type 3.
CvProtoBuf::P3dFile Hero()
{
    CvProtoBuf::P3dFile file = SkinnedBar();
    *file.add_meshes() = MeshMessage("plate", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    CvProtoBuf::Mesh& refused = *file.add_meshes();
    refused = MeshMessage("odd", {{0, 0, 0}}, {0});
    refused.set_vertextype(CvProtoBuf::VERTEX_TRANSFORMED);
    CvProtoBuf::Model& plain = *file.add_models();
    plain.set_modelname("table");
    plain.add_meshes()->set_meshname("plate");
    plain.add_meshes()->set_meshname("missing");
    file.add_cameras()->set_cameraname("eye");
    return file;
}

} // namespace

using P3dFileTest = ContainerFileTest;

TEST_F(P3dFileTest, ObjectsAreRegisteredAndServedByName)
{
    AddFile("models/hero.p3d", Hero().SerializeAsString());
    // The manager keeps weak references only: the container lives while someone holds it.
    std::shared_ptr<TContainerFile> container;
    std::shared_ptr<TAsset> plate;
    const std::string log = LogOf([&] {
        container = TContainerFileImpl::Get(str("models/hero.p3d"), false);
        plate = mManager->LoadAsset(str("models/hero.p3d<plate>"), false, false);
    });
    ASSERT_TRUE(container && plate);
    EXPECT_TRUE(plate->IsKindOf(TMesh::ClassId()));
    EXPECT_EQ(mManager->GetAsset(str("models/hero<plate>")), plate);
    EXPECT_NE(log.find("ERROR: TMeshImpl : Attempt to create a mesh with unknown vertex type 3"), std::string::npos);

    EXPECT_EQ(TContainerFileImpl::Get(str("models/hero.p3d"), true), container);
    EXPECT_EQ(mLoader->mQueued, 1);
    auto* hero = static_cast<TContainerFileImpl*>(container.get());
    EXPECT_EQ(hero->GetBaseName(), str("models/hero"));
    EXPECT_EQ(container->GetLoadState(), TAsset::kLoaded);

    // Plain meshes in file order, then the skins; the type-3 mesh is left out.
    ASSERT_EQ(hero->GetMeshes().size(), 2u);
    EXPECT_EQ(hero->GetMeshes()[0], plate);
    EXPECT_TRUE(hero->GetMeshes()[1]->IsKindOf(TSkinMesh::ClassId()));
    EXPECT_TRUE(mManager->GetAsset(str("models/hero<barmesh>"))); // the skin's own mesh
    ASSERT_EQ(hero->GetModels().size(), 2u);
    std::shared_ptr<TModel> body = hero->GetModel(str("body"));
    ASSERT_TRUE(body && body->IsKindOf(TSkinnedModel::ClassId()));
    EXPECT_EQ(body->GetMeshDataList().size(), 1u);
    std::shared_ptr<TModel> table = hero->GetModel(str("table"));
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->IsKindOf(TSkinnedModel::ClassId()));
    EXPECT_EQ(table->GetMeshDataList().size(), 1u); // "missing" is left out
    EXPECT_EQ(mManager->GetAsset(str("models/hero<table>")), table);
    ASSERT_TRUE(hero->GetCamera(str("eye")));
    EXPECT_EQ(hero->GetCamera(str("eye"))->GetViewMatrix().m[0][0], 0); // absent: all zeros
    EXPECT_FALSE(mManager->GetAsset(str("models/hero<eye>"))); // cameras are the container's own
    EXPECT_EQ(hero->GetAnimation(str("bend")), mManager->GetAsset(str("models/hero<bend>")));
    EXPECT_EQ(hero->GetAsset(str("bar")), hero->GetMeshes()[1]);

    // Read again (a requeue sets the state back): each object once.
    container->SetLoadState(TAsset::kNotLoaded);
    LogOf([&] { EXPECT_TRUE(container->Process()); });
    EXPECT_EQ(hero->GetMeshes().size(), 2u);
    EXPECT_EQ(hero->GetModels().size(), 2u);
}

TEST_F(P3dFileTest, BadFilesFailAsAWhole)
{
    const std::string whole = Hero().SerializeAsString();
    CvProtoBuf::P3dFile namelessCamera = Hero();
    namelessCamera.mutable_cameras(0)->clear_cameraname();
    struct TCase {
        const char* mName;
        std::string mBytes;
    };
    const TCase cases[] = {
        {"models/truncated.p3d", whole.substr(0, whole.size() / 2)},
        {"models/nameless.p3d", namelessCamera.SerializePartialAsString()},
        {"models/garbage.p3d", std::string("\xff\xff\xff\xff\x0f", 5)},
    };
    for (const TCase& c : cases)
        AddFile(c.mName, c.mBytes);
    for (const TCase& c : cases) {
        std::shared_ptr<TContainerFile> container;
        const std::string log = LogOf([&] { container = TContainerFileImpl::Get(str(c.mName), true); });
        ASSERT_TRUE(container) << c.mName;
        EXPECT_EQ(container->GetLoadState(), TAsset::kFailed) << c.mName;
        EXPECT_NE(log.find(std::string("ERROR: TP3dFile : ") + c.mName), std::string::npos) << log;
        EXPECT_FALSE(container->GetAsset(str("plate"))) << c.mName;
        const std::string base = std::string(c.mName).substr(0, std::string(c.mName).size() - 4);
        EXPECT_FALSE(mManager->GetAsset(str((base + "<plate>").c_str()))) << c.mName;
        EXPECT_FALSE(container->Process()); // a failed container stays failed
    }
    std::shared_ptr<TContainerFile> missing;
    const std::string log = LogOf([&] { missing = TContainerFileImpl::Get(str("models/missing.p3d"), true); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetLoadState(), TAsset::kFailed);
    EXPECT_NE(log.find("ERROR: TP3dFile : models/missing.p3d: cannot be opened"), std::string::npos) << log;

    // An empty file is an empty container; an empty name stays not loaded.
    AddFile("models/empty.p3d", "");
    std::shared_ptr<TContainerFile> empty = TContainerFileImpl::Get(str("models/empty.p3d"), true);
    EXPECT_EQ(empty->GetLoadState(), TAsset::kLoaded);
    TP3dFile unnamed{str()};
    EXPECT_FALSE(unnamed.Process());
    EXPECT_EQ(unnamed.GetLoadState(), TAsset::kNotLoaded);
}
