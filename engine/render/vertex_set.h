// The four vertex formats that go unchanged to OpenGL as interleaved client arrays (so their
// layouts are fixed and tightly packed), TVertexSet (a typed, counted view of a caller's
// vertex array) and CreateVertsFromRect (the four vertices of a textured quad).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/color.h"
#include "core/mat.h"
#include "core/vec.h"

namespace CV50 {

// Lit by the lights of a 3D effect.
struct TVert {
    TVec3 mPosition;
    TVec3 mNormal;
    TVec2 mUV;
};

// Coloured 3D vertices.
struct TLitVert {
    TVec3 mPosition;
    TColor32 mColor;
    TVec2 mUV;
};

// Coloured vertices in the current 2D projection (sprites).
struct TTransformedLitVert {
    TVec3 mPosition;
    TColor32 mColor;
    TVec2 mUV;
};

// Coloured vertices in render-target pixels, drawn with a projection and viewport covering
// the whole target (the vector rasteriser's output). mRhw is carried for the producer; the
// renderer does not read it.
struct TPreScaledTransformedLitVert {
    TVec3 mPosition;
    float mRhw = 0;
    TColor32 mColor;
    TVec2 mUV;
};

static_assert(sizeof(TVert) == 32 && offsetof(TVert, mNormal) == 12 && offsetof(TVert, mUV) == 24);
static_assert(sizeof(TLitVert) == 24 && offsetof(TLitVert, mColor) == 12 && offsetof(TLitVert, mUV) == 16);
static_assert(sizeof(TTransformedLitVert) == 24 && offsetof(TTransformedLitVert, mColor) == 12 &&
              offsetof(TTransformedLitVert, mUV) == 16);
static_assert(sizeof(TPreScaledTransformedLitVert) == 28 &&
              offsetof(TPreScaledTransformedLitVert, mColor) == 16 &&
              offsetof(TPreScaledTransformedLitVert, mUV) == 20);

class TVertexSet {
public:
    enum EVertexType : int32_t {
        kVert = 0,
        kLitVert = 1,
        kTransformedLitVert = 2,
        kPreScaledTransformedLitVert = 3,
    };

    TVertexSet(TVert* vertices, unsigned count) : mType(kVert), mVertices(vertices), mCount(count) {}
    TVertexSet(TLitVert* vertices, unsigned count) : mType(kLitVert), mVertices(vertices), mCount(count) {}
    TVertexSet(TTransformedLitVert* vertices, unsigned count)
        : mType(kTransformedLitVert), mVertices(vertices), mCount(count)
    {
    }
    TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned count)
        : mType(kPreScaledTransformedLitVert), mVertices(vertices), mCount(count)
    {
    }
    // The other set's type and count over another array of the same format.
    TVertexSet(const TVertexSet& other, void* vertices)
        : mType(other.mType), mVertices(vertices), mCount(other.mCount)
    {
    }

    EVertexType GetType() const { return mType; }
    void* GetVertices() const { return mVertices; }
    unsigned GetCount() const { return mCount; }
    void SetCount(unsigned count) { mCount = count; }
    // Bytes from one vertex to the next.
    size_t GetStride() const;

private:
    EVertexType mType;
    void* mVertices;   // the caller's; must outlive the set's use
    unsigned mCount;
};

// Builds the four vertices of a quad from its corners (top left, top right, bottom right,
// bottom left) and the texture coordinates of its top left (uv[0]) and bottom right (uv[1]).
// The colour's red, green and blue tint it; only alpha sets its opacity. This form first
// transforms the corners in place by the matrix and then moves them by the offset.
void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert vertices[4], TVec2 corners[4],
                         const TVec2 uv[2], const TMat3& matrix, float alpha, const TColor& color);
void CreateVertsFromRect(TTransformedLitVert vertices[4], const TVec2 corners[4], const TVec2 uv[2],
                         float alpha, const TColor& color);

} // namespace CV50
