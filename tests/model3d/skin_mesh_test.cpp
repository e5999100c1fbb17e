// Skinned meshes: posing the skinned bar with its skeleton, weighted influences, reading p3d
// skins (bad ones refused) and writing them back.
#include "core/clock.h"
#include "model3d/proto_converters.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"
#include "model3d_test_support.h"
#include "render/animation_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace CV50;
using namespace model3dtest;

namespace {

// The bar's skeleton posed by its "bend" animation at the time.
std::shared_ptr<TSkeleton> BentRig(const CvProtoBuf::P3dFile& file, uint32_t ms)
{
    std::shared_ptr<TSkeleton> rig = TSkeleton::Create(str("m"), file.models(0).skeleton());
    std::shared_ptr<TClock> clock = TClock::Create();
    // The clock reads 0 while the instance is made and moves only afterwards, so the time elapsed
    // at posing is ms.
    clock->SetTime(0);
    auto bend = std::make_shared<T3dAnimationInstance>(TSkeletalAnimation::Create(str("m"), file.animations(0)), clock);
    clock->SetTime(ms);
    rig->SetToAnimatedState({bend});
    rig->UpdateBoneMatrices();
    return rig;
}

} // namespace

TEST(SkinMesh, PosesWithItsSkeleton)
{
    const CvProtoBuf::P3dFile file = SkinnedBar();
    std::shared_ptr<TSkinMesh> bar = TSkinMesh::Create(str("m"), file.skins(0));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsKindOf(TMesh::ClassId()));
    EXPECT_EQ(bar->GetNumVerts(), 4u);
    EXPECT_EQ(bar->GetNumIndices(), 6u);
    // Before any posing the vertices are the unskinned ones.
    ExpectVec(bar->GetVerts()[3].mPosition, TVec3(2, 1, 0));

    for (uint32_t ms : {0u, 1000u, 2000u}) {
        // One mesh is posed three times in a row, which works only if each pose starts from the
        // unskinned vertices: the lifts are 0, 1.5 and 2, and adding them up would leave the last
        // at 3.5.
        bar->Pose(BentRig(file, ms));
        // Keys 0, 1, 2 over 2 s: 1.5 keys a second, the last one holding from 4/3 s.
        const float lift = std::min(1.5f * float(ms) / 1000, 2.0f);
        const TVert* v = bar->GetVerts();
        // The two vertices at x = 0 stay put and the two at x = 2 move with the lifted bone. That
        // bone only shifts, so the normals keep their direction.
        ExpectVec(v[0].mPosition, TVec3(0, 0, 0));
        ExpectVec(v[1].mPosition, TVec3(0, 1, 0));
        ExpectVec(v[2].mPosition, TVec3(2, lift, 0));
        ExpectVec(v[3].mPosition, TVec3(2, 1 + lift, 0));
        ExpectVec(v[2].mNormal, TVec3(0, 0, 1));
    }
    // The unskinned mesh is never changed.
    ExpectVec(bar->GetUnskinnedMesh()->GetVerts()[2].mPosition, TVec3(2, 0, 0));
}

TEST(SkinMesh, WeightedInfluences)
{
    std::vector<TLitVert> lit(3);
    for (TLitVert& v : lit) {
        v.mPosition = TVec3(1, 0, 0);
        v.mColor.value = 0xFF00FF00u;
        v.mUV = TVec2(0.5f, 0.25f);
    }
    auto mesh = std::make_shared<TMeshImpl>(str("lit"), lit, std::vector<unsigned short>{0, 1, 2}, kDrawTriangles);
    std::vector<TSkinMesh::TVertexSkinInfo> info(3);
    // Each vertex has four slots, read in order up to the first weight of 0, so the bones in the
    // slots after it do not matter.
    info[0].mBones = {0, 1, 0xFFFF, 0xFFFF};
    info[0].mWeights = {0.25f, 0.75f, 0, 0};
    info[1].mBones = {1, 0, 0, 0};
    info[1].mWeights = {0, 1, 0, 0}; // the first weight 0 ends the list: no influence
    info[2].mBones = {1, 0xFFFF, 0, 0};
    info[2].mWeights = {1, 1, 0, 0}; // bone 65535 names no skin bone: dropped
    TMat4 up;
    up.m[1][3] = 4;
    // Both skeleton bones rest at the identity, so the rise of 4 comes from the second offset
    // matrix alone. The names tie each skin bone to the skeleton bone it follows.
    TSkinMesh skin(str("s"), mesh, info, {TMat4(), up}, {str("A"), str("B")});
    auto skeleton = std::make_shared<TSkeleton>(
        str("rig"), std::vector<TBone>{TBone(str("A"), str("a"), TBone::kNoParent, TMat4()),
                                       TBone(str("B"), str("b"), TBone::kNoParent, TMat4())});
    skin.Pose(skeleton);
    const TLitVert* v = skin.GetLitVerts();
    ExpectVec(v[0].mPosition, TVec3(1, 3, 0)); // 0.25 × (1, 0, 0) + 0.75 × (1, 4, 0)
    // With no influence the sum is empty: the vertex lands at the origin and does not fall back to
    // its unskinned place at (1, 0, 0).
    ExpectVec(v[1].mPosition, TVec3(0, 0, 0));
    ExpectVec(v[2].mPosition, TVec3(1, 4, 0));
    EXPECT_EQ(v[0].mColor.value, 0xFF00FF00u);
    EXPECT_EQ(v[0].mUV.x, 0.5f);
    // The mesh was built from lit vertices, so the accessor for the other layout has nothing to
    // give.
    EXPECT_EQ(skin.GetVerts(), nullptr);
}

