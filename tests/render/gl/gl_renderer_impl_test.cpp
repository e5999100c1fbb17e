// The OpenGL back end under a real context: blend formulas on read-back pixels, clipping as a
// flipped scissor, viewport and projection, write masks, alpha test, culling, depth, the draw
// types and vertex formats, and rectangle fills.
#include "render/gl/gl_renderer_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/gl/gl_headers.h"
#include "support/gl_test_context.h"

using namespace CV50;

namespace {

constexpr int kImplSize = GLTestBase::kGLTestSize;

// Gives each test a fresh back end in a known state: frame begun, viewport and clip over the whole
// target, one unit to a pixel, and no blending or alpha test, so a quad's colour arrives
// unchanged. Tests then alter just the state they are about.
class GLRendererImpl : public GLTestBase {
protected:
    void SetUp() override
    {
        // The base goes first: BeginDraw fails without a current context, as the last test of the
        // file shows.
        GLTestBase::SetUp();
        ASSERT_TRUE(impl.BeginDraw());
        ASSERT_TRUE(impl.Begin2d());
        impl.SetViewport(0, 0, kImplSize, kImplSize);
        impl.SetClipRectangle(TURect(0, 0, kImplSize, kImplSize));
        impl.SetOrthogonalProjection(0, 1);
        impl.SetBlendMode(kBlendOpaque);
        impl.SetAlphaTest(0);
    }

    // An untextured quad over the rectangle in viewport coordinates.
    void Quad(const TRect& r, TColor32 color)
    {
        TTransformedLitVert v[4];
        const float x[4] = {float(r.left), float(r.right), float(r.right), float(r.left)};
        const float y[4] = {float(r.top), float(r.top), float(r.bottom), float(r.bottom)};
        // The corners go round the rectangle for the fan, and the fixed depth of 0.1 lies within
        // the projection's range.
        for (int i = 0; i < 4; ++i) {
            v[i].mPosition = TVec3(x[i], y[i], 0.1f);
            v[i].mColor = color;
        }
        impl.DrawVertices(kDrawTriangleFan, TVertexSet(v, 4));
    }

    // A pixel differs from the opaque black the tests clear to.
    bool Lit(int x, int y) { return GL().ReadPixel(x, y).value != 0xFF000000u; }

