// Toon shading and inking effects on a real GL back end: what each commits and in which
// state it leaves the back end, whether the renderer or the effect draws the pass, when an
// inking effect marks itself changed, and both read back from their p3d form as a chain.
#include "model3d/inking_effect.h"
#include "render/effect.pb.h"
#include "render/effect_toon.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

TLight Light(float red)
{
    TLight light;
    light.mDiffuse = TColor(red, 0, 0, 1);
    light.mEnabled = true;
    return light;
}

TColor Get(GLenum what)
{
    TColor color;
    glGetFloatv(what, &color.r);
    return color;
}

} // namespace

using ToonInkingTest = RendererLockedTest;

TEST_F(ToonInkingTest, InkingCommitsOneFlatUnculledColourAndDrawsThePassItself)
{
    std::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
    EXPECT_EQ(ink->GetCullMode(), kCullCW); // the 3D defaults
    EXPECT_TRUE(ink->GetZBufferTest());
    ink->CheckDirty(); // a new effect starts changed
    TRendererImpl* impl = mRenderer->GetImpl();
    TRendererData* data = mRenderer->GetData();

    EXPECT_FALSE(ink->Commit(impl, data));
    EXPECT_TRUE(ink->CheckDirty()); // the opaque black material is new
    EXPECT_TRUE(ink->HasOwnAmbient());
    GLfloat diffuse[4], emission[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_FLOAT_EQ(diffuse[3], 1);
    EXPECT_FLOAT_EQ(diffuse[0], 0);
    EXPECT_FLOAT_EQ(emission[3], 1);
    EXPECT_FLOAT_EQ(Get(GL_LIGHT_MODEL_AMBIENT).a, 1);
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    EXPECT_FALSE(ink->Commit(impl, data));
    EXPECT_FALSE(ink->CheckDirty()); // the same colour again changes nothing
    ink->SetOutlineColor(TColor(1, 0, 0, 1));
    ink->Commit(impl, data);
    EXPECT_TRUE(ink->CheckDirty());
}

TEST_F(ToonInkingTest, ToonCommitsItsRampOwnLightsFirstAndKeepsAForeignAmbient)
{
    TRendererImpl* impl = mRenderer->GetImpl();
    TRendererData* data = mRenderer->GetData();
    // A 3D effect with its own ambient colour commits first.
    std::shared_ptr<T3dEffect> before = T3dEffect::Create();
    before->SetAmbientColor(TColor(0.25f, 0.5f, 0.75f, 1));
    before->Commit(impl, data);

    std::shared_ptr<TToonShadingEffect> toon = TToonShadingEffect::Create();
    const std::shared_ptr<TTexture> ramp = GLTestTexture(4, 1, false, std::vector<TColor32>(4, TColor32(128, 128, 128, 255)));
    toon->SetLuminanceTexture(ramp);
    for (int slot = 0; slot < TToonShadingEffect::kLights; ++slot)
        toon->SetLight(slot, Light(0.1f * float(slot + 1)));
    data->mLights = {Light(0.9f)};
    for (int i = 0; i < 4; ++i)
        glDisable(GL_LIGHT0 + i);

    EXPECT_TRUE(toon->Commit(impl, data)); // the renderer draws the pass
    EXPECT_EQ(impl->GetToonEffectTexture(), ramp);
    for (int slot = 0; slot < 3; ++slot) {
        GLfloat diffuse[4] = {};
        glGetLightfv(GL_LIGHT0 + slot, GL_DIFFUSE, diffuse);
        EXPECT_FLOAT_EQ(diffuse[0], 0.1f * float(slot + 1)) << slot; // no light of the renderer's
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    EXPECT_FLOAT_EQ(Get(GL_LIGHT_MODEL_AMBIENT).g, 0.5f); // no own ambient: unchanged
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH); // the toon mode shades smoothly
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    data->mLights.clear();
}

TEST_F(ToonInkingTest, AToonAndInkingChainReadsBackFromItsP3dForm)
{
    TInkingEffect::Install();
    std::shared_ptr<TToonShadingEffect> toon = TToonShadingEffect::Create();
    TMaterial material;
    material.mDiffuse = TColor(1, 0, 1, 1); // colours travel as bytes: exact ones only
    toon->SetMaterial(material);
    toon->SetAmbientColor(TColor(0, 1, 0, 1));
    std::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
    ink->SetOutlineColor(TColor(1, 0, 0, 1));
    ink->SetOutlineWidth(5);
    toon->SetNext(ink);

    CvProtoBuf::Effect message;
    toon->CopyToP3dEffect(message);
    const std::shared_ptr<TEffect> read = TEffect::Create(str("models/hero.p3d"), message);
    ASSERT_TRUE(read);
    std::shared_ptr<TToonShadingEffect> readToon = read->GetCast<TToonShadingEffect>();
    ASSERT_TRUE(readToon);
    EXPECT_EQ(readToon->GetMaterial(), material);
    EXPECT_TRUE(readToon->HasOwnAmbient());
    EXPECT_FLOAT_EQ(readToon->GetAmbientColor().g, 1);
    ASSERT_TRUE(readToon->GetNext());
    std::shared_ptr<TInkingEffect> readInk = readToon->GetNext()->GetCast<TInkingEffect>();
    ASSERT_TRUE(readInk);
    EXPECT_TRUE(readInk->IsKindOf(T3dEffect::ClassId()));
    EXPECT_FLOAT_EQ(readInk->GetOutlineWidth(), 5);
    EXPECT_FLOAT_EQ(readInk->GetOutlineColor().r, 1);
    EXPECT_EQ(readInk->GetCullMode(), kCullCW);

    // The copies keep the outline and share the chain.
    std::shared_ptr<TInkingEffect> copy = readInk->Clone()->GetCast<TInkingEffect>();
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->GetOutlineWidth(), 5);
}
