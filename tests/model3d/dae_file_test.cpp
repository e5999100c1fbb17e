// ".dae" (COLLADA) containers through the asset manager: meshes assembled from shared index
// groups with the document's unit, lit and strip and fan primitives, names of several
// primitives of one geometry, animation channels decomposed from key matrices, and documents that fail as a whole with an "ERROR: " line
// naming the file and the element, registering nothing.
#include "container_file_test.h"
#include "model3d/dae_file.h"
#include "model3d/mesh.h"
#include "model3d/skeletal_animation.h"
#include "model3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace CV50;
using namespace model3dtest;

namespace {

// A document around one "library_geometries" body, with a unit of `meter` metres.
std::string Dae(const std::string& geometries, const char* meter = "1", const std::string& more = "")
{
    // The meter text goes into the attribute as it stands, and more lands after the geometry
    // library, which is where the animation tests put theirs. With empty geometries the library
    // element is still written, just without children.
    return std::string("<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\">\n<asset><unit meter=\"") + meter +
           "\"/></asset>\n<library_geometries>\n" + geometries + "</library_geometries>\n" + more + "</COLLADA>\n";
}

// A float source `id` of `count` elements of `params` named components over `values`.
std::string Source(const std::string& id, int count, const std::string& params, const std::string& values)
{
    // One letter of params is one component, so the stride is the string's length: 4 elements of
    // "XYZ" declare 12 floats at stride 3. The declared count comes from the arguments and is not
    // compared with values, which lets the failure cases declare more floats than they write.
    const int stride = int(params.size());
    std::string text = "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" +
                       std::to_string(count * stride) + "\">" + values +
                       "</float_array><technique_common><accessor source=\"#" + id + "-array\" count=\"" +
                       std::to_string(count) + "\" stride=\"" + std::to_string(stride) + "\">";
    // Each letter becomes its own float parameter, so a sixteen-letter string describes a whole
    // 4x4 matrix per element.
    for (char name : params)
        text += std::string("<param name=\"") + name + "\" type=\"float\"/>";
    return text + "</accessor></technique_common></source>\n";
}

// Four corners 100 apart (values split by tabs and line breaks), one normal, four texture
// coordinates.
const std::string kQuadSources = Source("pos", 4, "XYZ", "0 0 0\n100\t0 0\n100 100 0\r\n0 100 0") +
                                 Source("nrm", 1, "XYZ", "0 0 1") +
                                 Source("uv", 4, "ST", "0.25 0.75 1 0.75 1 0 0.25 0") +
                                 "<vertices id=\"verts\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>\n";

// The offsets 0, 1 and 2 make one corner three consecutive numbers in <p>: position, normal,
// texture coordinate. An index list used with these inputs needs nine numbers per triangle.
const std::string kQuadInputs = "<input semantic=\"VERTEX\" source=\"#verts\" offset=\"0\"/>"
                                "<input semantic=\"NORMAL\" source=\"#nrm\" offset=\"1\"/>"
                                "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"2\" set=\"0\"/>";

// Two triangles over four corners: 18 indices in 6 groups, 4 of them different.
const std::string kQuadTriangles =
    "<triangles count=\"2\" material=\"wood\">" + kQuadInputs + "<p>0 0 0 1 0 1 2 0 2  0 0 0 2 0 2 3 0 3</p></triangles>\n";

// The mesh text may hold several sources and primitives in a row. The id matters beyond the
// document, because the meshes are looked up by it in the asset manager.
std::string Geometry(const std::string& id, const std::string& mesh)
{
    return "<geometry id=\"" + id + "\"><mesh>" + mesh + "</mesh></geometry>\n";
}

} // namespace

using DaeFileTest = ContainerFileTest;