TEST(SkinMesh, BadP3dSkinsRefused)
{
    struct TCase {
        const char* mWhat;
        void (*mBreak)(CvProtoBuf::Skin&);
        const char* mLog;
    };
    // Each case breaks one thing in a bar of 4 vertices and 2 bones. Bone 65535 is merely dropped
    // when a skin is built in memory, as above, but a p3d skin that uses it is refused. Index 9 is
    // caught while the inner mesh is made, so that message comes from TMeshImpl.
    const TCase cases[] = {
        {"bone 65535", [](CvProtoBuf::Skin& s) { s.mutable_vertexskindata(2)->set_boneindices(0, 65535); },
         "ERROR: TSkinMesh : skin bar has bone 65535 at vertex 2"},
        {"no mesh", [](CvProtoBuf::Skin& s) { s.mutable_unskinnedmesh()->clear_vertices(); },
         "ERROR: TSkinMesh : skin bar has no mesh to skin"},
        {"a bad mesh", [](CvProtoBuf::Skin& s) { s.mutable_unskinnedmesh()->set_indices(0, 9); },
         "ERROR: TMeshImpl"},
        {"fewer lists than vertices", [](CvProtoBuf::Skin& s) { s.mutable_vertexskindata()->RemoveLast(); },
         "ERROR: TSkinMesh : skin bar has 3 influence lists for 4 vertices"},
        {"fewer weights", [](CvProtoBuf::Skin& s) { s.mutable_vertexskindata(1)->clear_weights(); },
         "ERROR: TSkinMesh : skin bar has 0 weights for 1 bones"},
        {"unnamed bone", [](CvProtoBuf::Skin& s) { s.mutable_boneidxtoname()->RemoveLast(); },
         "ERROR: TSkinMesh : skin bar names 1 of its 2 bones"},
    };
    for (const TCase& c : cases) {
        CvProtoBuf::Skin skin = SkinnedBar().skins(0);
        c.mBreak(skin);
        std::shared_ptr<TSkinMesh> mesh;
        const std::string log = LogOf([&] { mesh = TSkinMesh::Create(str("m"), skin); });
        EXPECT_FALSE(mesh) << c.mWhat;
        EXPECT_NE(log.find(c.mLog), std::string::npos) << c.mWhat << ": " << log;
    }
}

TEST(SkinMesh, CopyToP3dRoundTripsAndDropsExtraInfluences)
{
    CvProtoBuf::Skin message = SkinnedBar().skins(0);
    CvProtoBuf::Skin_VertexSkinData& six = *message.mutable_vertexskindata(0);
    // Five more influences make six on this vertex, beyond the four slots it has. Loading still
    // succeeds and the surplus is left out, so extra influences are no error.
    for (int k = 0; k < 5; ++k) {
        six.add_boneindices(1);
        six.add_weights(0.5f);
    }
    std::shared_ptr<TSkinMesh> skin = TSkinMesh::Create(str("m"), message);
    ASSERT_TRUE(skin);
    CvProtoBuf::Skin written;
    skin->CopyToP3dSkin(written);
    CvProtoBuf::Skin parsed;
    ASSERT_TRUE(parsed.ParseFromString(written.SerializeAsString()));
    EXPECT_EQ(parsed.vertexskindata(0).boneindices_size(), 4);
    EXPECT_EQ(parsed.vertexskindata(3).weights(0), 1);
    EXPECT_EQ(parsed.unskinnedmesh().meshname(), "barmesh");
    ASSERT_EQ(parsed.boneidxtoname_size(), 2);
    EXPECT_EQ(parsed.boneidxtoname(1), "tip");
    TMat4 offset;
    ReadMatFromProto(parsed.offsetmatrices(1), offset);
    // The offset takes a vertex from mesh space into the bone's own space, so it cancels the
    // bone's resting place at x = 2.
    EXPECT_EQ(offset.m[0][3], -2);
    // What the writer produced has to pass the reader's checks too, matching counts of lists,
    // weights and names included.
    EXPECT_TRUE(TSkinMesh::Create(str("m"), parsed));
}
