// Text sprites: the anchored box, bounds and hits from the background only, and text drawn
// along the parent's transform on a real frame.
#include "render/renderer_fixture.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"
#include "text/text_graphic.h"
#include "text/text_sprite.h"

using namespace CV50;

// Checks a text sprite's geometry directly and its drawing through the dark pixels of a rendered
// frame. The first two tests read offsets, rectangles and hits without drawing; the last draws
// through a TDrawSpec and measures the result with Ink. Only relations between ink boxes are
// compared there, so the glyph shapes themselves are not fixed.
class TextSpriteTest : public RendererTest {
protected:
    void TearDown() override
    {
        // The glyph drawer goes first, while the base fixture is still up.
        TQnMiniVecDraw::DestroyInstance();
        RendererTest::TearDown();
    }
    // Bounding box of the dark pixels of a frame drawn over white.
    TRect Ink(const std::vector<TColor32>& pixels)
    {
        // The box starts inverted, so the first dark pixel sets all four sides, and a frame
        // without ink returns right = -1. Right and bottom are exclusive.
        TRect box(kGLTestSize, kGLTestSize, -1, -1);
        for (int y = 0; y < kGLTestSize; ++y)
            for (int x = 0; x < kGLTestSize; ++x)
                if (pixels[size_t(y * kGLTestSize + x)].Red() < 128)
                    box = TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                std::max(box.bottom, y + 1));
        return box;
    }
    TFontData mFonts;
};

TEST_F(TextSpriteTest, FlagsAnchorTheBox)
{
    auto centred = TTextSprite::Create(200, 50, 1 | 4, str(), 12, TColor(0, 0, 0, 1), 0);
    EXPECT_FLOAT_EQ(centred->GetOffset().x, 100);
    EXPECT_FLOAT_EQ(centred->GetOffset().y, 25);
    auto plain = TTextSprite::Create(200, 50, 0, str(), 12, TColor(0, 0, 0, 1), 0);
    EXPECT_FLOAT_EQ(plain->GetOffset().x, 0);
    EXPECT_FLOAT_EQ(plain->GetOffset().y, 0);
    auto farEdges = TTextSprite::Create(200, 50, 2 | 8, str(), 12, TColor(0, 0, 0, 1), 0);
    EXPECT_FLOAT_EQ(farEdges->GetOffset().x, 200);
    EXPECT_FLOAT_EQ(farEdges->GetOffset().y, 50);
}

TEST_F(TextSpriteTest, BoundsAndHitsComeFromTheBackgroundOnly)
{
    auto sprite = TTextSprite::Create(60, 20, 0, str(), 12, TColor(0, 0, 0, 1), 0);
    sprite->SetText(str("Hit me"));
    const TDrawSpec at = SpecTopLeftAt(10, 10);
    // Text alone gives an inverted rectangle, which leaves another one unchanged when the two are
    // joined by minimum and maximum.
    EXPECT_EQ(sprite->GetRect(at, 0), TRect(10000000, 10000000, -10000000, -10000000));
    EXPECT_FALSE(sprite->HitTest(TPoint(12, 12), at, -1, 0));

    sprite->SetTexture(GLTestTexture(8, 6, true, std::vector<TColor32>(48, TColor32(0, 0, 0, 255))));
    // 8 by 6 around (10, 10): 10 - 4 = 6 to 14 across, 10 - 3 = 7 to 13 down.
    EXPECT_EQ(sprite->GetRect(at, 0), TRect(6, 7, 14, 13)); // centred on the position
    sprite->SetVisible(false);
    // Hiding the sprite does not stop hits. The left and top edges belong to the box, while x =
    // 14, its right edge, is already outside.
    EXPECT_TRUE(sprite->HitTest(TPoint(6, 7), at, 0, 0));
    EXPECT_FALSE(sprite->HitTest(TPoint(14, 7), at, 0, 0));
}

TEST_F(TextSpriteTest, TextFollowsThePositionScaleAndTurnOfItsSpec)
{
    auto sprite = TTextSprite::Create(60, 30, 0, str(), 12, TColor(0, 0, 0, 1), 0);
    sprite->SetText(str("WWWW"));
    auto ink = [&](const TDrawSpec& spec) {
        DrawFrame(TColor32(255, 255, 255, 255), [&] { sprite->Draw(spec, 0); });
        return Ink(GL().ReadAll());
    };
    const TRect flat = ink(SpecTopLeftAt(4, 4));
    ASSERT_GT(flat.right, flat.left);
    EXPECT_GE(flat.left, 4);
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);

    TDrawSpec turned = SpecTopLeftAt(40, 4);
    // A quarter turn: the text's x axis now points down and its y axis to the left. The line
    // therefore hangs to the left of x = 40, which the limit of 41 checks with one pixel to spare.
    turned.mMatrix.m[0][0] = 0, turned.mMatrix.m[0][1] = 1;
    turned.mMatrix.m[1][0] = -1, turned.mMatrix.m[1][1] = 0;
    const TRect quarter = ink(turned);
    ASSERT_GT(quarter.bottom, quarter.top);
    EXPECT_GT(quarter.bottom - quarter.top, quarter.right - quarter.left);
    EXPECT_LE(quarter.right, 41);

    TDrawSpec doubled = SpecTopLeftAt(2, 2);
    doubled.mMatrix.m[0][0] = doubled.mMatrix.m[1][1] = 2;
    const TRect big = ink(doubled);
    EXPECT_NEAR(float(big.bottom - big.top), 2.0f * float(flat.bottom - flat.top), 2.0f);

    sprite->SetVisible(false);
    // No ink leaves the box as Ink started it.
    EXPECT_EQ(ink(SpecTopLeftAt(4, 4)).right, -1);
}