// Follows one quad from the document text to the finished vertices: equal index groups are merged,
// positions are scaled by the unit, and a second primitive of the same geometry gets a name of its
// own.
TEST_F(DaeFileTest, SharedIndexGroupsMakeOneVertexEachInTheDocumentUnit)
{
    // The same primitive is written twice into one mesh so that two meshes compete for the id
    // "quad". At 0.01 m to the unit, a side of 100 becomes 1.
    AddFile("models/ship.dae", Dae(Geometry("quad", kQuadSources + kQuadTriangles + kQuadTriangles), "0.01"));
    // The fixture's loader processes an asset as soon as it is queued, so the load state can be
    // checked on the next line without waiting.
    std::shared_ptr<TContainerFile> container = TContainerFileImpl::Get(str("models/ship.dae"), true);
    EXPECT_EQ(container->GetLoadState(), TAsset::kLoaded);
    // An object inside a container is addressed as the file's path followed by the object's name
    // in angle brackets.
    std::shared_ptr<TAsset> served = mManager->LoadAsset(str("models/ship.dae<quad>"), true, false);
    ASSERT_TRUE(served);
    std::shared_ptr<TMeshImpl> quad = served->GetCast<TMeshImpl>();
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->GetName(), str("quad"));
    ASSERT_EQ(quad->GetNumVerts(), 4u);
    // The groups run 000, 101, 202, 000, 202, 303. The fourth and fifth repeat earlier ones and
    // reuse vertices 0 and 2, so six corners need four vertices.
    EXPECT_EQ(quad->GetIndexList(), (std::vector<unsigned short>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad->GetDrawType(), kDrawTriangles);
    const TVert* verts = quad->GetVerts();
    ExpectVec(verts[2].mPosition, TVec3(1, 1, 0)); // 100 at 0.01 m per unit
    ExpectVec(verts[2].mNormal, TVec3(0, 0, 1));   // directions are not scaled
    EXPECT_FLOAT_EQ(verts[0].mUV.x, 0.25f);
    // The first group takes texture coordinate 0, written as 0.25 0.75, and 1 - 0.75 gives 0.25.
    EXPECT_FLOAT_EQ(verts[0].mUV.y, 0.25f); // the vertical axis is flipped

    // Two primitives of one geometry: two meshes, the second under the id with "_".
    ASSERT_TRUE(mManager->GetAsset(str("quad")));
    ASSERT_TRUE(mManager->GetAsset(str("quad_")));
    EXPECT_NE(mManager->GetAsset(str("quad")), mManager->GetAsset(str("quad_")));
    // Two primitives take two names, and no third one is left behind.
    EXPECT_FALSE(mManager->GetAsset(str("quad__")));
}

