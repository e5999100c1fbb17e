// Render effects: setters and the dirty flag, chains, defaults and clones, the 3D effect's
// commit into the light slots, and the p3d effect messages with their enumeration maps.
#include "core/debug.h"
#include "render/effect.h"
#include "render/effect.pb.h"
#include "render/effect_3d.h"
#include "render/render_test_support.h"
#include "render/renderer_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

using namespace CV50;

namespace {

// A message through its wire form, as a p3d file carries it.
CvProtoBuf::Effect RoundTrip(const TEffect& effect)
{
    // Failures here are reported with EXPECT, since GoogleTest's ASSERT macros need a function
    // that returns void. After a failed parse the caller still gets the message, so its own checks
    // go on running.
    CvProtoBuf::Effect written;
    effect.CopyToP3dEffect(written);
    std::string bytes;
    EXPECT_TRUE(written.SerializeToString(&bytes));
    CvProtoBuf::Effect read;
    EXPECT_TRUE(read.ParseFromString(bytes));
    return read;
}

// The red channel serves as the light's identity: the commit test reads the diffuse red of a GL
// slot to tell which light landed there.
TLight MakeLight(float red, bool enabled)
{
    TLight light;
    light.mDiffuse = TColor(red, 0, 0, 1);
    light.mEnabled = enabled;
    return light;
}

} // namespace

TEST(Effect, SettersMarkDirtyOnlyOnChange)
{
    auto effect = T2dEffect::Create();
    // CheckDirty hands back the flag and clears it. This first call uses up whatever creation left
    // behind, so the checks below see the setters' work alone.
    effect->CheckDirty();
    effect->SetBlendMode(kBlendOpaque);
    // The blend mode brings its own alpha test reference along: 0 for opaque, 1 for additive
    // alpha. A caller who wants another reference has to set it after the blend mode.
    EXPECT_EQ(effect->GetAlphaTest(), 0);
    EXPECT_TRUE(effect->CheckDirty());
    EXPECT_FALSE(effect->CheckDirty());
    effect->SetBlendMode(kBlendOpaque);
    // Setting the value already held is no change, so the flag stays clear.
    EXPECT_FALSE(effect->CheckDirty());
    effect->SetBlendMode(kBlendAdditiveAlpha);
    EXPECT_EQ(effect->GetAlphaTest(), 1);
    // The texture is bound per draw and marks nothing.
    effect->CheckDirty();
    effect->SetTexture(std::make_shared<TNullTexture>());
    EXPECT_FALSE(effect->CheckDirty());
}

TEST(Effect, ChainReportsALaterDirtyEffectOnce)
{
    auto first = T2dEffect::Create();
    auto second = T2dEffect::Create();
    // The head answers for the effects behind it: a change in the second one is seen through the
    // first. That call must clear the second's flag as well, otherwise the next one would report
    // the same change again.
    first->SetNext(second);
    first->CheckDirty();
    second->CheckDirty();
    second->SetCullMode(kCullCCW);
    EXPECT_TRUE(first->CheckDirty());
    EXPECT_FALSE(first->CheckDirty());
}

TEST(Effect, DefaultsClonesAndKinds)
{
    auto effect = T3dEffect::Create();
    EXPECT_EQ(effect->GetCullMode(), kCullCW);
    EXPECT_TRUE(effect->GetZBufferTest());
    EXPECT_TRUE(effect->GetZBufferWrite());
    EXPECT_EQ(effect->GetTextureMapModeU(), kTexMapWrap);
    EXPECT_EQ(effect->GetShadeMode(), T3dEffect::kShadeSmooth);
    EXPECT_FALSE(effect->GetLight(0).mEnabled);
    auto next = T2dEffect::Create();
    effect->SetNext(next);
    effect->SetAmbientColor(TColor(0.5f, 0.25f, 0, 1));
    std::shared_ptr<TEffect> clone = effect->Clone();
    ASSERT_TRUE(clone->IsKindOf(T3dEffect::ClassId()));
    EXPECT_TRUE(clone->IsKindOf(TBasicEffect::ClassId()));
    EXPECT_FALSE(next->IsKindOf(T3dEffect::ClassId()));
    // Cloning copies the link, not the chain: the clone and its source point to the same next
    // effect, so a later change to that effect is felt by both.
    EXPECT_EQ(clone->GetNext(), next);
    // An ambient colour set on the effect itself is remembered as its own, and the clone keeps
    // that mark.
    EXPECT_TRUE(clone->GetCast<T3dEffect>()->HasOwnAmbient());
    EXPECT_STREQ(clone->GetTypeName(), "T3dEffect");
}

