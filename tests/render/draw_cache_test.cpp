// The draw cache through the renderer: which draws batch, which flush, how appended indexed
// triangles are shifted, the full-batch flush and the drawing before the cache exists.
#include "render/draw_cache.h"
#include "renderer_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CV50;

namespace {

const TColor32 kCacheBlack(0, 0, 0, 255);
const TColor32 kCacheRed(255, 0, 0, 255);
const TColor32 kCacheBlue(0, 0, 255, 255);

// Positions are in the same units as the pixel reads: a quad from 10 to 20 across is checked at x
// 15.
TTransformedLitVert CacheVertex(float x, float y, TColor32 color)
{
    TTransformedLitVert v;
    v.mPosition = TVec3(x, y, 0.1f);
    v.mColor = color;
    return v;
}

// A quad as sprites send it: a four-vertex fan, corners clockwise from the top left.
std::vector<TTransformedLitVert> CacheQuad(float left, float top, float right, float bottom, TColor32 color)
{
    return {CacheVertex(left, top, color), CacheVertex(right, top, color), CacheVertex(right, bottom, color), CacheVertex(left, bottom, color)};
}

// Pending() reads the cache's own count, so a test can tell a draw that was batched from one
// already sent, which GetDrawCallCount() counts.
class DrawCacheTest : public RendererTest {
protected:
    unsigned Pending() const { return mRenderer->GetData()->mDrawCache->GetPendingVertexCount(); }
    // The vertices die when this returns, while a batched quad is drawn later, so the pixel checks
    // also rely on the batch not pointing into them.
    void DrawQuad(std::vector<TTransformedLitVert> quad)
    {
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad.data(), unsigned(quad.size())));
    }
};

TEST_F(DrawCacheTest, QuadAfterIndexedTrianglesStartsAnUnindexedBatch)
{
    std::vector<TTransformedLitVert> triangle = {CacheVertex(0, 0, kCacheRed), CacheVertex(8, 0, kCacheRed), CacheVertex(0, 8, kCacheRed)};
    const unsigned short indices[] = {0, 1, 2};
    DrawFrame(kCacheBlack, [&] {
        mRenderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(triangle.data(), 3), indices, 3);
        EXPECT_EQ(Pending(), 3u);
        DrawQuad(CacheQuad(10, 0, 20, 10, kCacheBlue));
        // The quad cannot join the indexed batch, so the triangle goes out first as draw call 1.
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u);
        // A pending quad counts as two separate triangles, so its four corners become 6 vertices.
        EXPECT_EQ(Pending(), 6u);
    });
    // The quad's batch goes out by the end of the frame, which makes the second call.
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 2u);
    EXPECT_EQ(GL().ReadPixel(1, 1).value, kCacheRed.value);
    EXPECT_EQ(GL().ReadPixel(15, 5).value, kCacheBlue.value);
}

TEST_F(DrawCacheTest, OtherPrimitivesDrawAtOnce)
{
    std::vector<TTransformedLitVert> fan5 = CacheQuad(0, 0, 10, 10, kCacheRed);
    // The fifth corner lies on the left edge, so the shape stays the same square and only the
    // vertex count sets it apart from a batched quad.
    fan5.push_back(CacheVertex(0, 5, kCacheRed));
    // Four corners like a batched quad, but of another vertex type, which is enough to make it
    // draw at once.
    std::vector<TLitVert> litFan(4);
    const float corners[4][2] = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};
    for (int i = 0; i < 4; ++i) {
        litFan[i].mPosition = TVec3(corners[i][0], corners[i][1], 0.1f);
        litFan[i].mColor = kCacheBlue;
    }
    DrawFrame(kCacheBlack, [&] {
        DrawQuad(CacheQuad(40, 0, 50, 10, kCacheRed));
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(fan5.data(), 5));
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 2u) << "the pending quad, then the fan itself";
        EXPECT_EQ(Pending(), 0u);
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(litFan.data(), 4));
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 3u);
        EXPECT_EQ(Pending(), 0u);
    });
    EXPECT_EQ(GL().ReadPixel(2, 5).value, kCacheRed.value);
    EXPECT_EQ(GL().ReadPixel(25, 5).value, kCacheBlue.value);
    EXPECT_EQ(GL().ReadPixel(45, 5).value, kCacheRed.value);
}