// Puts four geometries into one document, reads it once, and then looks each mesh up by its
// geometry id to compare vertex count, index list and draw type.
TEST_F(DaeFileTest, ColoursStripsAndFans)
{
    const std::string colours = Source("col", 1, "RGB", "1 0.5 0");
    const std::string positions = Source("pos", 5, "XYZ", "0 0 0 1 0 0 1 1 0 0 1 0 2 2 0") +
                                  "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>";
    const std::string vertex = "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>";
    const std::string colour = "<input semantic=\"COLOR\" source=\"#col\" offset=\"1\"/>";
    struct TCase {
        const char* mId;
        std::string mMesh;
        // Vertices after merging, not corners: the two strips name seven corners but only five
        // different positions.
        unsigned mVerts;
        std::vector<unsigned short> mIndices;
        EDrawType mDrawType;
    };
    // The strip 0 1 2 3 gives 0 1 2 and then 2 1 3, where the first two corners change places so
    // that both triangles keep the same winding. The fan 0 1 2 3 gives 0 1 2 and 0 2 3, all from
    // its first corner. Nothing joins one <p> to the next, so 1 4 2 and 4 2 1 stay triangles of
    // their own. A line strip of three points becomes the two segments 0 1 and 1 2.
    const TCase cases[] = {
        // A colour without a normal makes lit vertices.
        {"lit", colours + positions + "<triangles count=\"1\">" + vertex + colour + "<p>0 0 1 0 2 0</p></triangles>", 3,
         {0, 1, 2}, kDrawTriangles},
        // Each <p> of a strip or fan is one strip or fan; they become one triangle list.
        {"strips", positions + "<tristrips count=\"2\">" + vertex + "<p>0 1 2 3</p><p>1 4 2</p></tristrips>", 5,
         {0, 1, 2, 2, 1, 3, 1, 4, 2}, kDrawTriangles},
        {"fans", positions + "<trifans count=\"2\">" + vertex + "<p>0 1 2 3</p><p>4 2 1</p></trifans>", 5,
         {0, 1, 2, 0, 2, 3, 4, 2, 1}, kDrawTriangles},
        {"linestrips", positions + "<linestrips count=\"1\">" + vertex + "<p>0 1 2</p></linestrips>", 3,
         {0, 1, 1, 2}, kDrawLines},
    };
    std::string geometries;
    for (const TCase& c : cases)
        geometries += Geometry(c.mId, c.mMesh);
    AddFile("shapes.dae", Dae(geometries));
    std::shared_ptr<TContainerFileImpl> container =
        std::dynamic_pointer_cast<TContainerFileImpl>(TContainerFileImpl::Get(str("shapes.dae"), true));
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetLoadState(), TAsset::kLoaded);
    for (const TCase& c : cases) {
        std::shared_ptr<TMeshImpl> mesh = std::dynamic_pointer_cast<TMeshImpl>(container->GetMesh(str(c.mId)));
        // Stops the test at the first missing mesh, since the checks below dereference it.
        ASSERT_TRUE(mesh) << c.mId;
        EXPECT_EQ(mesh->GetNumVerts(), c.mVerts) << c.mId;
        EXPECT_EQ(mesh->GetIndexList(), c.mIndices) << c.mId;
        EXPECT_EQ(mesh->GetDrawType(), c.mDrawType) << c.mId;
    }
    const TLitVert* lit = container->GetMesh(str("lit"))->GetLitVerts();
    ASSERT_TRUE(lit);
    // Half of 255 is 127.5, which is cut down to 127 rather than rounded up. The source has no
    // alpha component, so alpha is expected to be full.
    EXPECT_EQ(lit[0].mColor.value, TColor32(255, 127, 0, 255).value); // opaque
}

