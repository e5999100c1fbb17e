// The particle pool and the 2D particle renderer: the free and live lists, quad geometry, the
// shared arrays, batching by frame, the blend option and six-vertex mode, on real frames.
#include "core/platform.h"
#include "particles/particle_collection.h"
#include "particles/particle_renderer_2d.h"
#include "render/effect.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CV50;

namespace {

// A texture of a fixed size with frames whose sizes and registration points the test sets.
class TFramedTestTexture : public TNullTexture, public TParticleFrames {
public:
    // Set to loaded at once, as there is no file behind this texture.
    TFramedTestTexture(unsigned width, unsigned height) : mWidth(width), mHeight(height) { SetLoadState(kLoaded); }
    unsigned GetWidth() override { return mWidth; }
    unsigned GetHeight() override { return mHeight; }
    // The registration point moves right by the frame number, so the position of a quad on screen
    // tells which frame's point was used.
    TVec2 GetFrameRegistration(int frame) override { return TVec2(float(frame), 0); }
    TVec2 GetFrameSize(int) override { return TVec2(float(mWidth), float(mHeight)); }
    // Only records the request; the list then shows how the renderer grouped the particles and in
    // which order.
    void SetParticleFrame(int frame) override { mFramesSet.push_back(frame); }
    std::shared_ptr<TTexture> GetParticleFrameTexture() override
    {
        // Returns this same texture. It must be held by a shared_ptr, as the tests do with
        // make_shared; otherwise the lock gives a null pointer.
        return std::static_pointer_cast<TTexture>(weak_from_this().lock());
    }

    unsigned mWidth, mHeight;
    std::vector<int> mFramesSet;
};

// A pool of 2D particles; Add places one and makes it live.
class Pool {
public:
    // Ten floats a record is the room in which Add constructs a T2dParticle.
    explicit Pool(int capacity) { mCollection.InitNumParticles(capacity, 10); }
    // The returned reference points into the pool, so a test can set further fields, such as the
    // colour, after the particle is live. Add no more than the capacity: NewParticle returns null
    // when no record is free.
    T2dParticle& Add(TVec2 position, float scale = 1, float frame = 0)
    {
        float* record = mCollection.NewParticle();
        auto* particle = new (record) T2dParticle();
        particle->mPosition = position;
        particle->mScale = scale;
        particle->mFrame = frame;
        mCollection.AddLive(record);
        return *particle;
    }
    TParticleCollection mCollection;
};

void ExpectAt(const TVec3& position, float x, float y)
{
    EXPECT_FLOAT_EQ(position.x, x);
    EXPECT_FLOAT_EQ(position.y, y);
}

} // namespace

TEST(ParticleCollection, HandsOutTheLastRecordFirstAndReusesRemovedOnes)
{
    TParticleCollection collection;
    collection.InitNumParticles(3, 10);
    float* first = collection.NewParticle();
    float* second = collection.NewParticle();
    // The second record lies ten floats, one record, before the first, so records are handed out
    // from the end of the block.
    EXPECT_EQ(second + 10, first);
    collection.AddLive(first);
    collection.AddLive(second);
    EXPECT_EQ(*collection.begin(), second); // newest first
    collection.RemoveParticle(collection.begin());
    EXPECT_EQ(collection.GetCount(), 1);
    // After the removal two records are free. The one given back comes first, then the one not
    // used so far, and the third request finds the pool empty.
    EXPECT_EQ(collection.NewParticle(), second);
    EXPECT_NE(collection.NewParticle(), nullptr);
    EXPECT_EQ(collection.NewParticle(), nullptr);
}

TEST(ParticleRenderer2d, QuadsFollowScaleTextureAndUp)
{
    T2dParticleRenderer renderer;
    renderer.SetTexture(std::make_shared<TFramedTestTexture>(16, 8));
    T2dParticle particle;
    particle.mPosition = TVec2(100, 50);
    particle.mScale = 2;
    TTransformedLitVert v[4];
    // Scale 2 makes the 16 x 8 texture a 32 x 16 quad around (100, 50), from (84, 42) to (116,
    // 58); the offset of -0.5 then shifts both corners by half a pixel.
    renderer.MakeQuad2di(v, &particle.mPosition.x, TVec3(-0.5f, -0.5f, 0), 1);
    ExpectAt(v[0].mPosition, 83.5f, 41.5f);
    ExpectAt(v[3].mPosition, 115.5f, 57.5f);
    EXPECT_EQ(v[0].mColor.value, 0xFFFFFFFFu);
    // Up (1, 0): the quad's top edge faces right, so its top-left corner lies up and right.
    particle.mUp = TVec2(1, 0);
    // Turned by a quarter, the half height 8 runs along x and the half width 16 along y: the top
    // edge stands at x 108, from y 34 to 66. Alpha 0.5 * 255 = 127.5 is cut to 127.
    renderer.MakeQuad2di(v, &particle.mPosition.x, TVec3(0, 0, 0), 0.5f);
    ExpectAt(v[0].mPosition, 108, 34);
    ExpectAt(v[1].mPosition, 108, 66);
    EXPECT_EQ(v[0].mColor.Alpha(), 127);
}

