// Vector fonts: record lookup, line metrics, damaged images and the font table's fallbacks.
#include "text/font_data.h"
#include "text/mvec_font.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace CV50;
using texttest::BuildMvec;
using texttest::GlyphSpec;

namespace {

// Ascent 100 (from "W"), descent 25 (from "g"; the deeper "_" does not count).
std::vector<uint8_t> MetricsFont()
{
    // Each entry gives the code point, the glyph's box with y growing downwards, its advance and
    // its outline. Code points must ascend, since an image out of order is rejected as damaged.
    // The outlines left empty still count for the metrics: "g" draws nothing, yet its lower edge
    // of 25 sets the descent, so the metrics come from the stored boxes.
    return BuildMvec({
        {'A', 0, 50, -100, 0, 60, texttest::BoxOutline(0, -100, 50, 0)},
        {'W', 0, 80, -100, 0, 90, {}},
        {'_', 0, 50, -100, 40, 60, {}},
        {'g', 0, 50, -60, 25, 60, {}},
        {0xC5, 0, 50, -200, 0, 60, {}}, // reaches above the line's room
    });
}

std::string CaptureDebug(const std::function<void()>& call)
{
    // GoogleTest allows one stderr capture at a time, so the call passed in must not start
    // another.
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(MvecFont, LooksUpEveryStoredCodePointAndNothingElse)
{
    TMvecFont font(MetricsFont());
    ASSERT_TRUE(font.IsValid());
    // Listed in the order of the records, so a glyph's index is its position here.
    const uint32_t stored[] = {'A', 'W', '_', 'g', 0xC5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(font.GetGlyphIndex(stored[i]), i);
    // Misses on every side of the stored values: below the first, in the gap between "A" and "W",
    // just past the last, and the highest Unicode code point.
    for (uint32_t missing : {0u, 0x40u, uint32_t('B'), 0xC6u, 0x10FFFFu})
        EXPECT_EQ(font.GetGlyphIndex(missing), -1) << missing;
    // The -1 of a failed lookup may be passed straight on and gives null data. An index past the
    // end gives a zero advance and a neutral scale of 1.
    EXPECT_EQ(font.GetGlyphData(-1), nullptr);
    EXPECT_EQ(font.GetGlyphData(5), nullptr);
    EXPECT_EQ(font.GetGlyphAdvance(7), 0.0f);
    EXPECT_EQ(font.GetGlyphScaleY(7), 1.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphAdvance(1), 90.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphMaxX(1), 80.0f);
}

TEST(MvecFont, LineMetricsAndVerticalSqueeze)
{
    TMvecFont font(MetricsFont());
    EXPECT_FLOAT_EQ(font.GetAscent(), 100.0f);
    EXPECT_FLOAT_EQ(font.GetDescent(), 25.0f);
    // Ascent and descent make 125, which is 0.8 of a line of 156.25. The remaining 31.25 is split
    // three quarters above (23.4375) and one quarter below (7.8125).
    EXPECT_FLOAT_EQ(font.GetLeading(true), 23.4375f);
    EXPECT_FLOAT_EQ(font.GetLeading(false), 7.8125f);
    EXPECT_FLOAT_EQ(TMvecFont::GetLinePercent(), 0.8f);
    // The room above the baseline is 100 + 23.4375 = 123.4375. This glyph reaches 200, so it is
    // squeezed to fit, while "A" at 100 keeps its scale.
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex(0xC5)), 123.4375f / 200.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('A')), 1.0f);
    // The underscore reaches 40 below, past the descent room of 32.8125.
    EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('_')), 32.8125f / 40.0f);
}

TEST(MvecFont, DamagedImagesHaveNoGlyphs)
{
    const std::vector<uint8_t> good = MetricsFont();
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[3] = '3';
    std::vector<uint8_t> countPastEnd = good;
    // The count now claims 200 records where the image holds five.
    countPastEnd[4] = 200;
    std::vector<uint8_t> offsetOutside = good;
    offsetOutside[12 + 14 + 3] = 0x7f;
    // The cut takes at least the last glyph's end command, which is the final byte of the image.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> badCommand = good;
    badCommand.back() = 42; // the last glyph's stream is its end command alone
    std::vector<uint8_t> unsorted = BuildMvec({{'B', 0, 1, -1, 0, 1, {}}, {'A', 0, 1, -1, 0, 1, {}}});
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"wrong magic", wrongMagic},   {"count past the file", countPastEnd}, {"offset outside", offsetOutside},
        {"truncated", truncated},      {"bad command", badCommand},           {"unsorted", unsorted},
        {"empty", {}},
    };
    // A damaged image is refused as a whole: even "A", whose own record is intact in several of
    // these cases, is no longer found.
    for (const auto& [name, bytes] : cases) {
        TMvecFont font(bytes);
        EXPECT_FALSE(font.IsValid()) << name;
        EXPECT_EQ(font.GetGlyphIndex('A'), -1) << name;
        EXPECT_EQ(font.GetGlyphCount(), 0) << name;
    }
}