// Each document breaks one rule. The container must end up failed, the log must name the file and
// the element at fault, and no mesh may stay registered.
TEST_F(DaeFileTest, BadDocumentsFailAsAWholeNamingTheElement)
{
    // A complete, valid document; its first half serves as the truncated case.
    const std::string quad = Dae(Geometry("quad", kQuadSources + kQuadTriangles));
    std::string many; // 65,538 different corners
    // 65538 is the smallest multiple of three above 65536, so the list forms 21846 whole
    // triangles. The same text serves twice, as the X values of the source and as the indices into
    // it.
    for (int i = 0; i < 65538; ++i)
        many += std::to_string(i) + " ";
    struct TCase {
        const char* mName;
        std::string mText;
        const char* mElement; // in the report
    };
    // The numbers that break the rules: short_array declares 12 floats and writes 4; index names
    // position 4 where 0 to 3 exist; short_p needs 2 * 3 * 3 = 18 indices and has 9; accessor asks
    // for 2 * 3 = 6 floats of an array of 3; keys has two key times but one matrix. Some cases
    // also lack sources their triangles refer to, yet the report expected is the one about the
    // array.
    const TCase cases[] = {
        {"models/truncated.dae", quad.substr(0, quad.size() / 2), "is not an XML document"},
        {"models/root.dae", "<collada/>", "missing 'COLLADA' element"},
        {"models/short_array.dae", Dae(Geometry("quad", Source("pos", 4, "XYZ", "0 0 0 1") + kQuadTriangles)),
         "<float_array id=pos-array> holds fewer values"},
        {"models/word.dae", Dae(Geometry("quad", Source("pos", 1, "XYZ", "0 x 0") + kQuadTriangles)),
         "<float_array id=pos-array> holds a value that is not a number"},
        {"models/index.dae",
         Dae(Geometry("quad", kQuadSources + "<triangles count=\"1\">" + kQuadInputs + "<p>0 0 0 1 0 1 4 0 2</p></triangles>")),
         "<triangles> holds an index past the end of its source"},
        {"models/short_p.dae",
         Dae(Geometry("quad", kQuadSources + "<triangles count=\"2\">" + kQuadInputs + "<p>0 0 0 1 0 1 2 0 2</p></triangles>")),
         "<p> holds fewer indices than its count"},
        {"models/offset.dae",
         Dae(Geometry("quad", kQuadSources + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#verts\"/>"
                                             "<p>0 1 2</p></triangles>")),
         "<input> has no offset"},
        {"models/accessor.dae",
         Dae(Geometry("quad", "<source id=\"pos\"><float_array id=\"a\" count=\"3\">0 0 0</float_array>"
                              "<technique_common><accessor source=\"#a\" count=\"2\" stride=\"3\"/></technique_common>"
                              "</source>" + kQuadTriangles)),
         "<accessor> reaches past the end of its array"},
        {"models/many.dae",
         Dae(Geometry("quad", Source("pos", 65538, "X", many) +
                                  "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
                                  "<triangles count=\"21846\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>" +
                                  many + "</p></triangles>")),
         "<triangles> makes more than 65536 vertices"},
        {"models/keys.dae",
         Dae("", "1",
             "<library_animations><animation>" + Source("t", 2, "T", "0 1") + Source("k", 1, "ABCDEFGHIJKLMNOP", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") +
                 "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#t\"/><input semantic=\"OUTPUT\" source=\"#k\"/></sampler>"
                 "<channel source=\"#s\" target=\"arm/transform\"/></animation></library_animations>"),
         "<sampler id=s> does not hold one 4x4 matrix per key time"},
    };
    for (const TCase& c : cases)
        AddFile(c.mName, c.mText);
    // The order matters: the sound geometry stands before the one without inputs, so there is
    // already something read when the document fails.
    AddFile("models/good_first.dae", Dae(Geometry("good", kQuadSources + kQuadTriangles) +
                                         Geometry("bad", "<triangles count=\"1\"><p>0</p></triangles>")));
    for (const TCase& c : cases) {
        std::shared_ptr<TContainerFile> container;
        // The lambda passes the container out through the captured variable, because LogOf returns
        // the log text.
        const std::string log = LogOf([&] { container = TContainerFileImpl::Get(str(c.mName), true); });
        // A failed read still yields a container object; the failure shows in its load state, not
        // in a null pointer.
        ASSERT_TRUE(container) << c.mName;
        EXPECT_EQ(container->GetLoadState(), TAsset::kFailed) << c.mName;
        EXPECT_NE(log.find(std::string("ERROR: Collada File ") + c.mName), std::string::npos) << log;
        EXPECT_NE(log.find(c.mElement), std::string::npos) << log;
        EXPECT_FALSE(container->GetAsset(str("quad"))) << c.mName;
        EXPECT_FALSE(container->Process()) << c.mName; // a failed container stays failed
    }
    EXPECT_FALSE(mManager->GetAsset(str("quad")));

    // A document that reads partly registers nothing of what it read.
    std::shared_ptr<TContainerFile> partial;
    const std::string log = LogOf([&] { partial = TContainerFileImpl::Get(str("models/good_first.dae"), true); });
    EXPECT_EQ(partial->GetLoadState(), TAsset::kFailed);
    EXPECT_NE(log.find("<triangles> has no VERTEX input"), std::string::npos) << log;
    EXPECT_FALSE(mManager->GetAsset(str("good")));
    // Objects also go by the file's path without its extension, so that name is checked as well as
    // the bare one.
    EXPECT_FALSE(mManager->GetAsset(str("models/good_first<good>")));

    std::shared_ptr<TContainerFile> missing;
    const std::string missingLog = LogOf([&] { missing = TContainerFileImpl::Get(str("models/missing.dae"), true); });
    // A file that does not exist behaves like one that cannot be parsed: a container comes back,
    // marked as failed.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetLoadState(), TAsset::kFailed);
    EXPECT_NE(missingLog.find("ERROR: Collada File models/missing.dae cannot be opened."), std::string::npos)
        << missingLog;
}

// Reads a document that holds only animations and checks the matrices split into scale, rotation
// and translation, the channels left out, and the sampling between keys.
TEST_F(DaeFileTest, ChannelsDecomposeTheirKeyMatrices)
{
    // Key 1 scales by 2 along x, turns 90 degrees about z and moves 100 along x (1 at 0.01 m).
    const std::string identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
    // The matrix is written row by row. Its first column, 0 2 0, is the x axis stretched to length
    // 2 and turned onto y; the second, -1 0 0, is the y axis at length 1; the fourth holds the
    // move of 100.
    const std::string turned = "0 -1 0 100 2 0 0 0 0 0 1 0 0 0 0 1 ";
    // The key source is written by hand because its accessor has a single float4x4 parameter,
    // where Source would write sixteen float ones. Three matrices of 16 values make the count of
    // 48.
    const std::string sources =
        Source("times", 3, "T", "0 0.5 2") +
        "<source id=\"keys\"><float_array id=\"ka\" count=\"48\">" + identity + turned + identity +
        "</float_array><technique_common><accessor source=\"#ka\" count=\"3\" stride=\"16\">"
        "<param name=\"TRANSFORM\" type=\"float4x4\"/></accessor></technique_common></source>"
        "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#times\"/><input semantic=\"OUTPUT\" source=\"#keys\"/>"
        "</sampler>";
    const std::string animations =
        "<library_animations><animation>" + sources +
        "<channel source=\"#s\" target=\"arm/transform\"/>"
        "<channel source=\"#s\" target=\"leg/transform(0)(0)\"/>" // one matrix element: skipped
        "<channel source=\"#s\" target=\"leg/translate\"/>"       // not a whole transform: skipped
        "</animation></library_animations>";
    AddFile("rig.dae", Dae("", "0.01", animations));
    std::shared_ptr<TAsset> served = mManager->LoadAsset(str("rig.dae<animation>"), true, false);
    ASSERT_TRUE(served);
    std::shared_ptr<TSkeletalAnimation> animation = served->GetCast<TSkeletalAnimation>();
    ASSERT_TRUE(animation);
    EXPECT_FLOAT_EQ(animation->GetDuration(), 2); // the last key time
    // Of the three channels on the same sampler, only the one that targets a whole transform
    // remains.
    ASSERT_EQ(animation->GetChannels().size(), 1u);
    const TAnimationChannel& arm = animation->GetChannels()[0];
    EXPECT_EQ(arm.mBoneName, str("arm"));
    ASSERT_EQ(arm.NumKeys(), 3u);
    ExpectVec(arm.mScales[1], TVec3(2, 1, 1));
    ExpectVec(arm.mTranslations[1], TVec3(1, 0, 0));
    const TQuat& turn = arm.mRotations[1]; // a quarter turn about z, either sign
    EXPECT_NEAR(turn.x, 0, 1e-5);
    EXPECT_NEAR(turn.y, 0, 1e-5);
    // A quaternion holds the sine and cosine of half the angle; for 90 degrees that is 45, where
    // both are the square root of 0.5.
    EXPECT_NEAR(std::abs(turn.z), std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(std::abs(turn.w), std::sqrt(0.5f), 1e-5);
    // The keys are decomposed independently, so the identity before the turned key keeps a scale
    // of 1.
    ExpectVec(arm.mScales[0], TVec3(1, 1, 1));

    // The key times give only the duration: three keys are sampled at 0, 2/3 and 4/3 s.
    TQuat rotation;
    TVec3 translation, scale;
    // The duration of 2 s over three keys gives a spacing of 2/3 s, so this time falls exactly on
    // key 1.
    ASSERT_TRUE(animation->GetBoneAtTime(str("arm"), 2.0f / 3, rotation, translation, scale));
    ExpectVec(scale, TVec3(2, 1, 1));
    ASSERT_TRUE(animation->GetBoneAtTime(str("arm"), 1, rotation, translation, scale));
    // 1 s lies halfway between 2/3 and 4/3, so the x scale is halfway from 2 to 1. Sampling by the
    // written key times 0.5 and 2 would give about 1.67 instead.
    ExpectVec(scale, TVec3(1.5f, 1, 1));
}
