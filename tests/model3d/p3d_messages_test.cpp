// The p3d messages on the wire (the bytes other tools write and read) and the converters
// between them and the engine's values.
#include "model3d/proto_converters.h"
#include "model3d/skeleton.h"
#include "model3d_test_support.h"
#include "render/color.pb.h"
#include "render/effect_3d.h"
#include "render/p3d_color.h"

#include <gtest/gtest.h>

using namespace CV50;
using namespace model3dtest;

TEST(P3dMessages, GoldenBytes)
{
    CvProtoBuf::Mesh indices;
    for (uint32_t i : {0u, 1u, 2u})
        indices.add_indices(i);
    EXPECT_EQ(indices.SerializePartialAsString(), std::string("\x22\x03\x00\x01\x02", 5));

    CvProtoBuf::Skeleton_Bone root;
    root.set_parentindex(-1);
    const std::string rootBytes = root.SerializePartialAsString();
    ASSERT_EQ(rootBytes.size(), 11u); // tag and a ten-byte varint
    EXPECT_EQ(rootBytes[0], '\x18');

    // The bone writer leaves a parent of 0 out; it reads back as 0.
    CvProtoBuf::Skeleton_Bone child;
    TBone(str("b"), str("b"), 0, TMat4()).SetP3dBone(child);
    EXPECT_FALSE(child.has_parentindex());

    CvProtoBuf::Color color;
    ASSERT_TRUE(color.ParsePartialFromString(std::string("\x08\x99\xCD\xCD\xF9\x0F", 6)));
    TColor32 packed;
    ReadColorFromProto(color, packed);
    EXPECT_EQ(packed.value, 0xFF336699u);
    EXPECT_EQ(packed.Alpha(), 255);
    EXPECT_EQ(packed.Red(), 51);
    EXPECT_EQ(packed.Blue(), 153);
}

TEST(P3dMessages, WholeFileParse)
{
    CvProtoBuf::P3dFile empty;
    EXPECT_TRUE(empty.ParseFromString(""));
    EXPECT_EQ(empty.meshes_size() + empty.models_size() + empty.cameras_size(), 0);

    // One required field missing anywhere makes the whole file unreadable.
    CvProtoBuf::P3dFile file;
    *file.add_meshes() = MeshMessage("m", {{0, 0, 0}}, {0});
    file.add_cameras();
    CvProtoBuf::P3dFile read;
    EXPECT_FALSE(read.ParseFromString(file.SerializePartialAsString()));
    file.mutable_cameras(0)->set_cameraname("cam");
    EXPECT_TRUE(read.ParseFromString(file.SerializePartialAsString()));

    // A position with x and y only: every component of a vector is required.
    file.mutable_meshes(0)->mutable_vertices(0)->mutable_position()->clear_z();
    EXPECT_FALSE(read.ParseFromString(file.SerializePartialAsString()));

    // Out-of-range enumeration values are dropped and read as 1; channels and models need no names.
    CvProtoBuf::Mesh mesh;
    ASSERT_TRUE(mesh.ParseFromString(std::string("\x0a\x01m\x18\x07\x28\x00", 7)));
    EXPECT_EQ(mesh.vertextype(), CvProtoBuf::VERTEX_UNLIT);
    EXPECT_EQ(mesh.meshtype(), CvProtoBuf::Mesh::MESH_TRIANGLE_LIST);
    CvProtoBuf::P3dFile unnamed;
    unnamed.add_models()->add_meshes()->set_meshname("m");
    CvProtoBuf::SkeletalAnimation& animation = *unnamed.add_animations();
    animation.set_animname("a");
    animation.add_channels();
    EXPECT_TRUE(read.ParseFromString(unnamed.SerializeAsString()));
    EXPECT_EQ(read.GetTypeName(), "CvProtoBuf.P3dFile");
    EXPECT_EQ(CvProtoBuf::Mesh_VertexData().GetTypeName(), "CvProtoBuf.Mesh.VertexData");
}

TEST(P3dConverters, DrawTypes)
{
    struct TCase {
        int mMeshType;
        EDrawType mDrawType;
    };
    const TCase cases[] = {{1, kDrawTriangles}, {2, kDrawTriangleFan}, {3, kDrawTriangleStrip},
                           {4, kDrawLines},     {5, kDrawLineStrip},   {6, kDrawPoints}};
    for (const TCase& c : cases) {
        EXPECT_EQ(P3dToCv(CvProtoBuf::Mesh_MeshType(c.mMeshType)), c.mDrawType) << c.mMeshType;
        EXPECT_EQ(CvToP3d(c.mDrawType), c.mMeshType) << c.mMeshType;
    }
    EXPECT_EQ(P3dToCv(CvProtoBuf::Mesh_MeshType(0)), kDrawTriangleFan);
    EXPECT_EQ(CvToP3d(EDrawType(0)), CvProtoBuf::Mesh::MESH_TRIANGLE_FAN);
}

TEST(P3dConverters, ValuesRoundTrip)
{
    TMat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = float(i) * 0.5f - 3;
    CvProtoBuf::Mat4 matrix;
    WriteMatToProto(m, matrix);
    EXPECT_EQ(matrix.row1().x(), m.m[1][0]); // rows in stored order
    TMat4 back;
    ReadMatFromProto(matrix, back);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back.m[i / 4][i % 4], m.m[i / 4][i % 4]);

    const TQuat q(0.1f, -0.2f, 0.3f, 0.9f);
    CvProtoBuf::Quat quat;
    WriteQuatToProto(q, quat);
    TQuat qBack;
    ReadQuatFromProto(quat, qBack);
    EXPECT_EQ(qBack.AsVec4().w, 0.9f);
    EXPECT_EQ(qBack.AsVec4().y, -0.2f);

    // Float colours pack by truncation and read back in steps of 1/255.
    CvProtoBuf::Color color;
    WriteColorToProto(TColor(1, 0.5f, 0, 1), color);
    EXPECT_EQ(color.argb(), 0xFFFF7F00u);
    color.set_argb(0x80FF0000u);
    TColor read;
    ReadColorFromProto(color, read);
    EXPECT_EQ(read.r, 1);
    EXPECT_EQ(read.g, 0);
    EXPECT_FLOAT_EQ(read.a, 128 / 255.0f);

    TMaterial material;
    material.mShininess = 7;
    ReadMaterialFromProto(CvProtoBuf::Material(), material);
    EXPECT_EQ(material.mShininess, 0);
    EXPECT_EQ(material.mDiffuse.a, 0);
}
