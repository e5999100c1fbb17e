// TDrawCache: batching of triangle lists, the quad rewrite and the flush rules.
#include "render/draw_cache.h"

#include "core/debug.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/texture.h"
#include "render/texture_tracker.h"

#include <algorithm>
#include <cstring>

namespace CV50 {

namespace {

uint32_t DrawCacheVertexSize(TVertexSet::EVertexType type)
{
    switch (type) {
    case TVertexSet::kVert: return sizeof(TVert);
    case TVertexSet::kLitVert: return sizeof(TLitVert);
    case TVertexSet::kTransformedLitVert: return sizeof(TTransformedLitVert);
    case TVertexSet::kPreScaledTransformedLitVert: return sizeof(TPreScaledTransformedLitVert);
    }
    // A zero size makes CheckVertexType set a capacity of zero, so sets of an unknown format are
    // dropped.
    return 0;
}

// Where each format keeps its texture coordinate.
size_t DrawCacheUVOffset(TVertexSet::EVertexType type)
{
    switch (type) {
    case TVertexSet::kVert: return offsetof(TVert, mUV);
    case TVertexSet::kLitVert: return offsetof(TLitVert, mUV);
    case TVertexSet::kTransformedLitVert: return offsetof(TTransformedLitVert, mUV);
    case TVertexSet::kPreScaledTransformedLitVert: return offsetof(TPreScaledTransformedLitVert, mUV);
    }
    return 0;
}

// A set of the given format over the cache's buffer.
TVertexSet DrawCacheSetOver(TVertexSet::EVertexType type, uint8_t* vertices, unsigned count)
{
    switch (type) {
    case TVertexSet::kVert: return TVertexSet(reinterpret_cast<TVert*>(vertices), count);
    case TVertexSet::kLitVert: return TVertexSet(reinterpret_cast<TLitVert*>(vertices), count);
    case TVertexSet::kTransformedLitVert: return TVertexSet(reinterpret_cast<TTransformedLitVert*>(vertices), count);
    case TVertexSet::kPreScaledTransformedLitVert: break;
    }
    return TVertexSet(reinterpret_cast<TPreScaledTransformedLitVert*>(vertices), count);
}

} // namespace

TDrawCache::TDrawCache(TRendererData*, TRendererImpl* impl) : mImpl(impl) {}

void TDrawCache::CheckBuffer()
{
    // Once the buffers exist, further calls change nothing, so a waiting batch survives them.
    if (mBufferSize < kBufferBytes) {
        mVertexBuffer = std::make_unique<uint8_t[]>(kBufferBytes);
        mBufferSize = kBufferBytes;
        // A format chosen before the buffer existed gets its capacity now.
        if (mVertexSize)
            mVertexCapacity = std::min(mBufferSize / mVertexSize, kMaxVertices);
    }
    if (mIndexCapacity == 0) {
        mIndexBuffer = std::make_unique<uint16_t[]>(kMaxIndices);
        mIndexCapacity = kMaxIndices;
        mIndexCount = 0;
    }
}

void TDrawCache::CheckVertexType(TVertexSet::EVertexType type)
{
    if (type == mBatchType)
        return;
    // The flush must come before the new type and size are stored, because Flush reads the waiting
    // vertices through mBatchType.
    Flush();
    mBatchType = type;
    mVertexSize = DrawCacheVertexSize(type);
    // Whole vertices that fit, capped for 16-bit indices: a 32-byte format gets 1835008 / 32 =
    // 57344, a 28-byte one would get 65536 and is held to 65535. Before CheckBuffer the buffer
    // size is 0, and so is the capacity.
    mVertexCapacity = mVertexSize ? std::min(mBufferSize / mVertexSize, kMaxVertices) : 0;
}

void TDrawCache::Flush()
{
    if (mPending) {
        mPending = false;
        // The texture is asked for now, not when the pieces were added, so a batch has to be
        // flushed before a texture with a different image is bound.
        TTextureTracker::GetInstance()->StartDrawing(mImpl->GetTexture());
        const TVertexSet batch = DrawCacheSetOver(TVertexSet::EVertexType(mBatchType), mVertexBuffer.get(), mVertexCount);
        if (mIndexed) {
            Count(kDrawTriangles, mIndexCount);
            mImpl->DrawIndexedVertices(kDrawTriangles, batch, mIndexBuffer.get(), int(mIndexCount));
            mIndexCount = 0;
        } else {
            Count(kDrawTriangles, mVertexCount);
            mImpl->DrawVertices(kDrawTriangles, batch);
        }
    }
    // Both positions go back to zero together; Append and the index rebasing rely on them
    // describing the same vertices.
    mBytesUsed = 0;
    mVertexCount = 0;
}

// Six elements of a list make 2 triangles, while a strip or fan of five makes 3. Points and lines
// add to the draw calls only.
void TDrawCache::Count(EDrawType type, unsigned elements)
{
    ++mDrawCalls;
    if (type == kDrawTriangles)
        mTriangles += elements / 3;
    else if ((type == kDrawTriangleStrip || type == kDrawTriangleFan) && elements >= 3)
        mTriangles += elements - 2;
}

void TDrawCache::FixUV(const TVertexSet& set, const std::shared_ptr<TTexture>& texture)
{
    float uv[4];
    bool rotated = false;
    if (!texture || !texture->GetUV(uv, &rotated))
        return;
    uint8_t* vertex = mVertexBuffer.get() + mBytesUsed + DrawCacheUVOffset(set.GetType());
    for (unsigned i = 0; i < set.GetCount(); ++i, vertex += mVertexSize) {
        TVec2 coordinate;
        std::memcpy(&coordinate, vertex, sizeof coordinate);
        // The first two values of uv are the offset and the last two the scale: with offset 0.5
        // and scale 0.25, a coordinate of 1 becomes 0.75. Only the copy in the buffer changes,
        // never the caller's vertices.
        coordinate = TVec2(coordinate.x * uv[2] + uv[0], coordinate.y * uv[3] + uv[1]);
        std::memcpy(vertex, &coordinate, sizeof coordinate);
    }
}

void TDrawCache::Append(const TVertexSet& set)
{
    std::memcpy(mVertexBuffer.get() + mBytesUsed, set.GetVertices(), size_t(set.GetCount()) * mVertexSize);
    // This must run before mBytesUsed moves on, since FixUV finds the new vertices at the write
    // position.
    FixUV(set, mImpl->GetTexture());
    mBytesUsed += set.GetCount() * mVertexSize;
    mVertexCount += set.GetCount();
    mPending = true;
}

// Callers have already checked the set against the capacity. The flush draws the earlier pieces
// first, which keeps the drawing order, and leaves the write position at zero for Append.
void TDrawCache::DrawAtOnce(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count)
{
    Flush();
    Append(set);
    mPending = false; // drawn here, not batched
    mBytesUsed = 0;
    mVertexCount = 0;
    // The draw goes through the buffer because only the vertices there have mapped texture
    // coordinates.
    const TVertexSet copy(set, mVertexBuffer.get());
    TTextureTracker::GetInstance()->StartDrawing(mImpl->GetTexture());
    Count(type, indices ? count : set.GetCount());
    if (indices)
        mImpl->DrawIndexedVertices(type, copy, indices, int(count));
    else
        mImpl->DrawVertices(type, copy);
}

void TDrawCache::DrawVertices(EDrawType type, const TVertexSet& set)
{
    CheckVertexType(set.GetType());
    // A set larger than the whole buffer is dropped, not split. The format check above has run by
    // then, so even a dropped set can flush the batch.
    if (set.GetCount() == 0 || set.GetCount() > mVertexCapacity)
        return;
    if (type == kDrawTriangles) {
        // Flush draws the whole batch either with or without indices, so the two kinds cannot mix,
        // and mIndexed may change only after the flush.
        if (mIndexed) {
            Flush();
            mIndexed = false;
        }
        // The flush is sure to make room, as the set was found to fit an empty buffer.
        if (mVertexCount + set.GetCount() > mVertexCapacity)
            Flush();
        Append(set);
    } else if (type == kDrawTriangleFan && set.GetCount() == 4 && set.GetType() == TVertexSet::kTransformedLitVert) {
        // Corners 0, 1, 2, 3 become the triangles 0, 1, 2 and 0, 2, 3, the same two a fan draws.
        // The call below passes a list, so it recurses only once.
        const auto* quad = static_cast<const TTransformedLitVert*>(set.GetVertices());
        mSquare[0] = quad[0];
        mSquare[1] = quad[1];
        mSquare[2] = quad[2];
        mSquare[3] = quad[0];
        mSquare[4] = quad[2];
        mSquare[5] = quad[3];
        DrawVertices(kDrawTriangles, TVertexSet(mSquare, 6));
    } else {
        DrawAtOnce(type, set, nullptr, 0);
    }
}

void TDrawCache::DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                     unsigned count)
{
    CheckVertexType(set.GetType());
    if (set.GetCount() == 0 || set.GetCount() > mVertexCapacity || !indices || count == 0)
        return;
    // An index past the set would make the back end read past the vertices.
    for (unsigned i = 0; i < count; ++i) {
        // All indices are checked before anything is copied, so a rejected set adds nothing to the
        // batch.
        if (indices[i] >= set.GetCount()) {
            qnWriteDbg(str::getFormatted("ERROR: Vertex index %d past the %d vertices of the set", int(indices[i]),
                                         int(set.GetCount())));
            return;
        }
    }
    // A list with more indices than the index buffer holds is drawn directly from the caller's
    // indices.
    if (type == kDrawTriangles && count <= mIndexCapacity) {
        if (!mIndexed) {
            Flush();
            mIndexed = true;
        }
        // This comes before the write position and the index base are taken, because a flush
        // resets both.
        if (mVertexCount + set.GetCount() > mVertexCapacity || mIndexCount + count > mIndexCapacity)
            Flush();
        uint16_t* out = mIndexBuffer.get() + mIndexCount;
        for (unsigned i = 0; i < count; ++i)
            out[i] = uint16_t(indices[i] + mVertexCount);
        mIndexCount += count;
        Append(set);
    } else {
        DrawAtOnce(type, set, indices, count);
    }
}

} // namespace CV50
