// COLLADA scenes through the asset manager: skin controllers made into skinned meshes (the
// four largest of six influences, weights normalised), skeletons from node trees (the common
// ancestor of several skeleton roots, "NOT_A_BONE", nodes without an id left out), one skinned
// model per scene with the effects of its materials, the texture folder, a document read
// twice keeping its names, and skins that do not hold together failing the document.
#include "container_file_test.h"
#include "model3d_test_support.h"
#include "core/clock.h"
#include "model3d/dae_file.h"
#include "model3d/dae_model_parser.h"
#include "model3d/mesh.h"
#include "model3d/model_impl.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skin.pb.h"
#include "model3d/skin_mesh.h"
#include "render/animation_instance.h"
#include "render/effect_3d.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace CV50;
using namespace model3dtest;

namespace {

const std::string kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

// A document of these libraries, 0.01 m to the unit.
std::string Document(const std::string& libraries)
{
    return "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.01\"/></asset>\n" + libraries +
           "</COLLADA>\n";
}

// A triangle "bar" over positions 0, 1, 2, its primitive's material symbol "wood".
const std::string kBarGeometry =
    "<library_geometries><geometry id=\"bar\"><mesh>"
    "<source id=\"pos\"><float_array id=\"pa\" count=\"9\">0 0 0 100 0 0 200 0 0</float_array>"
    "<technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
    "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
    "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
    "<triangles count=\"1\" material=\"wood\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p>"
    "</triangles></mesh></geometry></library_geometries>\n";

// A skin "skin" of the bar over six joints: position 0 has six influences, position 1 two
// (0.2 on joint 0, 0.6 on joint 1), position 2 one. `v` and `joints` may be replaced to break it.
std::string Controller(const std::string& v = "0 0 1 1 2 2 3 3 4 4 5 5  0 3 1 6  1 6",
                       const std::string& joints = "root tip a b c d", int matrices = 6)
{
    std::string inverseBinds;
    for (int i = 0; i < matrices; ++i)
        inverseBinds += kIdentity + " ";
    return "<library_controllers><controller id=\"skin\"><skin source=\"#bar\">"
           "<bind_shape_matrix>" + kIdentity + "</bind_shape_matrix>"
           "<source id=\"names\"><Name_array id=\"na\" count=\"6\">" + joints + "</Name_array>"
           "<technique_common><accessor source=\"#na\" count=\"6\"><param name=\"JOINT\" type=\"name\"/></accessor>"
           "</technique_common></source>"
           "<source id=\"binds\"><float_array id=\"ba\" count=\"" + std::to_string(16 * matrices) + "\">" +
           inverseBinds + "</float_array><technique_common><accessor source=\"#ba\" count=\"" +
           std::to_string(matrices) + "\" stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor>"
           "</technique_common></source>"
           "<source id=\"weights\"><float_array id=\"wa\" count=\"7\">0.05 0.1 0.15 0.2 0.25 0.3 0.6</float_array>"
           "<technique_common><accessor source=\"#wa\" count=\"7\"><param name=\"WEIGHT\" type=\"float\"/></accessor>"
           "</technique_common></source>"
           "<joints><input semantic=\"JOINT\" source=\"#names\"/><input semantic=\"INV_BIND_MATRIX\" source=\"#binds\"/></joints>"
           "<vertex_weights count=\"3\"><input semantic=\"JOINT\" source=\"#names\" offset=\"0\"/>"
           "<input semantic=\"WEIGHT\" source=\"#weights\" offset=\"1\"/><vcount>6 2 1</vcount><v>" + v + "</v>"
           "</vertex_weights></skin></controller></library_controllers>\n";
}

// The rig's scene: an armature whose root bone sits 100 units (1 m) along x, with a tip, a
// helper without "sid" and a subtree without "id"; a body instancing the skin (material bound
// to "Wood") and the plain bar.
const std::string kRigScene =
    "<library_visual_scenes><visual_scene id=\"Scene\">"
    "<node id=\"Armature\"><node id=\"root\" sid=\"root\"><matrix>1 0 0 100 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"
    "<node id=\"tip\" sid=\"tip\"/><node id=\"helper\"/><node sid=\"ghost\"><node id=\"lost\" sid=\"lost\"/></node>"
    "</node></node>"
    "<node id=\"Body\"><instance_controller url=\"#skin\"><skeleton>#root</skeleton>"
    "<bind_material><technique_common><instance_material symbol=\"wood\" target=\"#Wood\"/></technique_common>"
    "</bind_material></instance_controller><instance_geometry url=\"#bar\"/></node>"
    "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#Scene\"/></scene>\n";

// One key lifting the tip node 100 units (1 m) up.
const std::string kLiftAnimation =
    "<library_animations><animation><source id=\"t\"><float_array id=\"ta\" count=\"1\">0</float_array>"
    "<technique_common><accessor source=\"#ta\" count=\"1\"><param name=\"TIME\" type=\"float\"/></accessor>"
    "</technique_common></source><source id=\"k\"><float_array id=\"ka\" count=\"16\">"
    "1 0 0 0 0 1 0 100 0 0 1 0 0 0 0 1</float_array><technique_common><accessor source=\"#ka\" count=\"1\" "
    "stride=\"16\"><param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>"
    "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#t\"/><input semantic=\"OUTPUT\" source=\"#k\"/>"
    "</sampler><channel source=\"#s\" target=\"tip/transform\"/></animation></library_animations>\n";

const std::string kWoodEffect =
    "<library_effects><effect id=\"wood-fx\"><profile_COMMON>"
    "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>hull</init_from></surface></newparam>"
    "<newparam sid=\"samp\"><sampler2D><source>surf</source><magfilter>NEAREST</magfilter><wrap_s>CLAMP</wrap_s>"
    "</sampler2D></newparam>"
    "<technique sid=\"common\"><lambert><diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse>"
    "<ambient><color>0.5 0.25 0 1</color></ambient></lambert></technique></profile_COMMON></effect>"
    "<effect id=\"flat-fx\"><profile_COMMON><technique><constant><emission><color>1 0 0 1</color></emission>"
    "</constant></technique></profile_COMMON></effect>"
    "<effect id=\"both-fx\"><profile_COMMON><technique><lambert><diffuse><color>0 1 0 1</color></diffuse></lambert>"
    "<phong><diffuse><color>0 0 1 1</color></diffuse></phong></technique></profile_COMMON></effect>"
    "<effect id=\"bare-fx\"/></library_effects>"
    "<library_images><image id=\"hull\"><init_from>C:\\work\\hull.png</init_from></image></library_images>"
    "<library_materials><material id=\"Wood\"><instance_effect url=\"#wood-fx\"/></material>"
    "<material id=\"Wood2\"><instance_effect url=\"#wood-fx\"/></material>"
    "<material id=\"Flat\"><instance_effect url=\"#flat-fx\"/></material>"
    "<material id=\"Both\"><instance_effect url=\"#both-fx\"/></material>"
    "<material id=\"Bare\"><instance_effect url=\"#bare-fx\"/></material></library_materials>\n";

} // namespace