TEST(MvecFont, OutlineLengthStopsAtTheEndCommandWithinTheBuffer)
{
    const std::vector<uint8_t> box = texttest::BoxOutline(0, 0, 1, 1);
    EXPECT_EQ(MvecOutlineLength(box.data(), box.size()), box.size());
    // Without its end command an outline has no length, and 0 reports that.
    EXPECT_EQ(MvecOutlineLength(box.data(), box.size() - 1), 0u);
    const uint8_t curveCut[] = {6, 0, 0, 0, 0, 0, 0, 0, 8}; // curve operands swallow the end
    EXPECT_EQ(MvecOutlineLength(curveCut, sizeof(curveCut)), 0u);
    const uint8_t colour[] = {7, 1, 2, 3, 1, 3, 0, 8};
    EXPECT_EQ(MvecOutlineLength(colour, sizeof(colour)), sizeof(colour));
}

TEST(FontData, LoadsOncePerNameAndFallsBackToTheDefaultFile)
{
    texttest::BuiltFonts fonts;
    TFontData table;
    const TMvecFont* rounded = table.GetMvec(str("fonts/vagrounded.mvec"));
    EXPECT_EQ(table.GetMvec(str("fonts/vagrounded.mvec")), rounded);
    EXPECT_GT(rounded->GetGlyphCount(), 180);
    const TMvecFont* missing = table.GetMvec(str("fonts/missing.mvec"));
    // A missing file gets a font object of its own under the requested name, and the next request
    // for that name returns the same object.
    EXPECT_NE(missing, rounded);
    EXPECT_EQ(table.GetMvec(str("fonts/missing.mvec")), missing);
    // Read from "fonts/default.mvec": the same face as the built-in font.
    EXPECT_EQ(missing->GetGlyphCount(), table.GetMvec(str("__DEFAULT"))->GetGlyphCount());
    EXPECT_EQ(&TFontData::Get(), &table);
}

TEST(FontData, DamagedFileLogsOneErrorAndUsesTheFallback)
{
    char pattern[] = "/tmp/fryhaven_font_XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern must be a writable array; afterwards it
    // holds the folder's real name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/bad.mvec";
    std::vector<uint8_t> bytes = MetricsFont();
    bytes[4] = 250;
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before the table reads them.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));

    TFontData table;
    const TMvecFont* font = nullptr;
    const std::string log = CaptureDebug([&] { font = table.GetMvec(str(("::" + path).c_str())); });
    EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
    // The first and the last match are at the same position, so the error was logged exactly once.
    EXPECT_EQ(log.find("ERROR: "), log.rfind("ERROR: ")) << log;
    ASSERT_NE(font, nullptr);
    // A damaged font answers -1 for each lookup, so finding "W" shows that another font took its
    // place.
    EXPECT_GE(font->GetGlyphIndex('W'), 0);
    std::filesystem::remove_all(pattern);
}

TEST(FontData, BuiltInFontCoversLatin1AndTypographicPunctuation)
{
    TFontData table;
    const TMvecFont& font = *table.GetMvec(str("__DEFAULT"));
    ASSERT_TRUE(font.IsValid());
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        EXPECT_GE(font.GetGlyphIndex(c), 0) << c;
    // The range resumes at 0xA1, passing over the control codes from 0x7F and the no-break space
    // at 0xA0.
    for (uint32_t c = 0xA1; c <= 0xFF; ++c)
        EXPECT_GE(font.GetGlyphIndex(c), 0) << c;
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu, 0x2122u, 0xADu})
        EXPECT_GE(font.GetGlyphIndex(c), 0) << c;
    EXPECT_GT(font.GetAscent(), 100.0f);
    EXPECT_GT(font.GetDescent(), 20.0f);
}
