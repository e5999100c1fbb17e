// The game's sprites on real frames: a synchronised sprite shows its master's frame; a text
// sprite's text is placed by its box alone and faded by its parent, and without a layout it
// draws as a plain sprite.
#include "framework/sprite_text.h"
#include "framework/synchro_animated_sprite.h"

#include "render/renderer_fixture.h"
#include "render/surface_texture.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"

using namespace CV50;

// Draws sprites over a white frame, reads the pixels back and judges them by where they are dark
// and how dark. Draw runs the caller's drawing and reduces the frame to a TInk, so a test can
// compare the ink of successive frames of the same sprites. The synchronised sprite is judged by
// its frame number instead, which it takes over as it is drawn.
class GameSpritesTest : public RendererTest {
protected:
    void TearDown() override
    {
        TQnMiniVecDraw::DestroyInstance();
        RendererTest::TearDown();
    }

    // The box of the dark pixels and the darkest red of a frame drawn over white.
    struct TInk {
        // Starts inside out, so the first dark pixel sets all four edges; a frame without one
        // keeps right below left.
        TRect box{kGLTestSize, kGLTestSize, -1, -1};
        int darkest = 255;
    };
    TInk Draw(const std::function<void()>& draw)
    {
        DrawFrame(TColor32(255, 255, 255, 255), draw);
        const std::vector<TColor32> pixels = GL().ReadAll();
        TInk ink;
        for (int y = 0; y < kGLTestSize; ++y)
            for (int x = 0; x < kGLTestSize; ++x) {
                const int red = pixels[size_t(y * kGLTestSize + x)].Red();
                ink.darkest = std::min(ink.darkest, red);
                // Fainter pixels stay out of the box but still count for darkest. Right and bottom
                // are exclusive: a last dark column of 17 gives 18.
                if (red < 200)
                    ink.box = TRect(std::min(ink.box.left, x), std::min(ink.box.top, y), std::max(ink.box.right, x + 1),
                                    std::max(ink.box.bottom, y + 1));
            }
        return ink;
    }

    std::shared_ptr<TSpriteText> Text(int left, int top, int right, int bottom)
    {
        auto sprite = TSpriteText::Create(0);
        sprite->mText = TTextGraphic::Create(str("WWW"), right - left, bottom - top, 5, str(), 14, TColor(0, 0, 0, 1));
        sprite->mLeft = left, sprite->mTop = top, sprite->mRight = right, sprite->mBottom = bottom;
        return sprite;
    }

    TFontData mFonts;
};

TEST_F(GameSpritesTest, ASynchronisedSpriteShowsItsMastersFrameWhenDrawn)
{
    auto master = TAnimatedSprite::Create(0);
    auto synchro = TSynchroAnimatedSprite::Create(0);
    master->SetCurrentFrame(5);
    synchro->SetCurrentFrame(2);
    // Without a master it keeps its own frame.
    DrawFrame(TColor32(0, 0, 0, 255), [&] { synchro->Draw(TDrawSpec(), -1); });
    EXPECT_EQ(synchro->GetCurrentFrame(), 2);
    synchro->mMaster = master;
    DrawFrame(TColor32(0, 0, 0, 255), [&] { synchro->Draw(TDrawSpec(), -1); });
    EXPECT_EQ(synchro->GetCurrentFrame(), 5);
    EXPECT_TRUE(synchro->IsKindOf(TAnimatedSprite::ClassId()));
    EXPECT_STREQ(synchro->GetTypeName(), "TSynchroAnimatedSprite");
}

TEST_F(GameSpritesTest, ATextSpriteMovesOnlyWithItsBoxAndFadesWithItsParent)
{
    auto parent = TSprite::Create(0, nullptr);
    auto text = Text(4, 4, 40, 30);
    parent->AddChild(text);
    const TInk first = Draw([&] { parent->Draw(TDrawSpec(), -1); });
    ASSERT_GT(first.box.right, first.box.left);
    EXPECT_LT(first.darkest, 60);

    // A new matrix moves nothing; a new box does.
    text->GetDrawSpec().mMatrix.m[2][0] = 20;
    text->GetDrawSpec().mMatrix.m[2][1] = 20;
    EXPECT_EQ(Draw([&] { parent->Draw(TDrawSpec(), -1); }).box, first.box);
    // All four edges shift alike, so the box keeps the 36 by 26 size its text was laid out for.
    text->mLeft += 20, text->mRight += 20, text->mTop += 20, text->mBottom += 20;
    const TInk moved = Draw([&] { parent->Draw(TDrawSpec(), -1); });
    EXPECT_EQ(moved.box.left, first.box.left + 20);
    EXPECT_EQ(moved.box.top, first.box.top + 20);

    // The parent's alpha fades the text.
    parent->GetDrawSpec().mAlpha = 0.5f;
    const TInk faded = Draw([&] { parent->Draw(TDrawSpec(), -1); });
    // Black at half alpha over white gives a red of about 128, while the bound is at most 119, as
    // the first darkest is below 60.
    EXPECT_GT(faded.darkest, first.darkest + 60);
    parent->GetDrawSpec().mAlpha = 0.0f;
    EXPECT_EQ(Draw([&] { parent->Draw(TDrawSpec(), -1); }).darkest, 255);
}

TEST_F(GameSpritesTest, ATextSpriteWithoutALayoutDrawsJustTheSprite)
{
    auto square = TSurfaceTexture::Create(8, 8, true, TTexture::kTypePlain, true, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // A failed lock ends the test here, before the null pointer is written through.
    ASSERT_TRUE(square->Lock(&pixels, &pitch, TTexture::kLockWrite));
    for (unsigned y = 0; y < 8; ++y)
        std::fill_n(pixels + y * pitch, 8, TColor32(0, 0, 0, 255));
    square->Unlock();
    auto sprite = TSpriteText::Create(0);
    sprite->SetTexture(square);
    sprite->GetDrawSpec() = TDrawSpec(TVec2(14, 14), 1, 1, 0);
    // Red tinting black texels stays black and leaves ink; a square in the plain colour would have
    // a red of 255 and leave none.
    sprite->SetColor(TColor(1, 0, 0, 1));
    const TInk ink = Draw([&] { sprite->Draw(TDrawSpec(), -1); });
    // The 8 pixel square is centred on 14, so it spans 14 - 4 = 10 to 14 + 4 = 18.
    EXPECT_EQ(ink.box, TRect(10, 10, 18, 18));
}
