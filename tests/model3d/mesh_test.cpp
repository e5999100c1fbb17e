// Meshes: the normals an unlit mesh computes, reading p3d meshes (bad ones refused) and
// writing them back.
#include "model3d/mesh.h"
#include "model3d/mesh.pb.h"
#include "model3d_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace CV50;
using namespace model3dtest;

namespace {

// Exercises TMeshImpl along both ways a mesh comes into being: the constructor, given vertex
// lists, and Create, given a Mesh message. Positions fills in nothing but the position, so every
// normal starts at zero and is the mesh's to compute. The messages come from MeshMessage and are
// altered where a case needs a lit or an unreadable mesh. The round trip joins the two ways: a
// constructed mesh is written out, serialised, parsed and read back, then compared with its
// source.
std::vector<TVert> Positions(const std::vector<TVec3>& positions)
{
    std::vector<TVert> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        vertices[i].mPosition = positions[i];
    return vertices;
}


} // namespace

TEST(Mesh, MissingNormalsPerPrimitive)
{
    // A square in the xy plane (vertex 4 in no triangle); one winding is enough for all three.
    const std::vector<TVec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
    struct TCase {
        EDrawType mType;
        std::vector<unsigned short> mIndices;
    };
    // Each list covers the same square. The fan gives 0,1,2 and 0,2,3, like the list above it. The
    // strip gives 0,1,3 and then 1,3,2, which taken in that order faces -z; vertex 0 is in the
    // first triangle alone and so keeps +z.
    const TCase cases[] = {
        {kDrawTriangles, {0, 1, 2, 0, 2, 3}},
        {kDrawTriangleFan, {0, 1, 2, 3}},
        {kDrawTriangleStrip, {0, 1, 3, 2}},
    };
    for (const TCase& c : cases) {
        TMeshImpl mesh(str("sq"), Positions(square), c.mIndices, c.mType);
        const TVert* v = mesh.GetVerts();
        ExpectVec(v[0].mNormal, TVec3(0, 0, 1));
        // The strip's second triangle faces the other way: vertex 1's two faces cancel out.
        ExpectVec(v[1].mNormal, c.mType == kDrawTriangleStrip ? TVec3::ZERO : TVec3(0, 0, 1));
        // With no face to add up, the normal has to stay zero; dividing by its length would give
        // NaN, which ExpectVec fails on.
        ExpectVec(v[4].mNormal, TVec3::ZERO);
    }
    // Given normals stay as they are; fewer than three indices make no triangle; lines get none.
    std::vector<TVert> given = Positions(square);
    // A length of 3 shows that a given normal is neither recomputed nor scaled to 1. Vertex 2 of
    // the same mesh still has a zero normal and gets one, so the choice is made per vertex.
    given[1].mNormal = TVec3(0, 3, 0);
    TMeshImpl kept(str("kept"), given, {0, 1, 2}, kDrawTriangles);
    ExpectVec(kept.GetVerts()[1].mNormal, TVec3(0, 3, 0));
    ExpectVec(kept.GetVerts()[2].mNormal, TVec3(0, 0, 1));
    TMeshImpl pair(str("pair"), Positions(square), {0, 1}, kDrawTriangles);
    ExpectVec(pair.GetVerts()[0].mNormal, TVec3::ZERO);
    // The same three indices do form a triangle under kDrawTriangles, so the zero normal here
    // comes from the draw type alone.
    TMeshImpl lines(str("lines"), Positions(square), {0, 1, 2}, kDrawLines);
    ExpectVec(lines.GetVerts()[0].mNormal, TVec3::ZERO);
}

TEST(Mesh, CreateFromP3d)
{
    const std::vector<TVec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A strip differs from the default type of MeshMessage, so a type lost on reading would show.
    // The mesh name likewise differs from the first argument of Create.
    CvProtoBuf::Mesh message = MeshMessage("tri", triangle, {0, 1, 2}, CvProtoBuf::Mesh::MESH_TRIANGLE_STRIP);
    std::shared_ptr<TMeshImpl> mesh = TMeshImpl::Create(str("models/a"), message);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetName(), str("tri"));
    EXPECT_EQ(mesh->GetDrawType(), kDrawTriangleStrip);
    EXPECT_EQ(mesh->GetNumIndices(), 3u);
    EXPECT_EQ(mesh->GetLitVerts(), nullptr);
    EXPECT_TRUE(mesh->IsKindOf(TMesh::ClassId()));
    EXPECT_EQ(mesh->GetLoadState(), TAsset::kLoaded);

    // A lit mesh keeps its colour words.
    message.set_vertextype(CvProtoBuf::VERTEX_LIT);
    // Colouring the middle vertex alone ties the colour word to its index. The mesh then holds lit
    // vertices in place of unlit ones, and GetVerts returns null.
    message.mutable_vertices(1)->mutable_color()->set_argb(0xFF336699u);
    std::shared_ptr<TMeshImpl> lit = TMeshImpl::Create(str("models/a"), message);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->GetVerts(), nullptr);
    EXPECT_EQ(lit->GetNumVerts(), 3u);
    EXPECT_EQ(lit->GetLitVerts()[1].mColor.value, 0xFF336699u);
}

