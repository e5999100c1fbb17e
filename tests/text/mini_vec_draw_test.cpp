// The vector rasteriser drawing into slow textures: coverage against FreeType's own rendering,
// the span cache, sample counting, fill rules, strokes and clipping.
#include "render/renderer_fixture.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"
#include "support/system_fonts.h"
#include "text_test_support.h"

#include "mvec_convert.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

using namespace CV50;

namespace {

constexpr unsigned kSize = 64;

} // namespace

class MiniVecDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mDraw = TQnMiniVecDraw::GetInstance();
        ResetTransform();
        mDraw->SetColor(TQnMiniVecDraw::kMainColor, TColor(1, 1, 1, 1), 1.0f);
    }
    void TearDown() override
    {
        TQnMiniVecDraw::DestroyInstance();
        RendererTest::TearDown();
    }
    void ResetTransform()
    {
        mDraw->mScaleX = mDraw->mScaleY = 1;
        mDraw->mRotCos = 1, mDraw->mRotSin = 0;
        mDraw->mStrokeWidth = {0, 0};
        mDraw->mItalic = false;
    }
    static std::shared_ptr<TTexture> Blank(unsigned size = kSize)
    {
        return GLTestTexture(size, size, true, std::vector<TColor32>(size * size));
    }

    // Draws the outline at (x, y) into a fresh square texture and returns its pixels.
    std::vector<TColor32> Render(const uint8_t* outline, float x, float y, bool cache = true, unsigned size = kSize)
    {
        std::shared_ptr<TTexture> texture = Blank(size);
        EXPECT_TRUE(mDraw->Start(x, y, texture));
        mDraw->Draw(outline, 0, 0, cache);
        mDraw->Stop();
        return Pixels(*texture, size);
    }
    static std::vector<TColor32> Pixels(TTexture& texture, unsigned size = kSize)
    {
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        std::vector<TColor32> out;
        if (!texture.Lock(&pixels, &pitch, TTexture::kLockRead))
            return out;
        for (unsigned y = 0; y < size; ++y)
            out.insert(out.end(), pixels + y * pitch, pixels + y * pitch + size);
        texture.Unlock();
        return out;
    }
    static int Red(const std::vector<TColor32>& p, int x, int y) { return p[size_t(y) * kSize + size_t(x)].Red(); }

    TQnMiniVecDraw* mDraw = nullptr;
};

namespace {

using systemfonts::kDejaVuSans;
using systemfonts::kLiberationSans;

// FreeType's anti-aliased coverage (its non-zero fill) of a glyph with its origin at (ox, oy) in
// a square of the given size. At 40 pixels per em it is the same outline as a converted font
// drawn at scale 1 (160 font units per em).
std::vector<int> FreeTypeCoverage(const char* fontPath, uint32_t codePoint, int ox, int oy, unsigned pixelsPerEm = 40,
                                  unsigned size = kSize)
{
    std::vector<int> out(size * size, 0);
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0)
        return out;
    if (FT_New_Face(lib, fontPath, 0, &face) == 0) {
        FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelsPerEm * 64), 72, 72);
        if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = ox + face->glyph->bitmap_left + int(col), y = oy - face->glyph->bitmap_top + int(row);
                    if (x >= 0 && y >= 0 && x < int(size) && y < int(size))
                        out[size_t(y) * size + size_t(x)] = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
                }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return out;
}

// How our drawing of a glyph (white on black) differs from FreeType's at the same origin.
struct CoverageDifference {
    double inkRatio = 0;        // our ink over FreeType's
    double differenceRatio = 0; // the summed differences over FreeType's ink
    int strongMismatches = 0;   // pixels more than half off: holes, notches, missing parts
};

CoverageDifference CompareWithFreeType(const std::vector<TColor32>& ours, const char* fontPath, uint32_t codePoint,
                                       int ox, int oy, unsigned pixelsPerEm = 40, unsigned size = kSize)
{
    const std::vector<int> reference = FreeTypeCoverage(fontPath, codePoint, ox, oy, pixelsPerEm, size);
    long ourInk = 0, referenceInk = 0, difference = 0;
    CoverageDifference result;
    for (size_t i = 0; i < reference.size(); ++i) {
        const int v = ours[i].Red();
        ourInk += v;
        referenceInk += reference[i];
        difference += std::abs(v - reference[i]);
        result.strongMismatches += std::abs(v - reference[i]) > 128;
    }
    EXPECT_GT(referenceInk, 0) << fontPath << " U+" << std::hex << codePoint;
    result.inkRatio = double(ourInk) / double(std::max(referenceInk, 1L));
    result.differenceRatio = double(difference) / double(std::max(referenceInk, 1L));
    return result;
}

} // namespace