using DaeSceneTest = ContainerFileTest;

TEST_F(DaeSceneTest, SkinnedSceneMakesOneModelWithItsSkeletonSkinAndEffects)
{
    AddFile("models/rig.dae", Document(kBarGeometry + Controller() + kRigScene + kWoodEffect + kLiftAnimation));
    std::shared_ptr<TAsset> served = mManager->LoadAsset(str("models/rig.dae<Scene>"), true, false);
    ASSERT_TRUE(served);
    std::shared_ptr<TSkinnedModel> model = served->GetCast<TSkinnedModel>();
    ASSERT_TRUE(model);
    EXPECT_EQ(mManager->GetAsset(str("models/rig<Scene>")), served);

    // Bones depth first; a node without "sid" is "NOT_A_BONE", one without "id" is left out
    // with everything under it; the root's translation is in metres.
    const std::shared_ptr<TSkeleton>& skeleton = model->GetSkeleton();
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->GetName(), str("root"));
    ASSERT_EQ(skeleton->GetBones().size(), 3u);
    const char* names[] = {"root", "tip", "NOT_A_BONE"};
    const unsigned parents[] = {TBone::kNoParent, 0, 0};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(skeleton->GetBones()[i].GetName(), str(names[i]));
        EXPECT_EQ(skeleton->GetBones()[i].GetParent(), parents[i]);
    }
    EXPECT_FLOAT_EQ(skeleton->GetBones()[0].GetBindMatrix().m[0][3], 1);

    // The body's controller comes before its geometry; the skin takes the bound material.
    const TModel::TMeshDataList& meshes = model->GetMeshDataList();
    ASSERT_EQ(meshes.size(), 2u);
    std::shared_ptr<TSkinMesh> skin = meshes[0].mMesh->GetCast<TSkinMesh>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->GetName(), str("skin"));
    EXPECT_EQ(mManager->GetAsset(str("skin")), skin);
    EXPECT_EQ(meshes[1].mMesh->GetName(), str("bar"));
    EXPECT_EQ(meshes[0].mBoneNodeId, str("Body"));
    ASSERT_TRUE(meshes[0].mEffect);
    EXPECT_FALSE(meshes[1].mEffect); // the symbol "wood" is no material

    // Six influences keep the four largest, 0.2 and 0.6 become 0.75 and 0.25, one becomes 1.
    CvProtoBuf::Skin message;
    skin->CopyToP3dSkin(message);
    ASSERT_EQ(message.vertexskindata_size(), 3);
    struct TExpected {
        std::vector<unsigned> mBones;
        std::vector<float> mWeights;
    };
    const TExpected expected[] = {
        {{5, 4, 3, 2}, {0.3f / 0.9f, 0.25f / 0.9f, 0.2f / 0.9f, 0.15f / 0.9f}},
        {{1, 0}, {0.75f, 0.25f}},
        {{1}, {1}},
    };
    for (int vertex = 0; vertex < 3; ++vertex) {
        const CvProtoBuf::Skin_VertexSkinData& data = message.vertexskindata(vertex);
        ASSERT_EQ(size_t(data.boneindices_size()), expected[vertex].mBones.size()) << vertex;
        for (int k = 0; k < data.boneindices_size(); ++k) {
            EXPECT_EQ(data.boneindices(k), expected[vertex].mBones[size_t(k)]) << vertex;
            EXPECT_NEAR(data.weights(k), expected[vertex].mWeights[size_t(k)], 1e-5) << vertex;
        }
    }

    // The textured lambert effect: white diffuse, the sampler's modes, no culling.
    std::shared_ptr<T3dEffect> wood = meshes[0].mEffect->GetCast<T3dEffect>();
    ASSERT_TRUE(wood);
    EXPECT_FLOAT_EQ(wood->GetMaterial().mDiffuse.g, 1);
    EXPECT_FLOAT_EQ(wood->GetMaterial().mAmbient.r, 0.5f);
    EXPECT_EQ(wood->GetFilteringMode(), kFilterNearest);
    EXPECT_EQ(wood->GetTextureMapModeU(), kTexMapClamp);
    EXPECT_EQ(wood->GetTextureMapModeV(), kTexMapWrap);
    EXPECT_EQ(wood->GetShadeMode(), T3dEffect::kShadeSmooth);
    EXPECT_EQ(wood->GetCullMode(), kCullNone);

    // The rig poses: the document's animation lifts the tip bone, and the vertex bound to it
    // alone follows it by 1 m.
    std::shared_ptr<TAsset> lift = mManager->LoadAsset(str("models/rig.dae<animation>"), true, false);
    ASSERT_TRUE(lift);
    std::shared_ptr<TClock> clock = TClock::Create();
    skeleton->SetToAnimatedState({std::make_shared<T3dAnimationInstance>(lift->GetCast<TAnimation>(), clock)});
    skeleton->UpdateBoneMatrices();
    skin->Pose(skeleton);
    EXPECT_NEAR(skin->GetVerts()[2].mPosition.y, 1, 1e-5f);
    EXPECT_NEAR(skin->GetVerts()[0].mPosition.y, 0, 1e-5f);
}