    // Exactly the pixels inside the rectangle are lit.
    void ExpectLitExactly(const TRect& r)
    {
        // The whole frame is read once instead of pixel by pixel. Left and top edges count as
        // inside, right and bottom as outside. ASSERT leaves at the first wrong pixel, where
        // EXPECT could report up to 64 * 64 of them.
        const std::vector<TColor32> frame = GL().ReadAll();
        for (int y = 0; y < kImplSize; ++y)
            for (int x = 0; x < kImplSize; ++x)
                ASSERT_EQ(frame[size_t(y) * kImplSize + x].value != 0xFF000000u,
                          x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    << x << "," << y;
    }

    // Constructed with the fixture, before SetUp runs; GL is first needed in BeginDraw.
    TRendererImpl impl;
};

// ---- blend modes -------------------------------------------------------------------------

struct GLImplBlendCase {
    EBlendMode mode;
    // Computes the expected pixel from the source and the target. A plain function pointer is
    // enough because the lambdas in the table capture nothing.
    TColor32 (*expected)(TColor32 s, TColor32 d);
};

void PrintTo(const GLImplBlendCase& c, std::ostream* os)
{
    *os << "blend mode " << c.mode;
}

// Clamps before rounding, as GL does when it stores a result in eight bits: 260.1 becomes 255 and
// 130.3 becomes 130.
int GLImplBlendCh(double v)
{
    return int(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The documented formulas, per channel on 0..255 values.
TColor32 GLImplBlendFormula(TColor32 s, TColor32 d, double (*colour)(double s, double sa, double d),
                      double (*alpha)(double sa, double da))
{
    // Takes one channel from both colours, scales it to 0..1 for the formula and back to 0..255.
    // The packed value holds red at bit 16, green at 8 and blue at 0, with alpha on top.
    auto ch = [&](int shift) {
        return colour(double(s.value >> shift & 0xFF) / 255, double(s.Alpha()) / 255,
                      double(d.value >> shift & 0xFF) / 255) * 255;
    };
    return TColor32(uint8_t(GLImplBlendCh(ch(16))), uint8_t(GLImplBlendCh(ch(8))), uint8_t(GLImplBlendCh(ch(0))),
                    uint8_t(GLImplBlendCh(alpha(double(s.Alpha()) / 255, double(d.Alpha()) / 255) * 255)));
}

const GLImplBlendCase kGLImplBlendCases[] = {
    {kBlendNormal, [](TColor32 s, TColor32 d) {
         // Alpha goes through the same factors as colour, so the source alpha is multiplied by
         // itself. For source (200, 100, 40, 128) on target (60, 180, 240, 100), red is 200 *
         // 0.502 + 60 * 0.498 = 130 and alpha 128 * 0.502 + 100 * 0.498 = 114.
         return GLImplBlendFormula(s, d, [](double s, double sa, double d) { return s * sa + d * (1 - sa); },
                             [](double sa, double da) { return sa * sa + da * (1 - sa); });
     }},
    {kBlendOpaque, [](TColor32 s, TColor32) { return s; }},
    {kBlendAdditiveAlpha, [](TColor32 s, TColor32 d) {
         // The target is kept whole and the faded source added. With the same pair, red is 100 +
         // 60 = 160, while blue would be 20 + 240 = 260 and saturates at 255.
         return GLImplBlendFormula(s, d, [](double s, double sa, double d) { return s * sa + d; },
                             [](double sa, double da) { return sa * sa + da; });
     }},
    {kBlendSubtractive, [](TColor32 s, TColor32 d) {
         // The source colour darkens the target by its own amount and its alpha has no say in the
         // colour: red is 60 * (1 - 200 / 255) = 13, alpha 100 * (1 - 128 / 255) = 50.
         return GLImplBlendFormula(s, d, [](double s, double, double d) { return d * (1 - s); },
                             [](double sa, double da) { return da * (1 - sa); });
     }},
    {kBlendMultiplicative, [](TColor32 s, TColor32 d) {
         // The source acts as a filter, so white keeps the target and black clears it: red is 60 *
         // 200 / 255 = 47.
         return GLImplBlendFormula(s, d, [](double s, double, double d) { return d * s; },
                             [](double sa, double da) { return da * sa; });
     }},
    {kBlendCopy, [](TColor32 s, TColor32) { return s; }},
    {kBlendAlphaAdd, [](TColor32 s, TColor32 d) {
         // Colour mixes as in the normal mode, but alpha is a plain sum: 128 + 100 = 228, and an
         // opaque source saturates at 255.
         return GLImplBlendFormula(s, d, [](double s, double sa, double d) { return s * sa + d * (1 - sa); },
                             [](double sa, double da) { return sa + da; });
     }},
};

class GLRendererImplBlend : public GLRendererImpl, public ::testing::WithParamInterface<GLImplBlendCase> {};

TEST_P(GLRendererImplBlend, ReadBackFollowsTheFormula)
{
    // Two partly transparent sources and an opaque one. The target's alpha of 100 is neither 0 nor
    // 255, so a wrong factor for the target alpha is not hidden.
    const TColor32 sources[] = {TColor32(200, 100, 40, 128), TColor32(255, 0, 128, 64), TColor32(30, 220, 90, 255)};
    const TColor32 target(60, 180, 240, 100);
    for (TColor32 s : sources) {
        // Blending reads the target, so it is laid down afresh for each source. The quad has one
        // colour throughout, so a single pixel stands for all of it, with a tolerance of 2 for
        // GL's own rounding.
        GL().Clear(target);
        impl.SetBlendMode(GetParam().mode);
        Quad(TRect(0, 0, kImplSize, kImplSize), s);
        EXPECT_TRUE(GLTestNear(GL().ReadPixel(20, 30), GetParam().expected(s, target), 2))
            << "mode " << GetParam().mode << " source " << GLTestHex(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GLRendererImplBlend, ::testing::ValuesIn(kGLImplBlendCases),
                         [](const auto& info) { return "Mode" + std::to_string(int(info.param.mode)); });

TEST_F(GLRendererImpl, UnknownBlendModeIsRecordedAndKeepsTheGLState)
{
    // Leaves a formula in GL that can be recognised afterwards: with additive alpha still in force
    // the result is 100 + 50 = 150, where an opaque draw would give 50.
    impl.SetBlendMode(kBlendAdditiveAlpha);
    impl.SetBlendMode(EBlendMode(9));
    // The getter returns what was asked for, although GL goes on with the mode set before.
    EXPECT_EQ(impl.GetBlendMode(), 9);
    GL().Clear(TColor32(100, 100, 100, 255));
    Quad(TRect(0, 0, kImplSize, kImplSize), TColor32(50, 50, 50, 255));
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(5, 5), TColor32(150, 150, 150, 255), 1));
}

// ---- clipping, viewport, projection ------------------------------------------------------

struct GLImplClipCase {
    TURect clip;
    // The scissor test stays off when the clip covers the whole target; the box is then not
    // compared.
    bool scissorOn;
    GLint box[4]; // x, y from the bottom, width, height
};

void PrintTo(const GLImplClipCase& c, std::ostream* os)
{
    *os << "clip " << c.clip.left << "," << c.clip.top << "," << c.clip.right << "," << c.clip.bottom;
}

// GL counts rows from the bottom, so the box starts at 64 minus the clip's bottom edge. For {10,
// 20, 30, 25} that is y = 64 - 25 = 39, with a width of 20 and a height of 5. A clip reaching past
// the target on the right and bottom counts as covering it, and negative sizes become 0.
const GLImplClipCase kGLImplClipCases[] = {
    {{0, 0, 64, 64}, false, {0, 0, 64, 64}},
    {{0, 0, 100, 100}, false, {0, 0, 64, 64}},
    {{1, 0, 64, 64}, true, {1, 0, 63, 64}},
    {{0, 1, 64, 64}, true, {0, 0, 64, 63}},
    {{0, 0, 63, 64}, true, {0, 0, 63, 64}},
    {{0, 0, 64, 63}, true, {0, 1, 64, 63}},
    {{0, 0, 64, 10}, true, {0, 54, 64, 10}},  // a top band sits at the top of GL's rows
    {{10, 20, 30, 25}, true, {10, 39, 20, 5}},
    {{30, 20, 10, 10}, true, {30, 54, 0, 0}},  // inverted: an empty box, nothing passes
};

class GLRendererImplClip : public GLRendererImpl, public ::testing::WithParamInterface<GLImplClipCase> {};

TEST_P(GLRendererImplClip, MapsToTheFlippedScissor)
{
    const GLImplClipCase& c = GetParam();
    impl.SetClipRectangle(c.clip);
    // The getter returns the rectangle exactly as given, even when it is too large or inverted.
    EXPECT_EQ(impl.GetClipRectangle(), c.clip);
    EXPECT_EQ(bool(glIsEnabled(GL_SCISSOR_TEST)), c.scissorOn);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    if (c.scissorOn) {
        EXPECT_EQ(std::vector<GLint>(box, box + 4), std::vector<GLint>(c.box, c.box + 4));
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, GLRendererImplClip, ::testing::ValuesIn(kGLImplClipCases));

TEST_F(GLRendererImpl, ClipRectangleLimitsDrawingInEngineCoordinates)
{
    GL().Clear(TColor32(0, 0, 0, 255));
    // Ten by ten pixels, from (10, 5) to (19, 14); drawn through a scissor that was not flipped,
    // the band would land near the bottom of the target.
    impl.SetClipRectangle(TURect(10, 5, 20, 15));
    Quad(TRect(0, 0, kImplSize, kImplSize), TColor32(255, 255, 255, 255));
    ExpectLitExactly(TRect(10, 5, 20, 15));
}

TEST_F(GLRendererImpl, ViewportIsClampedForGLButReportedAsGiven)
{
    impl.SetViewport(-10, -20, 100, 50);
    EXPECT_EQ(impl.GetViewport(), TRect(-10, -20, 100, 50));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Clamped to the target, the viewport spans x from 0 to 64 and y from 0 to 50. In GL's rows it
    // then starts at 64 - 50 = 14.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 14, 64, 50}));
}

struct GLImplViewportCase {
    const char* name;
    TRect viewport;
    TRect quad;      // in viewport coordinates
    TRect expected;  // lit screen pixels
};

void PrintTo(const GLImplViewportCase& c, std::ostream* os)
{
    *os << c.name;
}

// A quad moves by the viewport's top left corner, even when that lies off the target: 10 - 10 = 0
// in the second case, so clamping must neither shift nor rescale the drawing. In the last case the
// quad starts at (28 + 8, 28 + 4) = (36, 32) and is cut at the viewport's edge, since the clip
// rectangle still covers the whole target.
const GLImplViewportCase kGLImplViewportCases[] = {
    {"Inside", {8, 4, 40, 36}, {0, 0, 4, 4}, {8, 4, 12, 8}},
    {"PartlyOffTheTopLeft", {-10, -10, 54, 54}, {10, 10, 20, 20}, {0, 0, 10, 10}},
    {"PartlyOffTheBottomRight", {32, 32, 96, 96}, {0, 0, 8, 8}, {32, 32, 40, 40}},
    {"CutByItsOwnEdge", {8, 4, 40, 36}, {28, 28, 60, 60}, {36, 32, 40, 36}},
};

class GLRendererImplViewport : public GLRendererImpl, public ::testing::WithParamInterface<GLImplViewportCase> {};

TEST_P(GLRendererImplViewport, OrthogonalProjectionIsOnePixelPerUnit)
{
    const GLImplViewportCase& c = GetParam();
    GL().Clear(TColor32(0, 0, 0, 255));
    impl.SetViewport(c.viewport.left, c.viewport.top, c.viewport.right, c.viewport.bottom);
    // SetUp made its projection for a viewport of 64 pixels, so one is made anew to keep one unit
    // to a pixel.
    impl.SetOrthogonalProjection(0, 1);
    Quad(c.quad, TColor32(255, 255, 255, 255));
    ExpectLitExactly(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GLRendererImplViewport, ::testing::ValuesIn(kGLImplViewportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLRendererImpl, WorldAndViewMatricesCombineAsModelView)
{
    TMat4 world, view;
    world.m[3][0] = 10; // row-vector translation
    // A scale in the view and a translation in the world make the order visible: the world acts
    // first. The other way round, x would run from 0 * 2 + 10 = 10 to 5 * 2 + 10 = 20.
    view.m[0][0] = view.m[1][1] = 2;
    impl.SetWorldMatrix(world);
    impl.SetViewMatrix(view);
    TMat4 got;
    impl.GetWorldMatrix(&got);
    EXPECT_EQ(got.m[3][0], 10);
    GL().Clear(TColor32(0, 0, 0, 255));
    Quad(TRect(0, 0, 5, 5), TColor32(255, 255, 255, 255)); // (0..5 + 10) * 2 = 20..30
    EXPECT_FALSE(Lit(19, 5));
    EXPECT_TRUE(Lit(20, 5));
    EXPECT_TRUE(Lit(29, 9));
    EXPECT_FALSE(Lit(30, 5));
    EXPECT_FALSE(Lit(25, 10));
}

// ---- write masks, alpha test, culling, depth ---------------------------------------------

TEST_F(GLRendererImpl, ColourAndAlphaWritesAreIndependent)
{
    const TColor32 target(10, 20, 30, 40), source(200, 150, 100, 250);
    GL().Clear(target);
    impl.SetColorWrite(false);
    Quad(TRect(0, 0, kImplSize, kImplSize), source);
    // With colour writes off the source alpha of 250 still gets through, and the three colour
    // channels keep the target's values.
    EXPECT_EQ(GL().ReadPixel(1, 1).value, TColor32(10, 20, 30, 250).value);

    GL().Clear(target);
    impl.SetColorWrite(false); // Clear turned every mask on
    impl.SetColorWrite(true);
    impl.SetAlphaWrite(false);
    Quad(TRect(0, 0, kImplSize, kImplSize), source);
    EXPECT_EQ(GL().ReadPixel(1, 1).value, TColor32(200, 150, 100, 40).value);
}

TEST_F(GLRendererImpl, AlphaTestPassesAlphaAtLeastTheReference)
{
    // The first three cases surround the reference of 128: one below fails, equal passes. A
    // reference of 0 lets even a fully transparent pixel through.
    struct {
        uint8_t reference, alpha;
        bool drawn;
    } cases[] = {{128, 127, false}, {128, 128, true}, {128, 255, true}, {1, 0, false}, {1, 1, true}, {0, 0, true}};
    for (const auto& c : cases) {
        GL().Clear(TColor32(0, 0, 0, 255));
        impl.SetAlphaTest(c.reference);
        Quad(TRect(0, 0, kImplSize, kImplSize), TColor32(255, 255, 255, c.alpha));
        // SetUp's opaque mode writes colour without fading it by alpha, so red is 255 whenever the
        // pixel passed, however low its alpha.
        EXPECT_EQ(GL().ReadPixel(3, 3).Red() == 255, c.drawn) << int(c.reference) << " " << int(c.alpha);
    }
}

TEST_F(GLRendererImpl, CullModesDropOppositeWindings)
{
    // Swapping the last two vertices reverses the winding but covers the same half of the target,
    // so pixel (5, 5) depends on culling alone.
    auto drawn = [&](ECullMode mode, bool clockwise) {
        GL().Clear(TColor32(0, 0, 0, 255));
        impl.SetCullMode(mode);
        TTransformedLitVert v[3];
        v[0].mPosition = TVec3(0, 0, 0.1f);
        v[1].mPosition = clockwise ? TVec3(64, 0, 0.1f) : TVec3(0, 64, 0.1f);
        v[2].mPosition = clockwise ? TVec3(0, 64, 0.1f) : TVec3(64, 0, 0.1f);
        for (auto& vert : v)
            vert.mColor = TColor32(255, 255, 255, 255);
        impl.DrawVertices(kDrawTriangles, TVertexSet(v, 3));
        return Lit(5, 5);
    };
    for (bool clockwise : {false, true}) {
        EXPECT_TRUE(drawn(kCullNone, clockwise));
        // Checks that the two modes treat a winding differently, without tying either mode to a
        // winding. An unknown mode must behave like kCullCW.
        EXPECT_NE(drawn(kCullCCW, clockwise), drawn(kCullCW, clockwise));
        EXPECT_EQ(drawn(kCullCW, clockwise), drawn(ECullMode(7), clockwise));
    }
    EXPECT_NE(drawn(kCullCCW, true), drawn(kCullCCW, false));
}

TEST_F(GLRendererImpl, DepthTestAndWriteAndTheFrameClear)
{
    impl.SetZBufferTest(true);
    impl.SetZBufferWrite(true);
    GL().Clear(TColor32(0, 0, 0, 255));
    TLitVert v[4];
    const TVec2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    // Covers the whole target at a single depth, where a smaller z is nearer.
    auto plane = [&](float z, TColor32 color) {
        for (int i = 0; i < 4; ++i) {
            v[i].mPosition = TVec3(corners[i], z);
            v[i].mColor = color;
        }
        impl.DrawVertices(kDrawTriangleFan, TVertexSet(v, 4));
    };
    plane(0.2f, TColor32(255, 0, 0, 255));
    plane(0.6f, TColor32(0, 255, 0, 255)); // behind: hidden
    EXPECT_EQ(GL().ReadPixel(8, 8).value, TColor32(255, 0, 0, 255).value);

    impl.SetZBufferWrite(false);
    // GL's clear obeys the depth write mask, so BeginDraw has to open the mask for the clear and
    // then put it back. Without the clear, the plane at 0.6 would still lose against the 0.2 drawn
    // before.
    ASSERT_TRUE(impl.BeginDraw()); // clears depth although writes are off, and keeps them off
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_FALSE(depthWrite);
    plane(0.6f, TColor32(0, 255, 0, 255));
    EXPECT_EQ(GL().ReadPixel(8, 8).value, TColor32(0, 255, 0, 255).value);

    impl.SetZBufferTest(false);
    plane(0.9f, TColor32(0, 0, 255, 255));
    EXPECT_EQ(GL().ReadPixel(8, 8).value, TColor32(0, 0, 255, 255).value);
}

// ---- draw types and vertex formats -------------------------------------------------------

struct GLImplDrawTypeCase {
    const char* name;
    EDrawType type;
    std::vector<TVec2> points;
    // Sample pixels that the primitive must cover and ones it must leave black.
    std::vector<TPoint> lit, unlit;
};

void PrintTo(const GLImplDrawTypeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Coordinates ending in .5 run through pixel centres, so a line or point does not fall between two
// pixels. Triangles and TriangleStrip use the same four points: separate triangles need three each
// and drop the fourth, leaving (60, 60) black, while the strip makes a second triangle with it. In
// Lines the pairs are not joined, so (20, 20) stays black above the second line's start at y = 30.
const GLImplDrawTypeCase kGLImplDrawTypeCases[] = {
    {"Points", kDrawPoints, {{10.5f, 10.5f}, {40.5f, 20.5f}}, {{10, 10}, {40, 20}}, {{20, 15}, {11, 10}}},
    {"Lines", kDrawLines, {{0, 10.5f}, {64, 10.5f}, {20.5f, 30}, {20.5f, 64}},
     {{5, 10}, {60, 10}, {20, 40}}, {{5, 20}, {20, 20}}},
    {"LineStrip", kDrawLineStrip, {{0, 10.5f}, {32.5f, 10.5f}, {32.5f, 64}}, {{5, 10}, {32, 40}}, {{40, 10}, {5, 40}}},
    {"Triangles", kDrawTriangles, {{0, 0}, {64, 0}, {0, 64}, {64, 64}}, {{5, 5}}, {{60, 60}}},
    {"TriangleStrip", kDrawTriangleStrip, {{0, 0}, {64, 0}, {0, 64}, {64, 64}}, {{5, 5}, {60, 60}}, {}},
    {"TriangleFan", kDrawTriangleFan, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}, {{5, 5}, {60, 30}}, {{5, 40}}},
};

class GLRendererImplDrawType : public GLRendererImpl, public ::testing::WithParamInterface<GLImplDrawTypeCase> {};

TEST_P(GLRendererImplDrawType, DrawsItsPrimitive)
{
    const GLImplDrawTypeCase& c = GetParam();
    GL().Clear(TColor32(0, 0, 0, 255));
    std::vector<TTransformedLitVert> v(c.points.size());
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].mPosition = TVec3(c.points[i], 0.1f);
        v[i].mColor = TColor32(255, 255, 255, 255);
    }
    impl.DrawVertices(c.type, TVertexSet(v.data(), unsigned(v.size())));
    for (TPoint p : c.lit)
        EXPECT_TRUE(Lit(p.x, p.y)) << p.x << "," << p.y;
    for (TPoint p : c.unlit)
        EXPECT_FALSE(Lit(p.x, p.y)) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Types, GLRendererImplDrawType, ::testing::ValuesIn(kGLImplDrawTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLRendererImpl, IllegalDrawTypesAndEmptySetsDrawNothing)
{
    GL().Clear(TColor32(0, 0, 0, 255));
    TTransformedLitVert v[4];
    const TVec2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    for (int i = 0; i < 4; ++i) {
        v[i].mPosition = TVec3(corners[i], 0.1f);
        v[i].mColor = TColor32(255, 255, 255, 255);
    }
    // One value below and one beyond the types drawn above; the warning has to name the value that
    // was passed.
    for (int type : {0, 7}) {
        ::testing::internal::CaptureStderr();
        impl.DrawVertices(EDrawType(type), TVertexSet(v, 4));
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("Warning: Illegal type(" + std::to_string(type) +
                                                                 ") provided for DrawType in DrawVertices."),
                  std::string::npos);
    }
    impl.DrawVertices(kDrawTriangleFan, TVertexSet(v, 0));
    const unsigned short indices[] = {0, 1, 2};
    impl.DrawIndexedVertices(kDrawTriangles, TVertexSet(v, 4), indices, 0);
    // The target is not cleared between the calls, so this one look covers the illegal types as
    // well as the empty vertex and index sets. Any of the full fans would have lit the pixel.
    EXPECT_FALSE(Lit(5, 5));
}

TEST_F(GLRendererImpl, IndexedDrawingUsesTheIndicesAndRefusesOnesOutsideTheSet)
{
    TTransformedLitVert v[4];
    const TVec2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    for (int i = 0; i < 4; ++i) {
        v[i].mPosition = TVec3(corners[i], 0.1f);
        v[i].mColor = TColor32(255, 255, 255, 255);
    }
    GL().Clear(TColor32(0, 0, 0, 255));
    // Picks the half below the diagonal from (0, 0) to (64, 64). Taken in order without the
    // indices, the first three vertices would fill the other half, where (60, 5) lies.
    const unsigned short lowerLeft[] = {0, 2, 3};
    impl.DrawIndexedVertices(kDrawTriangles, TVertexSet(v, 4), lowerLeft, 3);
    EXPECT_TRUE(Lit(5, 60));
    EXPECT_FALSE(Lit(60, 5));

    GL().Clear(TColor32(0, 0, 0, 255));
    // A set of four vertices ends at index 3, so 4 is just past it. That one index refuses the
    // whole draw, not just the vertex.
    const unsigned short outside[] = {0, 1, 4};
    ::testing::internal::CaptureStderr();
    impl.DrawIndexedVertices(kDrawTriangles, TVertexSet(v, 4), outside, 3);
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the log begins with the prefix.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("ERROR: ", 0), 0u);
    EXPECT_FALSE(Lit(60, 5));
}

TEST_F(GLRendererImpl, EveryVertexFormatDraws)
{
    const TVec2 corners[4] = {{8, 8}, {24, 8}, {24, 24}, {8, 24}};
    const TColor32 red(255, 0, 0, 255);
    TLitVert lit[4];
    TTransformedLitVert transformed[4];
    TPreScaledTransformedLitVert prescaled[4];
    TVert plain[4];
    for (int i = 0; i < 4; ++i) {
        lit[i].mPosition = transformed[i].mPosition = prescaled[i].mPosition = TVec3(corners[i], 0.1f);
        plain[i].mPosition = TVec3(corners[i], 0.1f);
        // This format has a normal and no colour of its own; its shade comes from GL's lighting.
        plain[i].mNormal = TVec3(0, 0, -1);
        lit[i].mColor = transformed[i].mColor = prescaled[i].mColor = red;
    }
    // The three formats that carry a colour share one check; the lit one is drawn apart because
    // its shade depends on material and lights.
    const TVertexSet sets[] = {TVertexSet(lit, 4), TVertexSet(transformed, 4), TVertexSet(prescaled, 4)};
    for (const TVertexSet& set : sets) {
        GL().Clear(TColor32(0, 0, 0, 255));
        impl.DrawVertices(kDrawTriangleFan, set);
        EXPECT_EQ(GL().ReadPixel(10, 10).value, red.value) << "format " << set.GetType();
        EXPECT_EQ(GL().ReadPixel(30, 10).value, 0xFF000000u) << "format " << set.GetType();
    }
    // Unlit by any light, the lit format still covers its pixels (in the material's ambient).
    GL().Clear(TColor32(255, 255, 255, 255));
    impl.DrawVertices(kDrawTriangleFan, TVertexSet(plain, 4));
    // Compared with the white background and not with a fixed colour, since the shade is up to the
    // material.
    EXPECT_NE(GL().ReadPixel(10, 10).value, 0xFFFFFFFFu);
    EXPECT_EQ(GL().ReadPixel(30, 10).value, 0xFFFFFFFFu);
    // Lighting was needed for that format alone and must be off again, or later vertices with
    // their own colours would be shaded.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(GLRendererImpl, PrescaledVerticesUseTargetPixelsWhateverTheViewportAndMatrices)
{
    impl.SetViewport(32, 32, 64, 64);
    impl.SetOrthogonalProjection(0, 1);
    TMat4 world;
    // An ordinary vertex at 0 would move by 20 through the world matrix and by 32 through the
    // viewport, to x = 52. Prescaled vertices skip both and land at 0.
    world.m[3][0] = 20;
    impl.SetWorldMatrix(world);
    TPreScaledTransformedLitVert v[4];
    const TVec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        v[i].mPosition = TVec3(corners[i], 0.1f);
        v[i].mColor = TColor32(255, 255, 255, 255);
    }
    GL().Clear(TColor32(0, 0, 0, 255));
    impl.DrawVertices(kDrawTriangleFan, TVertexSet(v, 4));
    EXPECT_TRUE(Lit(0, 0));
    EXPECT_TRUE(Lit(9, 9));
    EXPECT_FALSE(Lit(10, 10));
    // The viewport is back for the next draw.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport's bottom edge is the target's, so in GL's rows it starts at 64 - 64 = 0.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{32, 0, 32, 32}));
}

// ---- fills -------------------------------------------------------------------------------

TEST_F(GLRendererImpl, FillRectReplacesPixelsWithRightAndBottomInclusive)
{
    const TColor32 background(1, 2, 3, 4);
    GL().Clear(background);
    // With normal blending a fill of alpha 0 would change nothing, and an alpha test of 1 would
    // reject it. The fill has to go around both to replace the pixels.
    impl.SetBlendMode(kBlendNormal);
    impl.SetAlphaTest(1);
    impl.SetViewport(8, 8, 40, 40); // fills ignore the viewport: they cover target pixels
    // Right and bottom belong to the fill, so it covers 11 by 11 pixels, from (10, 5) to (20, 15).
    // This differs from the clip rectangle and the quads, which leave those edges out.
    impl.FillRect(10, 5, 20, 15, TColor(0.2f, 0.4f, 0.6f, 0.0f), nullptr);
    // 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153; the alpha of 0 is written as it is.
    const TColor32 filled(51, 102, 153, 0);
    const std::vector<TColor32> frame = GL().ReadAll();
    for (int y = 0; y < kImplSize; ++y)
        for (int x = 0; x < kImplSize; ++x) {
            const bool inside = x >= 10 && x <= 20 && y >= 5 && y <= 15;
            ASSERT_EQ(frame[size_t(y) * kImplSize + x].value, (inside ? filled : background).value) << x << "," << y;
        }
    // Blending, alpha test and the viewport are as before.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The bottom edge at 40 puts the start at 64 - 40 = 24 in GL's rows.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{8, 24, 32, 32}));
}

TEST_F(GLRendererImpl, FillRectStaysInsideTheClipRectangle)
{
    GL().Clear(TColor32(0, 0, 0, 255));
    // The clip's right edge is exclusive, so column 31 is the last one filled even though the fill
    // itself asks for more.
    impl.SetClipRectangle(TURect(0, 0, 32, 64));
    impl.FillRect(0, 0, kImplSize, kImplSize, TColor(1, 1, 1, 1), nullptr);
    EXPECT_TRUE(Lit(31, 63));
    EXPECT_FALSE(Lit(32, 0));
}

TEST_F(GLRendererImpl, OptionsAreIgnored)
{
    impl.SetOption("16bitmode", "1");
    // The value is dropped on setting, so reading the option back gives an empty string.
    EXPECT_EQ(impl.GetOption("16bitmode"), str());
}

} // namespace

namespace {

// ---- texture binding ---------------------------------------------------------------------

class GLRendererImplTexture : public GLRendererImpl {
protected:
    // A 4 x 4 texture of distinct opaque texels.
    static std::vector<TColor32> Texels()
    {
        // Red rises and green falls by 16 per texel, so each texel can be told from the others;
        // the largest step is 16 * 15 = 240, which still fits a byte. Texel 5, for example, is
        // (80, 175, 255).
        std::vector<TColor32> texels(16);
        for (int i = 0; i < 16; ++i)
            texels[i] = TColor32(uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(i % 2 ? 255 : 0), 255);
        return texels;
    }

    // A full-target quad with texture coordinates (0, 0) to (uvMax, uvMax).
    void TexturedQuad(float uvMax, TColor32 color)
    {
        TTransformedLitVert v[4];
        const TVec2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        for (int i = 0; i < 4; ++i) {
            v[i].mPosition = TVec3(corners[i], 0.1f);
            // With uvMax 1 each of the 4 texels spans 16 pixels a side. A uvMax of 2 runs past the
            // texture's edge, which brings the addressing mode into play.
            v[i].mUV = TVec2(corners[i].x / 64 * uvMax, corners[i].y / 64 * uvMax);
            v[i].mColor = color;
        }
        impl.DrawVertices(kDrawTriangleFan, TVertexSet(v, 4));
    }
};

TEST_F(GLRendererImplTexture, NearestFilteringSamplesTexelsAndVertexColourModulates)
{
    const std::vector<TColor32> texels = Texels();
    impl.SetTexture(GLTestTexture(4, 4, false, texels));
    impl.SetFilteringMode(kFilterNearest);
    TexturedQuad(1, TColor32(255, 255, 255, 255));
    // Steps of 5 are shorter than a texel's 16 pixels, so each texel is sampled several times.
    // Pixel (20, 20) falls in column 1 and row 1, which is texel 1 * 4 + 1 = 5.
    for (int y = 0; y < kImplSize; y += 5)
        for (int x = 0; x < kImplSize; x += 5)
            ASSERT_EQ(GLTestHex(GL().ReadPixel(x, y)), GLTestHex(texels[(y / 16) * 4 + x / 16])) << x << "," << y;

    TexturedQuad(1, TColor32(255, 0, 255, 255));
    const TColor32 texel = texels[5];
    // The texel is multiplied by the vertex colour, whose green of 0 removes the texel's green and
    // leaves red and blue.
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(20, 20), TColor32(texel.Red(), 0, texel.Blue(), 255), 1));
    // Drawing leaves texturing off for untextured work.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLRendererImplTexture, AddressingModesOfStageZero)
{
    const std::vector<TColor32> texels = Texels();
    impl.SetTexture(GLTestTexture(4, 4, false, texels));
    impl.SetFilteringMode(kFilterNearest);
    struct {
        ETextureMapMode mode;
        int texelColumn; // sampled at x = 44 with u running 0..2 across the target: u = 1.375
    } cases[] = {{kTexMapClamp, 3}, {kTexMapWrap, 1}, {kTexMapMirror, 2}};
    for (const auto& c : cases) {
        impl.SetTextureMapMode(c.mode, kTexMapClamp, 0);
        // Were this taken for stage 0, the clamp case would wrap and read column 1 instead of 3.
        impl.SetTextureMapMode(kTexMapWrap, kTexMapWrap, 8); // no such stage: ignored
        TexturedQuad(2, TColor32(255, 255, 255, 255));
        // Row 2 of the target is still in the texture's first row, so the column alone is the
        // index.
        EXPECT_EQ(GLTestHex(GL().ReadPixel(44, 2)), GLTestHex(texels[c.texelColumn])) << "mode " << c.mode;
    }
}

TEST_F(GLRendererImplTexture, LinearFilteringBlendsNeighbouringTexels)
{
    impl.SetTexture(GLTestTexture(2, 1, false, {TColor32(0, 0, 0, 255), TColor32(255, 255, 255, 255)}));
    impl.SetFilteringMode(kFilterLinear);
    TexturedQuad(1, TColor32(255, 255, 255, 255));
    // Column 32 lies halfway between the two texel centres, where the mix is close to 128. Nearest
    // filtering would give 0 or 255 here, so the wide bounds still tell the two apart.
    const int middle = GL().ReadPixel(32, 10).Red();
    EXPECT_GT(middle, 64);
    EXPECT_LT(middle, 192);
}

TEST_F(GLRendererImplTexture, SlowOrEmptyTexturesDrawUntextured)
{
    for (std::shared_ptr<TTexture> texture : {GLTestTexture(4, 4, true, Texels()), std::shared_ptr<TTexture>()}) {
        impl.SetTexture(texture);
        // The texture is recorded even when it cannot be drawn with; the draw then takes the
        // vertex colour as it is.
        EXPECT_EQ(impl.GetTexture(), texture);
        TexturedQuad(1, TColor32(0, 128, 255, 255));
        EXPECT_EQ(GL().ReadPixel(3, 3).value, TColor32(0, 128, 255, 255).value);
    }
}

TEST_F(GLRendererImplTexture, FillRectIntoATargetTextureFillsItsPixels)
{
    std::shared_ptr<TTexture> texture = GLTestTexture(4, 4, false, Texels());
    GL().Clear(TColor32(0, 0, 0, 255));
    // In a texture the right and bottom edges are left out, unlike in a fill of the screen: from
    // (1, 1) to (3, 2) it covers the texels (1, 1) and (2, 1).
    impl.FillRect(1, 1, 3, 2, TColor(1, 0, 0, 1), texture);
    EXPECT_EQ(GL().ReadPixel(1, 1).value, 0xFF000000u); // the screen is untouched
    impl.SetTexture(texture);
    impl.SetFilteringMode(kFilterNearest);
    TexturedQuad(1, TColor32(255, 255, 255, 255));
    // Each texel is 16 pixels wide on the target, and adding 8 reads it near its middle. The first
    // two reads are the filled texels; the next two, texels 7 and 9, lie just right of and below
    // the fill and keep their old colours.
    EXPECT_EQ(GL().ReadPixel(16 + 8, 16 + 8).value, TColor32(255, 0, 0, 255).value);
    EXPECT_EQ(GL().ReadPixel(32 + 8, 16 + 8).value, TColor32(255, 0, 0, 255).value);
    EXPECT_EQ(GL().ReadPixel(48 + 8, 16 + 8).value, Texels()[7].value);
    EXPECT_EQ(GL().ReadPixel(16 + 8, 32 + 8).value, Texels()[9].value);
}

} // namespace

namespace {

TEST(GLRendererImplFrame, NeedsAContextAndLeavesAnUnsetClipOpen)
{
    // Built before there is a context, which must work: the constructor registers the object as
    // the current instance, and GL is not needed until BeginDraw.
    TRendererImpl impl;
    EXPECT_EQ(TRendererImpl::msRendererImplInstance.load(), &impl);
    EXPECT_FALSE(impl.BeginDraw()); // no GL context yet

    // Opened after the back end was built. BeginDraw failed above and is called again below, so an
    // early failure must not spoil the object for later use.
    TGLTestContext gl(32, 32);
    ASSERT_EQ(gl.Error(), "");
    gl.Clear(TColor32(0, 0, 0, 255));
    ASSERT_TRUE(impl.BeginDraw());
    ASSERT_TRUE(impl.Begin2d());
    impl.SetViewport(0, 0, 32, 32);
    impl.SetOrthogonalProjection(0, 1);
    // No clip rectangle was set, and an unset one must not cut anything off. With inclusive edges,
    // 0 to 31 covers the full 32 pixels, so the far corner at (31, 31) is the pixel to check.
    impl.FillRect(0, 0, 31, 31, TColor(1, 1, 1, 1), nullptr);
    impl.EndDraw(true);
    EXPECT_EQ(gl.ReadPixel(31, 31).value, 0xFFFFFFFFu);
}

} // namespace