TEST_F(MiniVecDrawTest, GlyphCoverageMatchesFreeTypeRendering)
{
    TFontData fonts;
    const TMvecFont& font = *fonts.GetMvec(str("__DEFAULT"));
    for (uint32_t c : {uint32_t('a'), uint32_t('O'), uint32_t('&'), 0xE9u}) {
        const CoverageDifference d =
            CompareWithFreeType(Render(font.GetGlyphData(font.GetGlyphIndex(c)), 12, 48), kDejaVuSans, c, 12, 48);
        EXPECT_NEAR(d.inkRatio, 1.0, 0.12) << "U+" << c;
        EXPECT_LT(d.differenceRatio, 0.25) << "U+" << c;
        EXPECT_LE(d.strongMismatches, 3) << "U+" << c;
    }
}

TEST_F(MiniVecDrawTest, ConvertedGlyphsWithOverlappingContoursFillLikeFreeType)
{
    // Glyphs whose contours overlap (the ring of A over the letter, the cedilla across the
    // bowl of C and c), with plain ones beside them, at 120 pixels per em, where even a small
    // notch covers several pixels.
    constexpr unsigned kPixelsPerEm = 120, kCanvas = 192;
    const struct {
        const char* font;
        std::vector<uint32_t> codePoints;
    } faces[] = {
        {kLiberationSans, {0xC5, 0xC7, 0xE7, 'A', '8'}},
        {kDejaVuSans, {0xC7, 0xE7, 0x2167, 'o', '8'}},
    };
    for (const auto& face : faces) {
        std::vector<uint8_t> image;
        std::vector<uint32_t> skipped;
        std::string error;
        ASSERT_TRUE(mvec::ConvertFont(face.font, mvec::DefaultCodePoints(), image, skipped, error)) << error;
        const TMvecFont font(image);
        ASSERT_TRUE(font.IsValid()) << face.font;
        for (uint32_t c : face.codePoints) {
            ASSERT_TRUE(font.HasGlyph(c)) << face.font << " U+" << std::hex << c;
            mDraw->mScaleX = mDraw->mScaleY = float(kPixelsPerEm) / 40;
            const std::vector<TColor32> ours =
                Render(font.GetGlyphData(font.GetGlyphIndex(c)), 16, 150, true, kCanvas);
            const CoverageDifference d = CompareWithFreeType(ours, face.font, c, 16, 150, kPixelsPerEm, kCanvas);
            EXPECT_NEAR(d.inkRatio, 1.0, 0.05) << face.font << " U+" << std::hex << c;
            EXPECT_LE(d.strongMismatches, 3) << face.font << " U+" << std::hex << c;
        }
    }
}

TEST_F(MiniVecDrawTest, SpanCacheReplaysIdenticalSpansInTheCurrentColour)
{
    // Scales are quarter pixels per font unit: this box is 15 x 20 pixels.
    const std::vector<uint8_t> box = texttest::BoxOutline(0, -40, 30, 0);
    mDraw->mScaleX = mDraw->mScaleY = 2.0f;
    const std::vector<TColor32> first = Render(box.data(), 10.5f, 40.25f);
    const size_t entries = mDraw->GetCacheEntryCount(), spans = mDraw->GetSpanRecordCount();
    const std::vector<TColor32> replayed = Render(box.data(), 10.5f, 40.25f);
    EXPECT_EQ(mDraw->GetCacheEntryCount(), entries);
    EXPECT_EQ(mDraw->GetSpanRecordCount(), spans);
    ASSERT_EQ(first.size(), replayed.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i].value, replayed[i].value) << i;

    mDraw->SetColor(TQnMiniVecDraw::kMainColor, TColor(1, 0, 0, 1), 1.0f);
    const std::vector<TColor32> red = Render(box.data(), 10.5f, 40.25f);
    EXPECT_EQ(red[size_t(35) * kSize + 15].value, TColor32(255, 0, 0, 0).value);

    // Another quarter-pixel phase is another shape.
    Render(box.data(), 10.75f, 40.25f);
    EXPECT_EQ(mDraw->GetCacheEntryCount(), entries + 1);
}

