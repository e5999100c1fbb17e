// The font converter: outlines survive the trip through the ".mvec" image.
#include "mvec_convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Converts installed fonts to an in-memory image and checks it from two sides. One test decodes
// glyphs back and compares them point by point with the outlines read straight from the font; the
// other reads bytes of the image directly. Both need the font files at these paths, since a failed
// conversion ends the test at once.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kQuicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const char* const kLiberationSansFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

} // namespace

// Glyphs whose contours do not overlap keep their outline, curves and all.
TEST(MvecConvert, OutlinesSurviveTheRoundTripWithinOneUnitIn128)
{
    for (const char* path : {kDejaVu, kQuicksand, kLiberationSansFont}) {
        std::vector<uint8_t> image;
        std::vector<uint32_t> skipped;
        std::string error;
        ASSERT_TRUE(mvec::ConvertFont(path, mvec::DefaultCodePoints(), image, skipped, error)) << error;
        for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('&'), uint32_t('o'), uint32_t('8'), 0xE9u, 0x20ACu, 0x2019u}) {
            std::vector<mvec::OutlinePoint> source, decoded;
            ASSERT_TRUE(mvec::SourceOutline(path, cp, source, error)) << path << " " << cp << error;
            ASSERT_TRUE(mvec::DecodeOutline(image, cp, decoded)) << path << " " << cp;
            // The loop below indexes both lists by the source's size, so a mismatch has to end the
            // test here.
            ASSERT_EQ(source.size(), decoded.size()) << path << " " << cp;
            for (size_t i = 0; i < source.size(); ++i) {
                EXPECT_EQ(source[i].command, decoded[i].command);
                // Coordinates rounded to the nearest 1/128 are off by at most half a step, 1/256;
                // the 1e-9 absorbs floating-point noise. The first element spells out std::pair so
                // that the braced ones after it take its type.
                for (auto [a, b] : {std::pair{source[i].x, decoded[i].x}, {source[i].y, decoded[i].y},
                                    {source[i].cx, decoded[i].cx}, {source[i].cy, decoded[i].cy}})
                    EXPECT_LE(std::fabs(a - b), 1.0 / 256 + 1e-9) << path << " U+" << cp << " point " << i;
            }
        }
    }
}

TEST(MvecConvert, WritesSortedRecordsForTheFaceAndRefusesOtherFiles)
{
    std::vector<uint8_t> image;
    std::vector<uint32_t> skipped;
    std::string error;
    ASSERT_TRUE(mvec::ConvertFont(kDejaVu, {'b', 'a', ' ', 'a', 0x4E00}, image, skipped, error)) << error;
    ASSERT_EQ(image[4], 3); // CJK is not in the face; duplicates go
    // Records start at byte 12 and lie 18 bytes apart, so the third begins at 48. The input order
    // was b, a, space; the output is by code point: 0x20, 0x61, 0x62.
    EXPECT_EQ(image[12], ' ');
    EXPECT_EQ(image[12 + 18], 'a');
    EXPECT_EQ(image[12 + 36], 'b');
    EXPECT_FALSE(mvec::ConvertFont("/etc/hostname", {'a'}, image, skipped, error));
    EXPECT_FALSE(error.empty());
}