TEST(EffectP3d, EnumerationsConvertBothWays)
{
    // Pairs a blend value of the message with the engine's value for it. In three of the cases the
    // two differ by 2, as 6 becomes 4; the message's 1 has no engine mode and reads as -1.
    struct Case {
        int mP3dBlend;
        int mBlend;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{6, 4}, Case{1, -1}}) {
        CvProtoBuf::Effect message;
        // Touching the part is enough to make it present, and it is the presence of the part, not
        // its contents, that makes the factory build a T2dEffect.
        message.mutable_effect2d();
        message.mutable_abstracteffect()->set_blendmode(CvProtoBuf::AbstractEffect::BlendMode(c.mP3dBlend));
        std::shared_ptr<TEffect> effect = TEffect::Create(str(), message);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetBlendMode(), c.mBlend) << c.mP3dBlend;
        // Read directly: the alpha test keeps its value.
        EXPECT_EQ(effect->GetAlphaTest(), 1);
    }
    // Copy is written as "other" and reads back as -1.
    auto copy = T2dEffect::Create();
    copy->SetBlendMode(kBlendCopy);
    // A cull mode outside the enumeration is written as 4 and comes back as kCullCW, so the value
    // 7 is not preserved by the trip.
    copy->SetCullMode(ECullMode(7));
    copy->SetTextureMapMode(kTexMapMirror, kTexMapClamp);
    const CvProtoBuf::Effect message = RoundTrip(*copy);
    EXPECT_EQ(message.abstracteffect().blendmode(), 1);
    EXPECT_EQ(message.abstracteffect().cullmode(), 4);
    std::shared_ptr<TEffect> read = TEffect::Create(str(), message);
    ASSERT_TRUE(read && read->IsKindOf(T2dEffect::ClassId()));
    EXPECT_EQ(read->GetBlendMode(), -1);
    EXPECT_EQ(read->GetCullMode(), kCullCW);
    EXPECT_EQ(read->GetCast<T2dEffect>()->GetTextureMapModeU(), kTexMapMirror);
}

// The parts present in a message decide what is built: none gives null, the abstract part alone a
// plain TEffect, a 2D or 3D part the matching class. A basic part without either is refused with a
// log message and a null result.
TEST(EffectP3d, PartsChooseTheClass)
{
    CvProtoBuf::Effect none;
    EXPECT_FALSE(TEffect::Create(str(), none));
    CvProtoBuf::Effect abstract;
    abstract.mutable_abstracteffect()->set_depthtest(true);
    std::shared_ptr<TEffect> plain = TEffect::Create(str(), abstract);
    ASSERT_TRUE(plain);
    EXPECT_STREQ(plain->GetTypeName(), "TEffect");
    EXPECT_TRUE(plain->GetZBufferTest());
    CvProtoBuf::Effect basic;
    basic.mutable_basiceffect();
    const std::string log = rendertest::RenderLogOf([&] { EXPECT_FALSE(TEffect::Create(str(), basic)); });
    EXPECT_NE(log.find("An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot be "
                       "instantiated."),
              std::string::npos);
    // A chain reads back as a chain.
    CvProtoBuf::Effect chained;
    chained.mutable_effect2d();
    // The next effect is a whole message nested in the first, so its parts choose its class in the
    // same way.
    chained.mutable_nexteffect()->mutable_effect3d();
    std::shared_ptr<TEffect> head = TEffect::Create(str(), chained);
    ASSERT_TRUE(head && head->GetNext());
    EXPECT_STREQ(head->GetNext()->GetTypeName(), "T3dEffect");
}

