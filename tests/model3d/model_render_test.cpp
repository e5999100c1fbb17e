// A skinned model drawn on a real frame in 3D mode: the tube of the test fixtures with its
// toon and inking chain read from p3d, at the start of its animation and once the tip is
// lifted. Both frames side by side are the golden picture (fixtures/model3d/tube_toon_ink.png),
// which is what a person looks at; the test itself checks the outline colour and that the
// drawing moved. Also the 3D bracket's refusals.
#include "core/clock.h"
#include "model3d/inking_effect.h"
#include "model3d/model_impl.h"
#include "model3d/skeletal_animation.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"
#include "model3d/p3dfile.pb.h"
#include "model3d_test_support.h"
#include "render/animation_instance.h"
#include "render/effect.h"
#include "render/gl/gl_headers.h"
#include "render/renderer_fixture.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace CV50;
using namespace model3dtest;

namespace {

// Left-handed perspective for row vectors, depth 1..20 to 0..1, 45 degrees high.
TMat4 Perspective()
{
    const float scale = 1 / std::tan(0.3926991f);
    return TMat4(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 20.0f / 19, 1, 0, 0, -20.0f / 19, 0);
}

// The camera 3 units in front of the tube's middle, looking along +z.
TMat4 View()
{
    TMat4 view;
    view.m[3][0] = -1;
    view.m[3][1] = -0.5f;
    view.m[3][2] = 3;
    return view;
}

bool IsWhite(TColor32 c)
{
    return c.Red() > 240 && c.Green() > 240 && c.Blue() > 240;
}

bool IsInk(TColor32 c)
{
    return c.Red() < 40 && c.Green() < 40 && c.Blue() < 40;
}

// The topmost row with anything drawn; the height when nothing is.
int TopRow(const std::vector<TColor32>& pixels, int size)
{
    for (int i = 0; i < int(pixels.size()); ++i)
        if (!IsWhite(pixels[size_t(i)]))
            return i / size;
    return size;
}

} // namespace

class ModelRenderTest : public RendererTest {
protected:
    std::vector<TColor32> Frame(TModel& model, const std::shared_ptr<T3dAnimationInstance>& instance)
    {
        GL().Clear(TColor32(255, 255, 255, 255));
        EXPECT_TRUE(mRenderer->BeginDraw());
        EXPECT_TRUE(mRenderer->Begin3d());
        mRenderer->SetViewMatrix(View());
        mRenderer->SetProjectionMatrix(Perspective());
        model.Draw(model.GetMeshDataList(), {instance}, TMat4());
        mRenderer->End3d();
        mRenderer->EndDraw(true);
        return GL().ReadAll();
    }
};

TEST_F(ModelRenderTest, ToonShadedTubeIsInkedAndBendsOverTime)
{
    TInkingEffect::Install();
    const CvProtoBuf::P3dFile file = SkinnedTube();
    TModel::TModelMeshData entry;
    entry.mMesh = TSkinMesh::Create(str("t"), file.skins(0));
    entry.mEffect = TEffect::Create(str("t.p3d"), file.models(0).meshes(0).effect());
    const std::shared_ptr<TSkeleton> rig = TSkeleton::Create(str("t"), file.models(0).skeleton());
    ASSERT_TRUE(entry.mMesh && entry.mEffect && rig);
    ASSERT_TRUE(entry.mEffect->GetNext() && entry.mEffect->GetNext()->IsKindOf(TInkingEffect::ClassId()));
    TSkinnedModel model(str("body"), rig, {entry}, TMat4());
    std::shared_ptr<TClock> clock = TClock::Create();
    clock->SetTime(0);
    auto lift = std::make_shared<T3dAnimationInstance>(TSkeletalAnimation::Create(str("t"), file.animations(0)), clock);

    const std::vector<TColor32> start = Frame(model, lift);
    clock->SetTime(1500); // the tip is up from 1 s on
    const std::vector<TColor32> lifted = Frame(model, lift);

    for (const std::vector<TColor32>* frame : {&start, &lifted}) {
        int ink = 0, orange = 0;
        for (TColor32 c : *frame) {
            ink += IsInk(c);
            orange += c.Red() > 150 && c.Green() > 40 && c.Green() < c.Red() - 40 && c.Blue() < 40;
        }
        EXPECT_GT(ink, 40) << "the outline is drawn";
        EXPECT_GT(orange, 200) << "the toon pass is drawn";
    }
    EXPECT_LT(TopRow(lifted, kGLTestSize), TopRow(start, kGLTestSize) - 4) << "the tip is lifted";

    testsupport::Picture shown;
    shown.width = 2 * kGLTestSize;
    shown.height = kGLTestSize;
    for (int row = 0; row < kGLTestSize; ++row)
        for (const std::vector<TColor32>* frame : {&start, &lifted}) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(frame->data() + size_t(row) * kGLTestSize);
            shown.bgra.insert(shown.bgra.end(), bytes, bytes + kGLTestSize * 4);
        }
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "model3d/tube_toon_ink.png";
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.01)
        << "compare the frames with " << golden;
}

TEST_F(ModelRenderTest, ThreeDimensionalModeIsABracketOfItsOwn)
{
    const std::string outside = LogOf([&] { EXPECT_FALSE(mRenderer->Begin3d()); });
    EXPECT_NE(outside.find("ERROR: Calling Begin3d outside of a BeginDraw"), std::string::npos) << outside;
    ASSERT_TRUE(mRenderer->BeginDraw());
    ASSERT_TRUE(mRenderer->Begin2d());
    const std::string in2d = LogOf([&] { EXPECT_FALSE(mRenderer->Begin3d()); });
    EXPECT_NE(in2d.find("ERROR: Calling Begin3d inside a Begin2d block!"), std::string::npos) << in2d;
    mRenderer->End2d();
    ASSERT_TRUE(mRenderer->Begin3d());
    EXPECT_TRUE(mRenderer->In3d());
    const std::string twice = LogOf([&] { EXPECT_FALSE(mRenderer->Begin3d()); });
    EXPECT_NE(twice.find("Begin3d called when already in Begin3d state"), std::string::npos) << twice;
    mRenderer->End3d();
    EXPECT_FALSE(mRenderer->In3d());
    // 2D mode after 3D has its own state and matrices again.
    ASSERT_TRUE(mRenderer->Begin2d());
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    mRenderer->End2d();
    mRenderer->EndDraw(true);
}
