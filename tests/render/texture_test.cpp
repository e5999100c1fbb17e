// Textures without a graphics context: the corners and texture coordinates a draw
// specification gives, the file lookup behind texture names, and the null texture.
#include "render/draw_spec.h"
#include "render/surface_texture.h"
#include "render/texture.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace CV50;

namespace {

// A texture of a given size that does nothing else.
class TSizedTexture : public TNullTexture {
public:
    TSizedTexture(unsigned width, unsigned height) : mWidth(width), mHeight(height) {}
    // The inherited GetRenderVerts works from the size the texture reports, so overriding these
    // two getters is enough to test the geometry without any pixels.
    unsigned GetWidth() override { return mWidth; }
    unsigned GetHeight() override { return mHeight; }

private:
    unsigned mWidth, mHeight;
};

TDrawSpec TextureSpecAt(float x, float y, unsigned flags)
{
    return TDrawSpec(TVec2(x, y), 1, 1, flags);
}

TEST(TextureRenderVerts, SpecsGiveCornersAndCoordinates)
{
    // Corners run in the order of the image's own top left, top right, bottom right and bottom
    // left. The two uv entries are the top left and bottom right of the part drawn.
    struct Case {
        const char* what;
        unsigned width, height;
        TDrawSpec spec;
        TVec2 corners[4];
        TVec2 uv[2];
    };
    TDrawSpec source = TextureSpecAt(0, 0, kDrawSourceRect | kDrawOwnOrigin);
    // The rectangle is left, top, right, bottom: 20 wide and 40 high. On a 64 x 64 texture its
    // coordinates are 10/64 = 0.15625, 20/64 = 0.3125, 30/64 = 0.46875 and 60/64 = 0.9375.
    source.mSourceRect = TRect(10, 20, 30, 60);
    TDrawSpec rotated = source;
    // Rotating turns the 20 x 40 source into a 40 x 20 area on screen. The uv values stay the same
    // and the corners move round, the image's top left landing at (40, 0).
    rotated.mFlags |= kDrawRotated;
    // Mirroring swaps the corners and leaves uv alone. About the anchor, a width of 10 runs from
    // 100 back to 90; in place, it covers 100 to 110 with left and right exchanged.
    TDrawSpec mirrored = TextureSpecAt(100, 0, kDrawOwnOrigin | kDrawMirrorX);
    TDrawSpec inPlace = TextureSpecAt(100, 0, kDrawOwnOrigin | kDrawMirrorX | kDrawFlipInPlace);
    TDrawSpec flippedY = TextureSpecAt(0, 0, kDrawMirrorY | kDrawFlipInPlace);
    // Without kDrawOwnOrigin the position is the image's centre: 100 x 50 at (200, 100) starts at
    // (200 - 50, 100 - 25) = (150, 75).
    const Case cases[] = {
        {"centred", 100, 50, TextureSpecAt(200, 100, 0), {{150, 75}, {250, 75}, {250, 125}, {150, 125}}, {{0, 0}, {1, 1}}},
        {"source rectangle", 64, 64, source, {{0, 0}, {20, 0}, {20, 40}, {0, 40}}, {{0.15625f, 0.3125f}, {0.46875f, 0.9375f}}},
        {"rotated source", 64, 64, rotated, {{40, 0}, {40, 20}, {0, 20}, {0, 0}}, {{0.15625f, 0.3125f}, {0.46875f, 0.9375f}}},
        {"mirrored about the anchor", 10, 4, mirrored, {{100, 0}, {90, 0}, {90, 4}, {100, 4}}, {{0, 0}, {1, 1}}},
        {"mirrored in place", 10, 4, inPlace, {{110, 0}, {100, 0}, {100, 4}, {110, 4}}, {{0, 0}, {1, 1}}},
        {"flipped in place", 10, 4, flippedY, {{-5, 2}, {5, 2}, {5, -2}, {-5, -2}}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        TSizedTexture texture(c.width, c.height);
        TVec2 corners[4], uv[2];
        TDrawSpec spec = c.spec;
        texture.GetRenderVerts(spec, corners, uv);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(corners[i].x, c.corners[i].x) << c.what << " corner " << i;
            EXPECT_FLOAT_EQ(corners[i].y, c.corners[i].y) << c.what << " corner " << i;
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(uv[i].x, c.uv[i].x) << c.what << " uv " << i;
            EXPECT_FLOAT_EQ(uv[i].y, c.uv[i].y) << c.what << " uv " << i;
        }
    }
}

TEST(TextureRenderVerts, ScaleAndRotationApplyAboutThePosition)
{
    TSizedTexture texture(2, 2);
    TDrawSpec spec(TVec2(10, 10), 1, 2, kDrawOwnOrigin);
    // The corner (2, 0) scales to (4, 0), turns to (0, 4) or (0, -4), and then moves by the
    // position to (10, 14) or (10, 6). The absolute difference below accepts either direction of
    // turn.
    spec.mMatrix.Rotate(3.14159265f / 2);
    TVec2 corners[4];
    // The uv output may be null when just the corners are wanted.
    texture.GetRenderVerts(spec, corners, nullptr);
    // The image's (2, 0) corner, scaled to 4 and turned a quarter, lands straight below or above.
    EXPECT_NEAR(corners[1].x, 10, 1e-4);
    EXPECT_NEAR(std::abs(corners[1].y - 10), 4, 1e-4);
}

TEST(SurfaceTextureFind, NamesResolveToPictureFiles)
{
    rendertest::ScratchPictures pictures;
    const auto name = [&](const std::string& file) { return std::string(pictures.Name(file).get_utf8()); };
    const auto find = [&](const std::string& file) { return std::string(TSurfaceTexture::Find(pictures.Name(file)).get_utf8()); };
    // The files hold a single letter, so a match depends on the name and extension and not on a
    // readable picture.
    pictures.Bytes("back.jpg", "x");
    pictures.Bytes("odd.bmp", "x");
    pictures.Bytes("x.png.jp2", "x");

    // The extension found goes in front of the "?" options, which are carried over unchanged.
    EXPECT_EQ(find("back?mipmap"), name("back.jpg?mipmap"));
    EXPECT_EQ(find("back.jpg?slow"), name("back.jpg?slow"));
    // The file exists, but bmp is not among the extensions accepted, whether it is written out or
    // left for the search. No match gives an empty string.
    EXPECT_EQ(find("odd.bmp"), "");
    EXPECT_EQ(find("odd"), "");
    // A name that already has an extension can still match with another one appended: there is no
    // "x.png" here, just "x.png.jp2".
    EXPECT_EQ(find("x.png"), name("x.png.jp2"));
    pictures.Bytes("back.pvr", "x");
    // The same name gave the jpg above. With both files present the pvr wins, and the new file is
    // noticed at once, so the earlier answer was not kept.
    EXPECT_EQ(find("back?mipmap"), name("back.pvr?mipmap"));
}

TEST(NullTexture, IsInertAndShared)
{
    const std::shared_ptr<TTexture> invalid = GetInvalidTexture();
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid, GetInvalidTexture());
    EXPECT_TRUE(invalid->IsKindOf(TNullTexture::ClassId()));
    EXPECT_TRUE(invalid->IsKindOf(TTexture::ClassId()));
    EXPECT_TRUE(invalid->IsKindOf(TAsset::ClassId()));
    // FromTexture checks the class and gives null for a texture that is not a surface texture.
    EXPECT_FALSE(TSurfaceTexture::FromTexture(invalid));
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // Locking reports failure through its result, so callers have to check it before using the
    // pixel pointer.
    EXPECT_FALSE(invalid->Lock(&pixels, &pitch, TTexture::kLockRead));
    EXPECT_EQ(invalid->GetWidth(), 0u);
    EXPECT_TRUE(invalid->IsNoRotate());
    EXPECT_EQ(TTexture::GetMaxTextureSize(), 2048);
}

} // namespace
