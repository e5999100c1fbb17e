// Silhouettes: where the outline runs, the colour of every record, and the shared buffers.
#include "model3d/silhouette.h"
#include "model3d_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CV50;
using namespace model3dtest;

namespace {

// An identity camera over a 200 × 100 viewport: x, y in -1 … 1 map to pixels, the eye at the
// origin looking along +z.
TSilhouette Outline(const TColor& color)
{
    return TSilhouette(2, color, TMat4(), TMat4(), TRect(0, 0, 200, 100));
}

// A triangle at z = 1 whose normals (along z, scaled by the corner's distance from the eye at
// the origin) give the facing values a, b, c.
std::vector<TVert> Facing(float a, float b, float c)
{
    std::vector<TVert> v(3);
    v[0].mPosition = TVec3(0, 0, 1);
    v[1].mPosition = TVec3(0.5f, 0, 1);
    v[2].mPosition = TVec3(0, 0.5f, 1);
    const float values[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        v[size_t(i)].mNormal = TVec3(0, 0, values[i] * v[size_t(i)].mPosition.Length());
    return v;
}

} // namespace

TEST(Silhouette, OutlineWhereTheFacingChangesSign)
{
    TSilhouette::ReleaseStaticBuffers();
    // Facing 1, 1, -1: the segment joins the midpoints of the two edges to the back corner.
    std::vector<TVert> tri = Facing(1, 1, -1);
    unsigned count = 0;
    TTransformedLitVert* out = Outline(TColor(1, 0, 0, 1)).Build(tri.data(), 3, nullptr, 0, count);
    ASSERT_EQ(count, 6u);
    EXPECT_EQ(TSilhouette::GetCapacity(), 50u);
    // Midpoints (0.25, 0.25) and (0, 0.25) on screen: x (0.25 + 1) × 100, y (1 − 0.25) × 50;
    // the strip is 2 pixels wide, so the corners lie 1 pixel off the segment.
    const float midY = 37.5f;
    EXPECT_NEAR(std::fabs(out[0].mPosition.y - midY), 1, 1e-3f);
    EXPECT_NEAR(out[2].mPosition.x + out[0].mPosition.x, 125 + 100, 1e-3f);
    for (unsigned k = 0; k < 6; ++k)
        EXPECT_EQ(out[k].mColor.value, 0xFFFF0000u);

    // Seen all from the front (0 counts as front): no outline. An index past the vertices: skipped.
    std::vector<TVert> front = Facing(1, 0, 0.5f);
    EXPECT_EQ((Outline(TColor(1, 0, 0, 1)).Build(front.data(), 3, nullptr, 0, count), count), 0u);
    const unsigned short far[] = {0, 1, 7, 0, 1, 2, 0};
    Outline(TColor(0, 0, 1, 1)).Build(tri.data(), 3, far, 7, count);
    EXPECT_EQ(count, 6u);
}

TEST(Silhouette, SharedBuffersGrowAndEveryBuildWritesItsColour)
{
    TSilhouette::ReleaseStaticBuffers();
    // Nine crossing triangles: the 9th segment (records 48 … 53) grows the buffer to 81.
    std::vector<TVert> tri = Facing(1, 1, -1);
    std::vector<unsigned short> indices;
    for (int t = 0; t < 9; ++t)
        indices.insert(indices.end(), {0, 1, 2});
    unsigned count = 0;
    TTransformedLitVert* out =
        Outline(TColor(1, 0, 0, 1)).Build(tri.data(), 3, indices.data(), unsigned(indices.size()), count);
    EXPECT_EQ(count, 54u);
    EXPECT_EQ(TSilhouette::GetCapacity(), 81u);
    EXPECT_EQ(out[53].mPosition.x, out[5].mPosition.x);

    // A second outline in another colour colours the records it fills, not the first one's.
    out = Outline(TColor(0, 1, 0, 1)).Build(tri.data(), 3, nullptr, 0, count);
    EXPECT_EQ(out[0].mColor.value, 0xFF00FF00u);

    // Released, then built again from nothing.
    TSilhouette::ReleaseStaticBuffers();
    EXPECT_EQ(TSilhouette::GetCapacity(), 0u);
    Outline(TColor(1, 0, 0, 1)).Build(tri.data(), 3, nullptr, 0, count);
    EXPECT_EQ(TSilhouette::GetCapacity(), 50u);
}