TEST_F(DaeSceneTest, MaterialsGiveSharedFlatOrSmoothEffects)
{
    // One node per material, each binding the bar's symbol to it.
    std::string nodes;
    for (const char* material : {"Wood", "Wood2", "Flat", "Both", "Bare", "Missing"})
        nodes += std::string("<node id=\"n") + material + "\"><instance_geometry url=\"#bar\"><bind_material>"
                 "<technique_common><instance_material symbol=\"wood\" target=\"#" + material +
                 "\"/></technique_common></bind_material></instance_geometry></node>";
    AddFile("shop.dae", Document(kBarGeometry + kWoodEffect + "<library_visual_scenes><visual_scene id=\"Shop\">" +
                                 nodes + "</visual_scene></library_visual_scenes>"
                                 "<scene><instance_visual_scene url=\"#Shop\"/></scene>"));
    std::shared_ptr<TAsset> served = mManager->LoadAsset(str("shop.dae<Shop>"), true, false);
    ASSERT_TRUE(served);
    std::shared_ptr<TSkinnedModel> model = served->GetCast<TSkinnedModel>();
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->GetSkeleton()); // a model without skin has no skeleton
    const TModel::TMeshDataList& meshes = model->GetMeshDataList();
    ASSERT_EQ(meshes.size(), 6u);
    EXPECT_EQ(meshes[2].mBoneNodeId, str("nFlat"));
    EXPECT_EQ(meshes[0].mEffect, meshes[1].mEffect); // two materials of one effect share it
    std::shared_ptr<T3dEffect> flat = meshes[2].mEffect->GetCast<T3dEffect>();
    std::shared_ptr<T3dEffect> both = meshes[3].mEffect->GetCast<T3dEffect>();
    ASSERT_TRUE(flat && both);
    EXPECT_EQ(flat->GetShadeMode(), T3dEffect::kShadeFlat);
    EXPECT_FLOAT_EQ(flat->GetMaterial().mEmission.r, 1);
    EXPECT_EQ(both->GetShadeMode(), T3dEffect::kShadeSmooth); // lambert wins over phong
    EXPECT_FLOAT_EQ(both->GetMaterial().mDiffuse.g, 1);
    EXPECT_FALSE(meshes[4].mEffect); // an effect without profile_COMMON
    EXPECT_FALSE(meshes[5].mEffect); // no such material
}

