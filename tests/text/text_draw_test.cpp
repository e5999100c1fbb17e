// Drawing laid-out text: a marked-up paragraph on a real frame against its golden image, and
// scrolling, clipping, outlines, link highlighting and the bounds against the ink drawn into
// slow textures.
#include "fs/png_codec.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "support/gl_test_context.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"
#include "text/text_graphic.h"
#include "text_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace CV50;

namespace {

constexpr int kFrameW = 192, kFrameH = 96;

} // namespace

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mGL = std::make_unique<TGLTestContext>(kFrameW, kFrameH);
        ASSERT_EQ(mGL->Error(), "");
        mRenderer = TRenderer::GetInstance();
        mRenderer->SetOption(str("initcache"), str("1"));
        mRenderer->SetOption(str("width"), str(std::to_string(kFrameW).c_str()));
        mRenderer->SetOption(str("height"), str(std::to_string(kFrameH).c_str()));
        mRenderer->SetViewport(TRect(0, 0, kFrameW, kFrameH));
        mRenderer->PushClippingRectangle(TURect(0, 0, kFrameW, kFrameH));
    }
    void TearDown() override
    {
        TQnMiniVecDraw::DestroyInstance();
        TRenderer::ShutDown();
        mGL.reset();
    }

    std::vector<TColor32> Frame(const std::function<void()>& draw)
    {
        mGL->Clear(TColor32(255, 255, 255, 255));
        EXPECT_TRUE(mRenderer->BeginDraw());
        EXPECT_TRUE(mRenderer->Begin2d());
        draw();
        mRenderer->End2d();
        mRenderer->EndDraw(true);
        return mGL->ReadAll();
    }

    // Draws into a white slow texture of the given size and returns its pixels.
    static std::vector<TColor32> IntoTexture(TTextGraphic& g, int w, int h, float scale = 1, unsigned clip = 1000)
    {
        std::shared_ptr<TTexture> texture =
            GLTestTexture(unsigned(w), unsigned(h), true, std::vector<TColor32>(size_t(w * h), TColor32(255, 255, 255, 255)));
        g.Draw(TVec2(0, 0), clip, scale, 1.0f, texture);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        std::vector<TColor32> out;
        EXPECT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockRead));
        for (int y = 0; y < h; ++y)
            out.insert(out.end(), pixels + size_t(y) * pitch, pixels + size_t(y) * pitch + size_t(w));
        texture->Unlock();
        return out;
    }

    // Rows that hold ink (any channel darker than white).
    static std::vector<int> InkRows(const std::vector<TColor32>& p, int w)
    {
        std::vector<int> rows;
        for (int y = 0; y < int(p.size()) / w; ++y)
            for (int x = 0; x < w; ++x)
                if (p[size_t(y * w + x)].Red() < 200 || p[size_t(y * w + x)].Green() < 200 || p[size_t(y * w + x)].Blue() < 200) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    texttest::BuiltFonts mResources;
    TFontData mFonts;
    std::unique_ptr<TGLTestContext> mGL;
    TRenderer* mRenderer = nullptr;
};

TEST_F(TextDrawTest, MarkedUpParagraphMatchesItsGoldenFrame)
{
    auto g = TTextGraphic::Create(
        str("<center><b>Fryhaven</b></center><font color='C02020'>Fish</font> and <i>chips</i>, "
            "<u>hot</u><br>Two<tab pos='60'><outline color='2040FF' size='1'>crisp</outline> "
            "<a id='order' color='00A000'>Order</a> extra\xC2\xAD" "ordinary"),
        kFrameW - 8, kFrameH, 0, str("fonts/vagrounded.mvec"), 16, TColor(0.1f, 0.1f, 0.1f, 1));
    g->Rollover(std::nullopt);
    const std::vector<TColor32> pixels = Frame([&] { g->Draw(TVec2(4, 2), kFrameH, 1.0f, 1.0f, nullptr); });

    const std::string golden = std::string(FRYHAVEN_FIXTURES) + "/text/paragraph.png";
    if (std::getenv("FRYHAVEN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(EzPngSaveImage(str(("::" + golden).c_str()), 1, kFrameW, kFrameH, kFrameW * 4,
                                   reinterpret_cast<const unsigned char*>(pixels.data())));
    }
    unsigned char* expected = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(EzPngLoadImage(str(("::" + golden).c_str()), &expected, &w, &h, nullptr, nullptr));
    ASSERT_EQ(w, kFrameW);
    ASSERT_EQ(h, kFrameH);
    const auto* reference = reinterpret_cast<const TColor32*>(expected);
    int off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += !GLTestNear(pixels[i], reference[i], 24);
    EzPngFreeImage(expected);
    // Mesa's rounding may move a few edge pixels; the text itself must match.
    EXPECT_LE(off, 20) << off << " pixels differ";
    EXPECT_GT(InkRows(pixels, kFrameW).size(), 30u);
}