TEST(ParticleRenderer2d, BlendOption)
{
    T2dParticleRenderer renderer;
    // Negative values become 0 and fractions are cut off. The order matters: the last case leaves
    // mode 1, which the unknown option below must not change.
    const std::vector<std::pair<float, uint32_t>> cases = {{-3, 0}, {2.7f, 2}, {1, 1}};
    for (const auto& [value, expected] : cases) {
        const float values[4] = {value, 0, 0, 0};
        renderer.SetRendererOption(str("blendmode"), values);
        EXPECT_EQ(renderer.GetBlendMode(), expected) << value;
    }
    const float other[4] = {4, 0, 0, 0};
    renderer.SetRendererOption(str("other"), other);
    EXPECT_EQ(renderer.GetBlendMode(), 1u);
}

using ParticleDraw = RendererTest;

TEST_F(ParticleDraw, SharedArraysGrowOnlyWhenADrawNeedsMore)
{
    T2dParticleRenderer renderer;
    Pool pool(25);
    pool.Add(TVec2(5, 5));
    // A quad takes 4 vertices and 6 indices. Ten particles need 40 and 60 and get double that; 15
    // need 60 and 90, which still fit; 25 need 100 and 150, so the arrays grow to 200 and 300.
    // Only one particle is live, so the count passed to Draw sets the size.
    const std::vector<std::tuple<int, size_t, size_t>> cases = {{10, 80, 120}, {15, 80, 120}, {25, 200, 300}};
    for (const auto& [count, vertices, indices] : cases) {
        DrawFrame(TColor32(0, 0, 0, 255), [&, drawn = count] { renderer.Draw(TVec3(0, 0, 0), 1, pool.mCollection, drawn); });
        EXPECT_EQ(T2dParticleRenderer::GetSharedVertexCount(), vertices) << count;
        EXPECT_EQ(T2dParticleRenderer::GetSharedIndexCount(), indices) << count;
    }
}

TEST_F(ParticleDraw, ParticlesBecomeTintedQuadsOnScreen)
{
    // Runs the same picture in both modes, which must give the same pixels.
    for (const char* sixVertices : {"0", "1"}) {
        SCOPED_TRACE(sixVertices);
        TPlatform::SetConfig(str("brokenindexedverts"), str(sixVertices));
        {
            T2dParticleRenderer renderer;
            Pool pool(20);
            pool.Add(TVec2(20, 20), 8).mColor = TColor(1, 0, 0, 1);
            pool.Add(TVec2(44, 40), 6).mColor = TColor(0, 1, 0, 1);
            // Twenty are asked for while two are live, so the draw has to stop at the end of the
            // live list.
            DrawFrame(TColor32(0, 0, 0, 255), [&] { renderer.Draw(TVec3(0, 0, 0), 1, pool.mCollection, 20); });
            EXPECT_EQ(GL().ReadPixel(20, 20).value, TColor32(255, 0, 0, 255).value);
            EXPECT_EQ(GL().ReadPixel(17, 17).value, TColor32(255, 0, 0, 255).value);
            EXPECT_EQ(GL().ReadPixel(44, 40).value, TColor32(0, 255, 0, 255).value);
            EXPECT_EQ(GL().ReadPixel(30, 30).value, TColor32(0, 0, 0, 255).value);
            // The red quad is 8 wide around x 20, so it ends at 24 and pixel 25 stays black.
            EXPECT_EQ(GL().ReadPixel(25, 20).value, TColor32(0, 0, 0, 255).value);
        }
        // Puts the option back for later tests. The checks above are EXPECTs, so a failed one does
        // not skip this line.
        TPlatform::SetConfig(str("brokenindexedverts"), str("0"));
    }
}

TEST_F(ParticleDraw, OneDrawPerRunOfEqualFrames)
{
    T2dParticleRenderer renderer;
    auto texture = std::make_shared<TFramedTestTexture>(4, 4);
    renderer.SetTexture(texture);
    Pool pool(3);
    // The newest particle is drawn first: frames 0, 1, 0 in list order.
    pool.Add(TVec2(10, 10), 1, 0);
    pool.Add(TVec2(20, 10), 1, 1);
    pool.Add(TVec2(30, 10), 1, 0);
    DrawFrame(TColor32(0, 0, 0, 255), [&] { renderer.Draw(TVec3(0, 0, 0), 1, pool.mCollection, 3); });
    // Frame 0 is set twice because its two particles are not neighbours in the list: runs are
    // joined, but particles are not sorted by frame.
    EXPECT_EQ(texture->mFramesSet, (std::vector<int>{0, 1, 0}));
    // Frame 1's registration point lies one pixel right, so its quad moves one pixel left.
    EXPECT_EQ(GL().ReadPixel(30, 10).value, 0xFFFFFFFFu);
    // The 4-pixel quad around x 20 would cover 18 to 21; moved left by one it covers 17 to 20, so
    // 17 is lit and 21 is black.
    EXPECT_EQ(GL().ReadPixel(17, 10).value, 0xFFFFFFFFu);
    EXPECT_EQ(GL().ReadPixel(21, 10).value, TColor32(0, 0, 0, 255).value);
    EXPECT_EQ(mRenderer->GetDefault2dEffect()->GetBlendMode(), kBlendNormal);
}
