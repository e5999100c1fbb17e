// Builders of the 3D model tests' p3d messages.
#include "model3d_test_support.h"
#include "model3d/inking_effect.h"
#include "model3d/proto_converters.h"
#include "render/effect.pb.h"
#include "render/effect_toon.h"

#include <cmath>

using namespace CV50;

namespace model3dtest {

// Compares vectors and matrices within a tolerance and builds p3d messages in memory, from a
// single mesh, bone or channel up to two complete files. SkinnedBar and SkinnedTube follow the
// same path: a skin with its weights and offset matrices, a model with a skeleton, then an
// animation. These parts refer to each other by name, so a bone or skin renamed in one place must
// be renamed in the others. Bone weights and parents go by index instead, which makes the order of
// the bones matter.
void ExpectVec(const TVec3& v, const TVec3& expected)
{
    EXPECT_NEAR(v.x, expected.x, 1e-5f);
    EXPECT_NEAR(v.y, expected.y, 1e-5f);
    EXPECT_NEAR(v.z, expected.z, 1e-5f);
}

void ExpectMat(const TMat4& a, const TMat4& b)
{
    // The index printed on failure counts row by row: 7 is row 1, column 3.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], 1e-5f) << i;
}

// Positions and indices are copied in unchecked, which lets a test ask for an index past the last
// vertex or a mesh with no vertices. The vertex type is left unset.
CvProtoBuf::Mesh MeshMessage(const char* name, const std::vector<TVec3>& positions,
                             std::initializer_list<uint32_t> indices, CvProtoBuf::Mesh_MeshType type)
{
    CvProtoBuf::Mesh mesh;
    mesh.set_meshname(name);
    mesh.set_meshtype(type);
    for (const TVec3& position : positions)
        WriteVecToProto(position, *mesh.add_vertices()->mutable_position());
    for (uint32_t index : indices)
        mesh.add_indices(index);
    return mesh;
}

void AddBone(CvProtoBuf::Skeleton& skeleton, const char* name, int parent, const TVec3& translation)
{
    CvProtoBuf::Skeleton_Bone& bone = *skeleton.add_bones();
    bone.set_bonename(name);
    // Name and id are the same text, so a channel made with that text fits the bone by either.
    bone.set_boneid(name);
    // A root's -1 is written out, while parent 0 leaves the field unset and relies on its default
    // when read.
    if (parent != 0)
        bone.set_parentindex(parent);
    WriteVecToProto(translation, *bone.mutable_bindtranslation());
    WriteQuatToProto(TQuat::IDENTITY, *bone.mutable_bindrotation());
}

void AddTranslationChannel(CvProtoBuf::SkeletalAnimation& animation, const char* boneId,
                           const std::vector<TVec3>& translations)
{
    CvProtoBuf::SkeletalAnimation_AnimationChannel& channel = *animation.add_channels();
    channel.set_bonename(boneId);
    // Rotations, translations and scales are parallel lists, so each key adds one entry to all
    // three.
    for (const TVec3& translation : translations) {
        WriteQuatToProto(TQuat::IDENTITY, *channel.add_rotations());
        WriteVecToProto(translation, *channel.add_translations());
        WriteVecToProto(TVec3(1, 1, 1), *channel.add_scales());
    }
}

CvProtoBuf::P3dFile SkinnedBar()
{
    CvProtoBuf::P3dFile file;
    CvProtoBuf::Skin& skin = *file.add_skins();
    skin.set_skinname("bar");
    *skin.mutable_unskinnedmesh() =
        MeshMessage("barmesh", {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}, {0, 2, 1, 1, 2, 3});
    // Entries go in vertex order: vertices 0 and 1 follow bone 0, vertices 2 and 3 follow bone 1,
    // each with full weight.
    for (uint32_t bone : {0u, 0u, 1u, 1u}) {
        CvProtoBuf::Skin_VertexSkinData& data = *skin.add_vertexskindata();
        data.add_boneindices(bone);
        data.add_weights(1);
    }
    // Offsets: the inverse bind matrices (translations back to the bone's origin).
    skin.add_boneidxtoname("root");
    // Names and offset matrices are added in the same order, which gives the bone indices used in
    // the weights their meaning: 0 is root, 1 is tip.
    skin.add_boneidxtoname("tip");
    WriteMatToProto(TMat4(), *skin.add_offsetmatrices());
    TMat4 tipOffset;
    // The translation sits in the last column here, not in the last row as in the world matrices
    // of the drawing tests. It takes vertex (2, 1, 0) to (0, 1, 0), relative to the tip.
    tipOffset.m[0][3] = -2;
    WriteMatToProto(tipOffset, *skin.add_offsetmatrices());

    CvProtoBuf::Model& model = *file.add_models();
    model.set_modelname("body");
    CvProtoBuf::Skeleton& skeleton = *model.mutable_skeleton();
    skeleton.set_skeletonname("rig");
    AddBone(skeleton, "root", -1, {0, 0, 0});
    AddBone(skeleton, "tip", 0, {2, 0, 0});
    // The entry names the skin, "bar", not the mesh inside it, "barmesh".
    model.add_meshes()->set_meshname("bar");

    CvProtoBuf::SkeletalAnimation& bend = *file.add_animations();
    bend.set_animname("bend");
    bend.set_duration(2);
    // The first key equals the tip's bind translation, so the animation starts in the bind pose; x
    // = 2 is repeated in each key to keep the bone in place along the bar.
    AddTranslationChannel(bend, "tip", {{2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
    return file;
}

CvProtoBuf::P3dFile SkinnedTube()
{
    constexpr int kSides = 8;
    CvProtoBuf::P3dFile file;
    CvProtoBuf::Skin& skin = *file.add_skins();
    skin.set_skinname("tube");
    CvProtoBuf::Mesh& mesh = *skin.mutable_unskinnedmesh();
    mesh.set_meshname("tubemesh");
    mesh.set_meshtype(CvProtoBuf::Mesh::MESH_TRIANGLE_LIST);
    for (int ring = 0; ring < 3; ++ring)
        for (int side = 0; side < kSides; ++side) {
            // Eight sides put the vertices 45 degrees apart. Vertex ring * 8 + side is the
            // numbering the index loop below counts on.
            const float angle = float(side) * 6.2831853f / kSides;
            WriteVecToProto(TVec3(float(ring), 0.4f * std::cos(angle), 0.4f * std::sin(angle)),
                            *mesh.add_vertices()->mutable_position());
            CvProtoBuf::Skin_VertexSkinData& data = *skin.add_vertexskindata();
            // The two conditions overlap for ring 1 alone, which gets 0.5 from each bone; the end
            // rings get a single weight of 1, so the sum is 1 everywhere.
            if (ring != 2) {
                data.add_boneindices(0);
                data.add_weights(ring == 0 ? 1 : 0.5f);
            }
            if (ring != 0) {
                data.add_boneindices(1);
                data.add_weights(ring == 2 ? 1 : 0.5f);
            }
        }
    for (int ring = 0; ring < 2; ++ring)
        for (int side = 0; side < kSides; ++side) {
            // The remainder closes the ring: for ring 0, side 7, a is 7 and b is 0, giving
            // triangles 7, 0, 15 and 0, 8, 15.
            const uint32_t a = uint32_t(ring * kSides + side), b = uint32_t(ring * kSides + (side + 1) % kSides);
            for (uint32_t index : {a, b, a + kSides, b, b + kSides, a + kSides})
                mesh.add_indices(index);
        }
    skin.add_boneidxtoname("root");
    skin.add_boneidxtoname("tip");
    WriteMatToProto(TMat4(), *skin.add_offsetmatrices());
    TMat4 tipOffset;
    tipOffset.m[0][3] = -1;
    WriteMatToProto(tipOffset, *skin.add_offsetmatrices());

    CvProtoBuf::Model& model = *file.add_models();
    model.set_modelname("body");
    CvProtoBuf::Skeleton& skeleton = *model.mutable_skeleton();
    skeleton.set_skeletonname("rig");
    AddBone(skeleton, "root", -1, {0, 0, 0});
    AddBone(skeleton, "tip", 0, {1, 0, 0});
    CvProtoBuf::Model_MeshData& entry = *model.add_meshes();
    entry.set_meshname("tube");
    std::shared_ptr<TToonShadingEffect> toon = TToonShadingEffect::Create();
    TMaterial orange;
    orange.mDiffuse = TColor(1, 0.5f, 0, 1);
    orange.mAmbient = TColor(1, 0.5f, 0, 1);
    orange.mEmission = TColor(0.5f, 0.25f, 0, 1);
    toon->SetMaterial(orange);
    toon->SetAmbientColor(TColor(0.4f, 0.4f, 0.4f, 1));
    // The tube has no end caps, so its inner side can come into view; without culling both sides
    // are drawn.
    toon->SetCullMode(kCullNone);
    toon->SetNext(TInkingEffect::Create());
    // The chain must be complete before this copy, since the inking pass is read back from the
    // message as the toon effect's next.
    toon->CopyToP3dEffect(*entry.mutable_effect());

    CvProtoBuf::SkeletalAnimation& lift = *file.add_animations();
    lift.set_animname("lift");
    lift.set_duration(2);
    // At the second key the end ring is 1 higher, while the middle ring, bound half to the unmoved
    // root, rises by 0.5.
    AddTranslationChannel(lift, "tip", {{1, 0, 0}, {1, 1, 0}});
    return file;
}

} // namespace model3dtest
