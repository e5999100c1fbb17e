// Colours: float to packed (truncating, clamped), packed to float, packing order, HSL.
#include <gtest/gtest.h>

#include <limits>

#include "core/color.h"

using namespace CV50;

namespace {

// Each channel is scaled by 255 and cut, not rounded: 0.5 gives 127.5, kept as 127 (0x7F), and
// 0.999 gives 254.7, kept as 254 (0xFE). Negative values and NaN become 0.
TEST(Color32, FromColorTruncatesAndClamps)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        TColor in;
        uint32_t out;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 0xFF7F7F7F},
        {{-0.2f, 0, 0, 0}, 0},
        {{0.999f, 1, 0, 0.5f}, 0x7FFEFF00},
        {{1.5f, 0, 2, 0}, 0x00FF00FF}, // above 1 saturates instead of spilling over
        {{nan, 0.2f, 0, 1}, 0xFF003300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TColor32(c.in).value, c.out) << std::hex << c.out;
}

TEST(Color32, PacksBytesAlphaRedGreenBlue)
{
    // The arguments run red, green, blue, alpha, while alpha lands in the highest byte of the
    // packed value.
    TColor32 c(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(c.value, 0x78123456u);
    EXPECT_EQ(c.Red(), 0x12);
    EXPECT_EQ(c.Green(), 0x34);
    EXPECT_EQ(c.Blue(), 0x56);
    EXPECT_EQ(c.Alpha(), 0x78);
    // Replaces the top byte alone; the three colour bytes stay as they were.
    c.SetAlpha(0xFF);
    EXPECT_EQ(c.value, 0xFF123456u);
    EXPECT_EQ(TColor32().value, 0u);
}

TEST(Color, InitFromPackedAndFromBytes)
{
    TColor c;
    // The round trip loses precision: 0.5 is packed as 127 and comes back as 127 / 255, about
    // 0.498.
    c.Init(TColor32(TColor(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_FLOAT_EQ(c.r, 127 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 127 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 127 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1);

    c.Init(TColor32(10, 20, 30, 40)); // each channel from its own byte
    EXPECT_FLOAT_EQ(c.r, 10 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 20 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 30 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 40 / 255.0f);

    // Four unsigned numbers are read as bytes: 51 / 255 is 0.2 and 102 / 255 is 0.4.
    c.Init(255u, 0u, 51u, 102u);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

TEST(Color, FromHSL)
{
    struct Case {
        float h, s, l, a;
        TColor out;
    } cases[] = {
        {0, 0, 0.3f, 0.7f, {0.3f, 0.3f, 0.3f, 0.7f}}, // no saturation: grey
        {0, 1, 0.5f, 1, {1, 0, 0, 1}},
        {1, 1, 0.5f, 1, {1, 0, 0, 1}}, // hue wraps
        {1.0f / 3, 1, 0.5f, 1, {0, 1, 0, 1}},
        {2.0f / 3, 1, 0.5f, 1, {0, 0, 1, 1}},
        {1.0f / 6, 1, 0.5f, 1, {1, 1, 0, 1}},
        {0, 1, 0.75f, 1, {1, 0.5f, 0.5f, 1}}, // light: q = l + s - l s
        {0, 0.5f, 0.25f, 1, {0.375f, 0.125f, 0.125f, 1}}, // dark: q = l (1 + s)
    };
    // With p = 2 l - q as the lowest channel, the light row has q = 0.75 + 1 - 0.75 = 1 and p =
    // 0.5; the dark row has q = 0.25 * 1.5 = 0.375 and p = 0.125.
    for (const Case& c : cases) {
        TColor out = TColor::FromHSL(c.h, c.s, c.l, c.a);
        EXPECT_NEAR(out.r, c.out.r, 1e-5) << c.h << " " << c.s << " " << c.l;
        EXPECT_NEAR(out.g, c.out.g, 1e-5) << c.h << " " << c.s << " " << c.l;
        EXPECT_NEAR(out.b, c.out.b, 1e-5) << c.h << " " << c.s << " " << c.l;
        // Alpha is passed through without arithmetic, so it is compared exactly.
        EXPECT_EQ(out.a, c.out.a);
    }
}

} // namespace