TEST_F(TextDrawTest, RepeatedTextDrawsFromTheGlyphAtlasWithTheSamePixels)
{
    // Bold, outlined, italic, coloured and underlined runs: shapes of one to three planes.
    auto g = TTextGraphic::Create(
        str("<b>Fryhaven</b> <font color='C02020'>Fish</font> and <i>chips</i>, <u>hot</u> "
            "<outline color='2040FF' size='1'>crisp</outline> <b><outline color='20A020' size='2'>bold</outline></b>"),
        kFrameW - 8, kFrameH, 0, str("fonts/vagrounded.mvec"), 16, TColor(0.1f, 0.1f, 0.1f, 0.8f));
    auto draw = [&] { g->Draw(TVec2(4.25f, 2), kFrameH, 1.0f, 1.0f, nullptr); };
    // The first frame rasterises and draws spans; the two replays that follow in the same
    // colours ask for the pictures, which the fourth frame draws.
    const std::vector<TColor32> spans = Frame(draw);
    Frame(draw);
    Frame(draw);
    const size_t pictures = TQnMiniVecDraw::GetInstance()->GetPictureCount();
    EXPECT_GT(pictures, 40u);
    const std::vector<TColor32> fromAtlas = Frame(draw);
    ASSERT_EQ(spans.size(), fromAtlas.size());
    int differing = 0;
    for (size_t i = 0; i < spans.size(); ++i)
        differing += spans[i].value != fromAtlas[i].value;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(InkRows(fromAtlas, kFrameW).size(), 20u);

    // A colour drawn once (a frame of a fade) stays spans and adds no picture.
    g->SetColor(TColor(0.2f, 0.3f, 0.9f, 1));
    Frame(draw);
    EXPECT_EQ(TQnMiniVecDraw::GetInstance()->GetPictureCount(), pictures);
}