TEST_F(DaeSceneTest, SkeletonRootIsTheCommonAncestorOfTheSkeletonNames)
{
    struct TCase {
        const char* mFirst;
        const char* mSecond;
        const char* mRoot;
    };
    const TCase cases[] = {
        {"b1", "b2", "B"},   // siblings: their parent
        {"b1", "B", "B"},    // one holds the other
        {"b1", "d1", "b1"},  // under different top-level nodes: the first stays
        {"b1", "b1", "b1"},
    };
    const std::string tree = "<node id=\"A\" sid=\"A\"><node id=\"B\" sid=\"B\"><node id=\"b1\" sid=\"b1\"/>"
                             "<node id=\"b2\" sid=\"b2\"/></node></node><node id=\"D\" sid=\"D\"><node id=\"d1\" sid=\"d1\"/></node>";
    int n = 0;
    for (const TCase& c : cases) {
        const std::string name = "tree" + std::to_string(n++) + ".dae";
        const std::string body = std::string("<node id=\"Body\"><instance_controller url=\"#skin\"><skeleton>#") +
                                 c.mFirst + "</skeleton></instance_controller><instance_controller url=\"#skin\">"
                                 "<skeleton>#" + c.mSecond + "</skeleton></instance_controller></node>";
        AddFile(name.c_str(), Document(kBarGeometry + Controller() + "<library_visual_scenes><visual_scene id=\"S\">" +
                                       tree + body + "</visual_scene></library_visual_scenes>"
                                       "<scene><instance_visual_scene url=\"#S\"/></scene>"));
        std::shared_ptr<TAsset> served = mManager->LoadAsset(str(name + "<S>"), true, false);
        ASSERT_TRUE(served) << name;
        std::shared_ptr<TSkinnedModel> model = served->GetCast<TSkinnedModel>();
        ASSERT_TRUE(model && model->GetSkeleton()) << name;
        EXPECT_EQ(model->GetSkeleton()->GetBones()[0].GetId(), str(c.mRoot)) << c.mFirst << " " << c.mSecond;
        EXPECT_EQ(model->GetMeshDataList().size(), 2u) << name; // both instances of the one skin
    }
}

