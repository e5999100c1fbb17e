// Vertex-set strides and the quad builder.
#include "render/vertex_set.h"

#include <algorithm>

namespace CV50 {

// The type tag set by the constructor picks the size: 32, 24, 24 or 28 bytes, as the header's
// asserts fix them.
size_t TVertexSet::GetStride() const
{
    switch (mType) {
    case kVert: return sizeof(TVert);
    case kLitVert: return sizeof(TLitVert);
    case kTransformedLitVert: return sizeof(TTransformedLitVert);
    case kPreScaledTransformedLitVert: return sizeof(TPreScaledTransformedLitVert);
    }
    return 0;
}

namespace {

// Which uv entry gives u and which gives v for each corner.
constexpr int kQuadUVOffsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Maps 0..1 to 0..255 and drops the fraction, so 0.5 becomes 127.5 and then 127; -1 gives 0 and 2
// gives 255.
uint8_t QuadChannelByte(float value)
{
    // Clamp in float first: a huge value must not overflow the int conversion.
    return uint8_t(int(std::clamp(value * 255.0f, 0.0f, 255.0f)));
}

void QuadBuild(TTransformedLitVert vertices[4], const TVec2 corners[4], const TVec2& offset,
               const TVec2 uv[2], float alpha, const TColor& color)
{
    const uint8_t alphaByte = QuadChannelByte(alpha);
    const TColor32 packed(QuadChannelByte(color.r), QuadChannelByte(color.g), QuadChannelByte(color.b),
                          alphaByte);
    for (int i = 0; i < 4; ++i) {
        TTransformedLitVert& v = vertices[i];
        v = TTransformedLitVert();
        v.mPosition = TVec3(corners[i].x + offset.x, corners[i].y + offset.y, 0.1f);
        v.mColor = packed;
        // u and v are picked separately, so two points serve four corners: corner 1, the top
        // right, takes u from uv[1] and v from uv[0], and corner 3 the reverse.
        v.mUV = TVec2(uv[kQuadUVOffsets[i][0]].x, uv[kQuadUVOffsets[i][1]].y);
    }
}

} // namespace

void CreateVertsFromRect(const TVec2& offset, TTransformedLitVert vertices[4], TVec2 corners[4],
                         const TVec2 uv[2], const TMat3& matrix, float alpha, const TColor& color)
{
    // The results overwrite the caller's corners, without the offset; passing the same array again
    // would apply the matrix a second time.
    for (int i = 0; i < 4; ++i)
        corners[i] = corners[i] * matrix;
    QuadBuild(vertices, corners, offset, uv, alpha, color);
}

void CreateVertsFromRect(TTransformedLitVert vertices[4], const TVec2 corners[4], const TVec2 uv[2],
                         float alpha, const TColor& color)
{
    QuadBuild(vertices, corners, TVec2(), uv, alpha, color);
}

} // namespace CV50