TEST(EffectP3d, ThreeDEffectRoundTrips)
{
    auto effect = T3dEffect::Create();
    TMaterial material;
    // Each colour uses a different channel, so fields swapped on writing or reading would make the
    // materials differ.
    material.mDiffuse = TColor(1, 0, 0, 1);
    material.mAmbient = TColor(0, 1, 0, 1);
    material.mSpecular = TColor(0, 0, 1, 1);
    material.mEmission = TColor(1, 1, 1, 1);
    material.mShininess = 12.5f;
    effect->SetMaterial(material);
    effect->SetAmbientColor(TColor(0, 0, 1, 1));
    effect->SetShadeMode(T3dEffect::kShadeFlat);
    effect->SetBlendMode(kBlendAdditiveAlpha);
    effect->SetFilteringMode(kFilterNearest);
    // This light is switched on so that its absence after reading shows that it was not written,
    // instead of matching a default by chance.
    effect->SetLight(0, MakeLight(1, true));
    effect->SetNext(T2dEffect::Create());
    std::shared_ptr<TEffect> read = TEffect::Create(str(), RoundTrip(*effect));
    ASSERT_TRUE(read);
    auto copy = read->GetCast<T3dEffect>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetMaterial() == material);
    EXPECT_TRUE(copy->HasOwnAmbient());
    EXPECT_EQ(copy->GetAmbientColor().b, 1.0f);
    EXPECT_EQ(copy->GetShadeMode(), T3dEffect::kShadeFlat);
    EXPECT_EQ(copy->GetBlendMode(), kBlendAdditiveAlpha);
    EXPECT_EQ(copy->GetFilteringMode(), kFilterNearest);
    EXPECT_EQ(copy->GetCullMode(), kCullCW);
    EXPECT_TRUE(copy->GetZBufferWrite());
    ASSERT_TRUE(copy->GetNext());
    EXPECT_TRUE(copy->GetNext()->IsKindOf(T2dEffect::ClassId()));
    // Lights are no part of the message.
    EXPECT_FALSE(copy->GetLight(0).mEnabled);
}

using EffectCommit = RendererLockedTest;

// Enabled lights are packed into the four GL slots without gaps, first the effect's, then the
// renderer's. The disabled reds 0.1 and 0.3 are skipped, so the slots hold 0.25, 0.5, 0.75 and 1,
// and the renderer's last light, 0.6, finds no slot.
TEST_F(EffectCommit, OwnLightsComeBeforeTheRenderersInFourSlots)
{
    auto effect = T3dEffect::Create();
    effect->SetLight(0, MakeLight(0.25f, true));
    effect->SetLight(1, MakeLight(0.1f, false));
    effect->SetLight(2, MakeLight(0.5f, true));
    TRendererData* data = mRenderer->GetData();
    data->mLights = {MakeLight(0.75f, true), MakeLight(0.3f, false), MakeLight(1, true), MakeLight(0.6f, true)};
    // With the four slots switched off beforehand, an enabled slot afterwards can only be the work
    // of Commit.
    for (int i = 0; i < 4; ++i)
        glDisable(GL_LIGHT0 + i);
    EXPECT_TRUE(effect->Commit(mRenderer->GetImpl(), data));
    const float expected[4] = {0.25f, 0.5f, 0.75f, 1};
    for (int slot = 0; slot < 4; ++slot) {
        GLfloat diffuse[4] = {};
        glGetLightfv(GL_LIGHT0 + slot, GL_DIFFUSE, diffuse);
        EXPECT_FLOAT_EQ(diffuse[0], expected[slot]) << slot;
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + slot)) << slot;
    }
    // The lights went into the renderer's own data, so they are taken out again before the test
    // ends.
    data->mLights.clear();
}

TEST_F(EffectCommit, EveryEffectOfAChainDrawsAPass)
{
    // Two additive passes of a grey quad add up to twice its value: the renderer's 2D effect
    // with a clone of itself as its next pass.
    TTransformedLitVert quad[4];
    const float corners[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};
    for (int i = 0; i < 4; ++i) {
        quad[i].mPosition = TVec3(corners[i][0], corners[i][1], 0);
        quad[i].mColor = TColor32(60, 60, 60, 255);
    }
    // Both triangles share the edge from 1 to 2 and wind the same way, so culling treats the two
    // halves alike.
    const unsigned short indices[6] = {0, 1, 2, 1, 3, 2};
    for (const bool chained : {false, true}) {
        DrawFrame(TColor32(0, 0, 0, 255), [&] {
            const std::shared_ptr<T2dEffect>& effect = mRenderer->GetDefault2dEffect();
            effect->SetBlendMode(kBlendAdditiveAlpha);
            // The clone is made before the link is set, while the effect's next is still null.
            // Since a clone shares its source's next, this order ends the chain after two passes.
            effect->SetNext(chained ? effect->Clone() : nullptr);
            mRenderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(quad, 4), indices, 6);
            // The effect belongs to the renderer and outlives the draw, so the extra pass is
            // unhooked; left in place it would double what is drawn later.
            effect->SetNext(nullptr);
        });
        // Each pass adds 60 at full alpha over black: 60 for one pass, 60 + 60 = 120 for two.
        EXPECT_EQ(GL().ReadPixel(16, 16).Red(), chained ? 120 : 60) << chained;
    }
}