TEST_F(DaeSceneTest, TextureFolderIsBesideTheFile)
{
    TiXmlElement root("COLLADA");
    EXPECT_EQ(TDAEModelParser(str("models/ship.dae"), root).GetTextureFolder(), str("models/textures"));
    EXPECT_EQ(TDAEModelParser(str("ship.dae"), root).GetTextureFolder(), str("textures"));
}

TEST_F(DaeSceneTest, DocumentReadAgainKeepsItsNames)
{
    AddFile("models/again.dae", Document(kBarGeometry + Controller() + kRigScene));
    ASSERT_TRUE(mManager->LoadAsset(str("models/again.dae<bar>"), true, false));
    std::shared_ptr<TContainerFile> container = TContainerFileImpl::Get(str("models/again.dae"), true);
    ASSERT_TRUE(container);
    container->InternalLoadNow(); // a requeue reads the file again
    EXPECT_EQ(container->GetLoadState(), TAsset::kLoaded);
    EXPECT_TRUE(mManager->GetAsset(str("bar")));
    EXPECT_FALSE(mManager->GetAsset(str("bar_")));
    EXPECT_FALSE(mManager->GetAsset(str("skin_")));
    EXPECT_EQ(mManager->GetAsset(str("bar")), mManager->GetAsset(str("models/again<bar>")));
}

TEST_F(DaeSceneTest, SkinsThatDoNotHoldTogetherFailTheDocument)
{
    struct TCase {
        const char* mName;
        std::string mText;
        const char* mReport;
    };
    const TCase cases[] = {
        {"joint.dae", Document(kBarGeometry + Controller("0 0 1 1 2 2 3 3 4 4 9 5  0 3 1 6  1 6") + kRigScene),
         "<v> names a joint past its joints"},
        {"short_v.dae", Document(kBarGeometry + Controller("0 0 1 1 2 2 3 3 4 4 5 5  0 3 1 6") + kRigScene),
         "<v> holds fewer indices than its vcount"},
        {"weight.dae", Document(kBarGeometry + Controller("0 0 1 1 2 2 3 3 4 4 5 5  0 3 1 7  1 6") + kRigScene),
         "<v> holds an index past the end of its source"},
        {"binds.dae", Document(kBarGeometry + Controller("0 0 1 1 2 2 3 3 4 4 5 5  0 3 1 6  1 6", "root tip a b c d", 5) + kRigScene),
         "<joints> does not name one joint per inverse bind matrix"},
        {"names.dae", Document(kBarGeometry + Controller("0 0", "root tip") + kRigScene),
         "<Name_array id=na> holds fewer names than its count"},
        {"controller.dae", Document(kBarGeometry + kRigScene), "<instance_controller> names no controller"},
    };
    for (const TCase& c : cases) {
        AddFile(c.mName, c.mText);
        std::shared_ptr<TContainerFile> container;
        const std::string log = LogOf([&] { container = TContainerFileImpl::Get(str(c.mName), true); });
        ASSERT_TRUE(container) << c.mName;
        EXPECT_EQ(container->GetLoadState(), TAsset::kFailed) << c.mName;
        EXPECT_NE(log.find(std::string("ERROR: Collada File ") + c.mName + ": " + c.mReport), std::string::npos) << log;
        EXPECT_FALSE(mManager->GetAsset(str("skin"))) << c.mName;
    }
}
