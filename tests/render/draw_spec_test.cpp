// Draw specifications: construction, composition down a sprite tree, and the quad builder.
#include <gtest/gtest.h>

#include "render/draw_spec.h"
#include "render/vertex_set.h"

using namespace CV50;

namespace {

// The point stands on the left of the matrix, as a row vector, so in a product of matrices the
// left factor acts first.
TVec2 DrawSpecMap(const TDrawSpec& spec, TVec2 point)
{
    return point * spec.mMatrix;
}

TEST(DrawSpec, ConstructorScalesThenTranslates)
{
    // Scale comes before translation: 1 * 2 + 10 = 12, while the other order would give (1 + 10) *
    // 2 = 22. The mirror flag is only stored in mFlags; it does not turn up in the matrix, or x
    // would not be 12.
    const TDrawSpec spec(TVec2(10, 20), 0.5f, 2, kDrawMirrorX);
    const TVec2 p = DrawSpecMap(spec, TVec2(1, 0));
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 20);
    EXPECT_EQ(spec.mAlpha, 0.5f);
    EXPECT_EQ(spec.mFlags, kDrawMirrorX);
    EXPECT_EQ(spec.mBlendMode, kBlendInherit);
    EXPECT_EQ(spec.mColor.a, 1);
}

TEST(DrawSpec, RelativeAppliesOwnTransformFirstThenParent)
{
    // The parent's scale of 2 makes the order visible: the child's offset is doubled to reach 110,
    // where applying the parent first would give 0 * 2 + 100 + 5 = 105.
    const TDrawSpec child(TVec2(5, 0), 1, 1, 0);
    const TDrawSpec parent(TVec2(100, 0), 1, 2, 0);
    const TVec2 p = DrawSpecMap(child.GetRelative(parent), TVec2(0, 0));
    EXPECT_FLOAT_EQ(p.x, 110); // (0 + 5) * 2 + 100
    EXPECT_FLOAT_EQ(p.y, 0);
}

struct DrawSpecComposeCase {
    const char* name;
    uint32_t childFlags, parentFlags, expectedFlags;
    int32_t childBlend, parentBlend, expectedBlend;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case prints its
// name instead of the raw bytes of the struct.
void PrintTo(const DrawSpecComposeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Mirror bits combine by exclusive or, so two equal mirrors cancel. The source rectangle and own
// origin bits count only when the child has them. A child's blend mode wins unless it is
// kBlendInherit, which takes the parent's and may stay kBlendInherit if the parent has none
// either.
const DrawSpecComposeCase kDrawSpecComposeCases[] = {
    {"MirrorUnderMirrorCancels", kDrawMirrorX, kDrawMirrorX, 0, kBlendInherit, kBlendInherit, kBlendInherit},
    {"MirrorBitsToggleEach", kDrawMirrorX, kDrawMirrorY, kDrawMirrorX | kDrawMirrorY, kBlendNormal, kBlendOpaque,
     kBlendNormal},
    {"ChildSourceRectSurvives", kDrawSourceRect, 0, kDrawSourceRect, kBlendInherit, kBlendAdditiveAlpha,
     kBlendAdditiveAlpha},
    {"ParentSourceRectStaysUp", 0, kDrawSourceRect | kDrawOwnOrigin, 0, kBlendNormal, kBlendAdditiveAlpha,
     kBlendNormal},
};

class DrawSpecCompose : public ::testing::TestWithParam<DrawSpecComposeCase> {};

TEST_P(DrawSpecCompose, FlagsAndBlendMode)
{
    const DrawSpecComposeCase& c = GetParam();
    // Both sides carry alpha 0.5, so the product 0.25 cannot be mistaken for either input.
    TDrawSpec child(TVec2(), 0.5f, 1, c.childFlags);
    child.mBlendMode = c.childBlend;
    child.mColor = TColor(1, 0, 0, 1);
    TDrawSpec parent(TVec2(), 0.5f, 1, c.parentFlags);
    parent.mBlendMode = c.parentBlend;
    parent.mColor = TColor(0, 1, 0, 1);
    parent.mSourceRect = TRect(1, 2, 3, 4);

    const TDrawSpec composed = child.GetRelative(parent);
    EXPECT_EQ(composed.mFlags, c.expectedFlags);
    EXPECT_EQ(composed.mBlendMode, c.expectedBlend);
    EXPECT_FLOAT_EQ(composed.mAlpha, 0.25f);
    // Colour and source rectangle never come from the parent.
    EXPECT_EQ(composed.mColor.g, 0);
    // The child's rectangle was left at its default, so a parent value of (1, 2, 3, 4) leaking
    // through would show here.
    EXPECT_EQ(composed.mSourceRect, TRect());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSpecCompose, ::testing::ValuesIn(kDrawSpecComposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreateVertsFromRect, CornersUVAndColour)
{
    // Corners run round the quad from the top left, while uv holds just the top left and bottom
    // right; the builder expands these two into four pairs in the same order.
    const TVec2 corners[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    const TVec2 uv[2] = {{0.25f, 0.5f}, {0.75f, 1}};
    TTransformedLitVert verts[4];
    // The colour's own alpha does not fade the quad; the draw specification's alpha does, clamped.
    CreateVertsFromRect(verts, corners, uv, 2.0f, TColor(1, 0.5f, 0, 0));
    const TVec2 expectedUV[4] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1}, {0.25f, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(verts[i].mPosition.x, corners[i].x);
        EXPECT_EQ(verts[i].mPosition.y, corners[i].y);
        EXPECT_FLOAT_EQ(verts[i].mPosition.z, 0.1f);
        // An alpha of 2 clamps to 1 and becomes 255. The green of 0.5 gives 127.5, which is cut
        // down to 127, not rounded up.
        EXPECT_EQ(verts[i].mColor.value, TColor32(255, 127, 0, 255).value);
        EXPECT_EQ(verts[i].mUV.x, expectedUV[i].x);
        EXPECT_EQ(verts[i].mUV.y, expectedUV[i].y);
    }
    CreateVertsFromRect(verts, corners, uv, -1.0f, TColor(1, 1, 1, 1));
    EXPECT_EQ(verts[0].mColor.Alpha(), 0);
}

TEST(CreateVertsFromRect, TransformsCornersInPlaceThenOffsets)
{
    // Not const, because this overload writes the transformed corners back into the array. Corner
    // 2 becomes (1 * 2 + 10, 1 * 2 + 20) = (12, 22); the offset of 100 goes into the vertices
    // alone, so a caller that reuses the array gets transformed points without the offset.
    TVec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const TVec2 uv[2] = {{0, 0}, {1, 1}};
    const TDrawSpec spec(TVec2(10, 20), 1, 2, 0);
    TTransformedLitVert verts[4];
    CreateVertsFromRect(TVec2(100, 0), verts, corners, uv, spec.mMatrix, 0.5f, TColor(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(corners[2].x, 12); // transformed in place
    EXPECT_FLOAT_EQ(corners[2].y, 22);
    EXPECT_FLOAT_EQ(verts[2].mPosition.x, 112);
    EXPECT_FLOAT_EQ(verts[2].mPosition.y, 22);
    EXPECT_EQ(verts[2].mColor.Alpha(), 127);
}

} // namespace