TEST_F(DrawCacheTest, AppendedIndicesAreShiftedPastTheBatch)
{
    // Ten vertices of indexed triangles first, then a triangle whose indices start at 0.
    std::vector<TTransformedLitVert> first;
    std::vector<unsigned short> firstIndices;
    for (int i = 0; i < 10; ++i)
        first.push_back(CacheVertex(float(i), 40, kCacheRed));
    for (unsigned short i = 0; i < 8; ++i)
        firstIndices.push_back(i);
    // Index 8 is left out so that the batch has 10 vertices but 9 indices. The second triangle
    // must become 10, 11, 12; a shift by the index count would give 9, 10, 11 and pull in red
    // vertex 9.
    firstIndices.push_back(9);
    std::vector<TTransformedLitVert> second = {CacheVertex(30, 0, kCacheBlue), CacheVertex(40, 0, kCacheBlue), CacheVertex(30, 10, kCacheBlue)};
    const unsigned short secondIndices[] = {0, 1, 2};
    DrawFrame(kCacheBlack, [&] {
        mRenderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(first.data(), 10), firstIndices.data(), 9);
        mRenderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(second.data(), 3), secondIndices, 3);
        // Vertices are counted here, 10 + 3, not the 12 indices.
        EXPECT_EQ(Pending(), 13u);
    });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u);
    // The first vertices all lie on the line y = 40 and cover no area, so blue here can only come
    // from the second triangle.
    EXPECT_EQ(GL().ReadPixel(32, 2).value, kCacheBlue.value) << "the second triangle drew its own vertices";
}

TEST_F(DrawCacheTest, FullBatchFlushesBeforeTheNextQuad)
{
    DrawFrame(kCacheBlack, [&] {
        // 10,922 quads are 65,532 vertices: the next one does not fit in 65,535.
        for (int i = 0; i < 10922; ++i)
            DrawQuad(CacheQuad(0, 0, 1, 1, kCacheRed));
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u);
        EXPECT_EQ(Pending(), 65532u);
        // Six more vertices would make 65,538, so the full batch is drawn first and this quad
        // starts a new one.
        DrawQuad(CacheQuad(0, 0, 1, 1, kCacheRed));
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u);
        EXPECT_EQ(Pending(), 6u);
    });
    // The quads all cover the same pixel, so only this count, taken over both batches, shows that
    // none was lost.
    EXPECT_EQ(mRenderer->GetTriangleCount(), 10923u * 2);
}

TEST_F(DrawCacheTest, BadIndicesAndDrawsBeforeTheCacheExistAreDropped)
{
    std::vector<TTransformedLitVert> triangle = {CacheVertex(0, 0, kCacheRed), CacheVertex(8, 0, kCacheRed), CacheVertex(0, 8, kCacheRed)};
    // Three vertices allow indices 0 to 2; the single 3 gets the whole draw dropped.
    const unsigned short pastTheEnd[] = {0, 1, 3};
    DrawFrame(kCacheBlack, [&] {
        mRenderer->DrawIndexedVertices(kDrawTriangles, TVertexSet(triangle.data(), 3), pastTheEnd, 3);
    });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u);

    TRenderer::ShutDown();
    // The shutdown ends the old instance, so the fixture's pointer has to be replaced before
    // anything else uses it.
    mRenderer = TRenderer::GetInstance(); // no "initcache"
    // The new instance gets its viewport and clipping again, so that a missing quad is due to the
    // missing cache and not to these.
    mRenderer->SetViewport(TRect(0, 0, kGLTestSize, kGLTestSize));
    mRenderer->PushClippingRectangle(TURect(0, 0, kGLTestSize, kGLTestSize));
    DrawFrame(kCacheBlack, [&] { DrawQuad(CacheQuad(0, 0, 10, 10, kCacheRed)); });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u);
    EXPECT_EQ(GL().ReadPixel(5, 5).value, kCacheBlack.value);
}

} // namespace