TEST_F(MiniVecDrawTest, SamplesCountPerPixelAndFullCoverageTakesTheColourAlpha)
{
    mDraw->SetColor(TQnMiniVecDraw::kMainColor, TColor(1, 1, 1, 0.5f), 1.0f);
    const std::vector<uint8_t> box = texttest::BoxOutline(0, 0, 40, 40);
    const std::vector<TColor32> pixels = Render(box.data(), 4, 4);
    // Alpha 127: 16 samples give 16 x 16 x 127 / 256 = 127, white blended over transparent black.
    EXPECT_EQ(Red(pixels, 10, 10), 127);
    EXPECT_EQ(Red(pixels, 2, 10), 0);

    // A box one quarter pixel wide over three sample rows, 2 pixels below the pen.
    mDraw->SetColor(TQnMiniVecDraw::kMainColor, TColor(1, 1, 1, 1), 1.0f);
    std::shared_ptr<TTexture> texture = Blank();
    mDraw->Start(20, 20, texture);
    DrawBox(*mDraw, 0, 8, 1, 11, 0, 0);
    mDraw->Stop();
    const std::vector<TColor32> bar = Pixels(*texture);
    EXPECT_GT(Red(bar, 20, 22), 0);
    for (int y : {19, 20, 21, 23})
        for (int x = 18; x < 23; ++x)
            EXPECT_EQ(Red(bar, x, y), 0) << x << "," << y;
}

TEST_F(MiniVecDrawTest, OverlapsCancelOnFillLayersButNotOnStrokes)
{
    // Two squares of one colour overlapping in the middle: even-odd leaves a hole.
    std::vector<uint8_t> twoBoxes = texttest::BoxOutline(0, 0, 40, 40);
    const std::vector<uint8_t> second = texttest::BoxOutline(20, 20, 60, 60);
    twoBoxes.pop_back();
    twoBoxes.insert(twoBoxes.end(), second.begin() + 2, second.end());
    mDraw->mScaleX = mDraw->mScaleY = 2.0f; // 20 x 20 pixel squares overlapping by 10
    const std::vector<TColor32> filled = Render(twoBoxes.data(), 10, 10);
    EXPECT_EQ(Red(filled, 12, 12), 255);
    EXPECT_EQ(Red(filled, 25, 25), 0);
    EXPECT_EQ(Red(filled, 35, 35), 255);

    // A stroke around the same shapes with an invisible body: the hole's strokes overlap and
    // still draw, the bodies stay clear; the outline lies outside them.
    ResetTransform();
    mDraw->mScaleX = mDraw->mScaleY = 2.0f;
    mDraw->mStrokeWidth[0] = 2;
    mDraw->SetColor(TQnMiniVecDraw::kStroke0Color, TColor(0, 0, 1, 1), 1.0f);
    mDraw->SetColor(TQnMiniVecDraw::kMainColor, TColor(1, 1, 1, 1), 0.0f);
    const std::vector<TColor32> outlined = Render(twoBoxes.data(), 10, 10);
    auto blue = [&](int x, int y) { return int(outlined[size_t(y) * kSize + size_t(x)].Blue()); };
    EXPECT_EQ(blue(12, 12), 0);         // inside the first body
    EXPECT_GT(blue(8, 15), 200);        // within 2 px left of the body
    EXPECT_EQ(blue(5, 15), 0);          // beyond the outline
}

TEST_F(MiniVecDrawTest, ManyEdgesAndTheLastColumnAreDrawn)
{
    // 160 thin boxes: 640 edges, more than the initial list holds.
    std::vector<uint8_t> bars;
    for (int i = 0; i < 160; ++i) {
        std::vector<uint8_t> bar = texttest::BoxOutline(i % 20 * 12, i / 20 * 30, i % 20 * 12 + 6, i / 20 * 30 + 20);
        bar.pop_back();
        bars.insert(bars.end(), bar.begin() + (i ? 2 : 0), bar.end());
    }
    bars.push_back(8);
    // Bars 1.5 x 5 pixels, 3 pixels apart in rows 7.5 pixels apart.
    const std::vector<TColor32> pixels = Render(bars.data(), 0, 0);
    int covered = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 20; ++col)
            covered += Red(pixels, col * 3, int(row * 7.5) + 2) > 0;
    EXPECT_EQ(covered, 160);

    ResetTransform();
    const std::vector<uint8_t> wide = texttest::BoxOutline(0, 0, 100, 20);
    const std::vector<TColor32> edge = Render(wide.data(), 40, 10);
    EXPECT_EQ(Red(edge, kSize - 1, 12), 255);
    EXPECT_EQ(Red(edge, 39, 12), 0);
}

TEST_F(MiniVecDrawTest, DamagedStreamsAndTexturesThatCannotLockDrawNothing)
{
    const uint8_t damaged[] = {2, 1, 4, 0, 0, 0, 0, 5, 0, 40, 0, 40, 42};
    const std::vector<TColor32> pixels = Render(damaged, 10, 10);
    for (TColor32 p : pixels)
        ASSERT_EQ(p.value, 0u);
    std::shared_ptr<TTexture> null = std::make_shared<::TNullTexture>();
    const std::vector<uint8_t> box = texttest::BoxOutline(0, 0, 40, 40);
    EXPECT_TRUE(mDraw->Start(0, 0, null));
    mDraw->Draw(box.data(), 0, 0);
    mDraw->Stop();
}