TEST_F(TextDrawTest, PicturesOverflowingTheAtlasStillDrawTheSamePixels)
{
    // 150 glyphs at 240 pixels per em, drawn over each other: more pictures than one atlas
    // texture holds, so it fills and starts anew while quads of the full one still wait.
    const TMvecFont& font = *mFonts.GetMvec(str("fonts/vagrounded.mvec"));
    ASSERT_GE(font.GetGlyphCount(), 150);
    TQnMiniVecDraw& draw = *TQnMiniVecDraw::GetInstance();
    auto glyphs = [&] {
        draw.mScaleX = draw.mScaleY = 6;
        draw.mRotCos = 1, draw.mRotSin = 0;
        draw.mStrokeWidth = {0, 0};
        draw.mItalic = false;
        draw.Start(10, 90, nullptr);
        draw.SetColor(TQnMiniVecDraw::kMainColor, TColor(0.2f, 0.1f, 0.4f, 0.7f), 1.0f);
        for (int i = 0; i < 150; ++i)
            draw.Draw(font.GetGlyphData(i), i % 7 * 16, 0);
        draw.Stop();
    };
    const std::vector<TColor32> spans = Frame(glyphs);
    for (int frame = 1; frame < 6; ++frame) {
        const std::vector<TColor32> again = Frame(glyphs);
        int differing = 0;
        for (size_t i = 0; i < spans.size(); ++i)
            differing += spans[i].value != again[i].value;
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    EXPECT_GT(draw.GetPictureCount(), 0u);
    EXPECT_GT(InkRows(spans, kFrameW).size(), 40u);
}

TEST_F(TextDrawTest, ScrollStartsAtTheLineAndShiftsByItsFraction)
{
    auto g = TTextGraphic::Create(str("A<br>B<br>C<br>D"), 60, 80, 0, str(), 20, TColor(0, 0, 0, 1));
    const std::vector<int> whole = InkRows(IntoTexture(*g, 60, 80), 60);
    g->SetScroll(2.5f);
    const std::vector<int> scrolled = InkRows(IntoTexture(*g, 60, 80), 60);
    ASSERT_FALSE(whole.empty());
    ASSERT_FALSE(scrolled.empty());
    // Two lines of 20 px and half a font size: the last line moves 50 px up.
    EXPECT_NEAR(scrolled.back(), whole.back() - 50, 1);
}

TEST_F(TextDrawTest, LinesOutsideTheClipAreSkipped)
{
    auto g = TTextGraphic::Create(str("A<br>B<br>C"), 60, 80, 0, str(), 20, TColor(0, 0, 0, 1));
    const std::vector<int> all = InkRows(IntoTexture(*g, 60, 80, 1, 1000), 60);
    const std::vector<int> clipped = InkRows(IntoTexture(*g, 60, 80, 1, 45), 60);
    ASSERT_FALSE(all.empty());
    EXPECT_GT(all.back(), 40);
    ASSERT_FALSE(clipped.empty());
    EXPECT_LT(clipped.back(), 40);
}

TEST_F(TextDrawTest, OutlineSurroundsTheBodyAndLinksTakeTheirHighlight)
{
    auto g = TTextGraphic::Create(str("<outline color='0000FF' size='2'>I</outline> <a id='x' color='FF0000'>I</a>"),
                                  80, 40, 0, str(), 30, TColor(0, 0, 0, 1));
    std::vector<TColor32> p = IntoTexture(*g, 80, 40);
    const TTextLine& line = *g->GetLines()[0];
    const int row = 20;
    // Along a row through the first "I": blue outline, then the black stem, then blue again.
    std::string pattern;
    for (int x = 0; x < line.runs[0].endX + 6; ++x) {
        const TColor32 c = p[size_t(row * 80 + x)];
        const char k = c.Blue() > 200 && c.Red() < 80 ? 'o' : c.Red() < 60 && c.Blue() < 60 ? 'b' : '.';
        if (k != '.' && (pattern.empty() || pattern.back() != k))
            pattern += k; // anti-aliased edges between the colours are left out
    }
    EXPECT_NE(pattern.find("obo"), std::string::npos) << pattern;

    auto redAt = [&](const std::vector<TColor32>& pixels) {
        int red = 0;
        for (TColor32 c : pixels)
            red += c.Red() > 200 && c.Green() < 60;
        return red;
    };
    EXPECT_EQ(redAt(p), 0);
    const int linkX = int(line.anchorX + line.shiftX) + line.runs.back().startX + 3;
    ASSERT_TRUE(g->Rollover(TPoint(linkX, 10)));
    EXPECT_GT(redAt(IntoTexture(*g, 80, 40)), 10);
}

TEST_F(TextDrawTest, StatisticsOverlayDrawsItsText)
{
    mRenderer->ToggleHUD();
    const std::vector<TColor32> pixels = Frame([] {});
    mRenderer->ToggleHUD();
    int red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < kFrameW; ++x)
            red += pixels[size_t(y * kFrameW + x)].Red() > 200 && pixels[size_t(y * kFrameW + x)].Green() < 80;
    EXPECT_GT(red, 50);
}

// The bounds are where the text is drawn: its ink lies inside them and reaches to within a
// pixel or two of each side (the glyphs' own side bearings), on every line, aligned or not, at
// any scale.
TEST_F(TextDrawTest, BoundsHoldTheDrawnInkToTheirEdges)
{
    struct Case {
        const char* text;
        unsigned flags;
        float scale;
    };
    const Case cases[] = {
        {"Click the eye crate to put the eyes on the meatballs.", 0, 1},
        {"The bubble shows what they want: meatballs with eyes.", 0, 1},
        {"They are reading the menu. A guest who holds up money wants to pay.", 0, 1},
        {"jolly fish of", 0, 1},
        {"Tiff", TTextGraphic::kCenter, 1},
        {"lift", TTextGraphic::kRight, 1},
        {"Wavy jelly<br>Tall Tiff", 0, 2},
    };
    constexpr int kW = 300, kH = 160, kBox = 247;
    for (const Case& c : cases) {
        auto g = TTextGraphic::Create(str(c.text), kBox, kH, c.flags, str("fonts/vagrounded.mvec"), 20,
                                      TColor(0, 0, 0, 1));
        const std::vector<TColor32> p = IntoTexture(*g, kW, kH, c.scale);
        int inkLeft = kW, inkRight = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (p[size_t(y * kW + x)].Red() < 224) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x + 1);
                }
        TRect bounds;
        g->GetTextBounds(bounds, c.scale);
        SCOPED_TRACE(std::string(c.text) + ": ink " + std::to_string(inkLeft) + " to " + std::to_string(inkRight) +
                     ", bounds " + std::to_string(bounds.left) + " to " + std::to_string(bounds.right));
        ASSERT_LT(inkLeft, inkRight);
        EXPECT_LE(bounds.left, inkLeft);
        EXPECT_GE(bounds.right, inkRight);
        EXPECT_LE(inkLeft - bounds.left, int(2 * c.scale));
        EXPECT_LE(bounds.right - inkRight, int(2 * c.scale));
    }
}
