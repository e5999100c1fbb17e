// TDrawCache: batches the many small draws of a 2D frame into few back-end calls. Triangle lists
// of one vertex format collect in one preallocated vertex buffer (with an index buffer for indexed
// lists) until something forces a flush; sprite quads (four-vertex triangle fans) become two
// triangles so that they batch too. Each piece's texture coordinates are mapped into the bound
// texture, so images of one atlas share a batch. Main thread only.
#pragma once
#include "render/draw_spec.h"
#include "render/vertex_set.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TRendererData;
class TRendererImpl;
class TTexture;

class TDrawCache {
public:
    static constexpr uint32_t kBufferBytes = 1835008; // 1.75 MiB
    static constexpr uint32_t kMaxIndices = 65535;
    // Every vertex of a batch must be reachable by a 16-bit index.
    static constexpr uint32_t kMaxVertices = 65535;

    // The renderer data is not needed by the batching itself.
    TDrawCache(TRendererData* data, TRendererImpl* impl);
    virtual ~TDrawCache() = default;
    TDrawCache(const TDrawCache&) = delete;
    TDrawCache& operator=(const TDrawCache&) = delete;

    // Allocates the buffers (the renderer option "initcache"); until then draws are dropped.
    void CheckBuffer();
    void DrawVertices(EDrawType type, const TVertexSet& set);
    void DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count);
    // Draws what the batch holds.
    void Flush();

    // For statistics and tests: vertices waiting in the batch.
    unsigned GetPendingVertexCount() const { return mPending ? mVertexCount : 0; }
    // Back-end draw calls and the triangles they drew since the last reset (each frame).
    unsigned GetDrawCallCount() const { return mDrawCalls; }
    unsigned GetTriangleCount() const { return mTriangles; }
    void ResetCounts() { mDrawCalls = mTriangles = 0; }

private:
    // Flushes and switches the batch's format when the type differs.
    void CheckVertexType(TVertexSet::EVertexType type);
    // Maps the texture coordinates of the vertices just copied to the write position into
    // the bound texture.
    void FixUV(const TVertexSet& set, const std::shared_ptr<TTexture>& texture);
    // Copies the set to the write position; its coordinates fixed.
    void Append(const TVertexSet& set);
    // Counts one back-end draw of that many vertices or indices.
    void Count(EDrawType type, unsigned elements);
    // Draws the set at once from the start of the buffer (the batch is empty).
    void DrawAtOnce(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count);

    TRendererImpl* mImpl;
    std::unique_ptr<uint8_t[]> mVertexBuffer;
    uint32_t mBufferSize = 0;
    uint32_t mVertexSize = 0;
    uint32_t mVertexCapacity = 0;
    uint32_t mBytesUsed = 0;
    bool mPending = false;
    uint32_t mVertexCount = 0;
    std::unique_ptr<uint16_t[]> mIndexBuffer;
    uint32_t mIndexCapacity = 0;
    uint32_t mIndexCount = 0;
    bool mIndexed = false;
    // No format until the first draw.
    int32_t mBatchType = -1;
    unsigned mDrawCalls = 0;
    unsigned mTriangles = 0;
    // The fan-to-triangles rewrite of one quad; no allocation per draw.
    TTransformedLitVert mSquare[6];
};

} // namespace CV50