TEST(Mesh, BadP3dMeshesRefused)
{
    const std::vector<TVec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct TCase {
        const char* mWhat;
        CvProtoBuf::Mesh mMessage;
        const char* mLog; // the start of the debug line, "" for none
    };
    CvProtoBuf::Mesh transformed = MeshMessage("t", triangle, {0, 1, 2});
    transformed.set_vertextype(CvProtoBuf::VERTEX_TRANSFORMED);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range. The mesh without
    // vertices is refused silently, hence its empty text.
    const TCase cases[] = {
        {"vertex type 3", transformed, "ERROR: TMeshImpl : Attempt to create a mesh with unknown vertex type 3"},
        // 70000 would be 4464 in 16 bits: some other vertex, or none at all.
        {"index 70000", MeshMessage("i", triangle, {0, 1, 70000}), "ERROR: TMeshImpl : mesh i has index 70000"},
        {"index at the count", MeshMessage("c", triangle, {0, 1, 3}), "ERROR: "},
        {"no vertices", MeshMessage("e", {}, {}), ""},
    };
    for (const TCase& c : cases) {
        std::shared_ptr<TMeshImpl> mesh;
        const std::string log = LogOf([&] { mesh = TMeshImpl::Create(str("models/a"), c.mMessage); });
        EXPECT_FALSE(mesh) << c.mWhat;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. An empty mLog matches any log, so the next check is what demands silence
        // for that case.
        EXPECT_EQ(log.rfind(c.mLog, 0), 0u) << c.mWhat << ": " << log;
        EXPECT_EQ(log.empty(), *c.mLog == 0) << c.mWhat;
    }
}

TEST(Mesh, CopyToP3dRoundTrips)
{
    std::vector<TVert> unlit = Positions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Quarters are exact in binary, so the values can be compared byte for byte afterwards.
    unlit[2].mUV = TVec2(0.25f, 0.75f);
    std::vector<TLitVert> litVerts(2);
    litVerts[1].mPosition = TVec3(3, 4, 5);
    litVerts[1].mColor.value = 0x80102030u;
    // The lit mesh lists its indices as 1, 0, so a reader that sorted or renumbered them would be
    // noticed.
    const std::shared_ptr<TMeshImpl> meshes[] = {
        std::make_shared<TMeshImpl>(str("u"), unlit, std::vector<unsigned short>{0, 1, 2}, kDrawTriangleFan),
        std::make_shared<TMeshImpl>(str("l"), litVerts, std::vector<unsigned short>{1, 0}, kDrawLines),
    };
    for (const std::shared_ptr<TMeshImpl>& mesh : meshes) {
        CvProtoBuf::Mesh message;
        mesh->CopyToP3dMesh(message);
        CvProtoBuf::Mesh parsed;
        // Going through the bytes means only what survives serialisation reaches Create.
        ASSERT_TRUE(parsed.ParseFromString(message.SerializeAsString()));
        std::shared_ptr<TMeshImpl> back = TMeshImpl::Create(str("x"), parsed);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetName(), mesh->GetName());
        EXPECT_EQ(back->GetDrawType(), mesh->GetDrawType());
        EXPECT_EQ(back->GetIndexList(), mesh->GetIndexList());
        // This has to stop the test on a mismatch: the memcmp below reads as many vertices from
        // the copy as the source has.
        ASSERT_EQ(back->GetNumVerts(), mesh->GetNumVerts());
        if (mesh->GetVerts()) {
            ASSERT_TRUE(back->GetVerts());
            // Bitwise equality is stricter than ExpectVec: it has no tolerance, and 0 and -0 count
            // as different. It also covers the normals the constructor computed.
            EXPECT_EQ(0, memcmp(back->GetVerts(), mesh->GetVerts(), sizeof(TVert) * mesh->GetNumVerts()));
        } else {
            ASSERT_TRUE(back->GetLitVerts());
            EXPECT_EQ(0, memcmp(back->GetLitVerts(), mesh->GetLitVerts(), sizeof(TLitVert) * mesh->GetNumVerts()));
        }
    }
}
