// TRandom against the reference MT19937 outputs, its ranges and conversions.
#include "core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

using CV50::TRandom;

// Compares the generator word for word with std::mt19937 and fixed reference values, then checks
// integer draws for inclusive bounds and rough balance, and real draws for staying below one. Each
// test builds its own generators, so no random state passes between them. The last two tests check
// the text forms of the computer id and the GUID.
TEST(Random, SingleWordSeedMatchesTheReference)
{
    TRandom rng;
    rng.Seed(5489);
    std::mt19937 reference(5489);
    EXPECT_EQ(rng.Rand32(), 3499211612u);
    // Drops the first reference output, since rng has already given its own; otherwise the loop
    // would compare sequences one step apart.
    reference();
    for (int i = 2; i < 10000; ++i)
        ASSERT_EQ(rng.Rand32(), reference()) << "output " << i;
    EXPECT_EQ(rng.Rand32(), 4123659995u); // the 10000th output, as the C++ standard publishes it
}

TEST(Random, ArraySeedMatchesTheReference)
{
    const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    TRandom rng;
    rng.SeedArray(key, 4);
    for (uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u})
        EXPECT_EQ(rng.Rand32(), expected);
}

TEST(Random, UnseededGeneratorsAgreeAndAnEmptyKeyIsHarmless)
{
    TRandom a, b;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.Rand32(), b.Rand32());
    a.SeedArray(nullptr, 0);
    a.Rand32();
}

TEST(Random, RangesAreInclusive)
{
    TRandom rng;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(rng.RandRange(3, 3), 3);

    int counts[2] = {0, 0};
    for (int i = 0; i < 20000; ++i)
        ++counts[rng.RandRange(0, 1)];
    // For 20000 fair draws the standard deviation is about 71, so chance alone will hardly ever
    // miss by 600.
    EXPECT_NEAR(counts[0], 10000, 600);

    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.RandRange(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, 5);
        sawLo |= v == -5;
        sawHi |= v == 5;
    }
    EXPECT_TRUE(sawLo && sawHi);

    // This span holds 2^32 values, one more than a uint32_t can count.
    for (int i = 0; i < 1000; ++i)
        rng.RandRange(INT_MIN, INT_MAX); // the whole int range must not overflow
}

TEST(Random, RealNumbersStayBelowOne)
{
    TRandom rng;
    for (int i = 0; i < 100000; ++i) {
        const float f = rng.RandFloat();
        const double d = rng.RandDouble();
        // The upper bound is strict because 4294967295 / 4294967296 rounds to 1.0f in a float.
        ASSERT_TRUE(f >= 0.0f && f < 1.0f);
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
}

TEST(Random, ComputerIdFromTheFingerprint)
{
    struct Case {
        uint64_t fingerprint;
        const char* id;
    };
    const Case cases[] = {
        {0, "@B@C@D@E@F@G@H@I"},
        {0x0000554433221100ull, "QBSDQDWHQFFJWKDK"},
        {0x0000030201ccbbaaull, "QBWFMJCEAFBGCHHN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CV50::qnComputerIdFromFingerprint(c.fingerprint), c.id) << std::hex << c.fingerprint;
    EXPECT_EQ(CV50::qnGetComputerId().bytes(), 16);
}

TEST(Random, GuidTextIs32LowerCaseHexDigits)
{
    const CV50::str guid = CV50::qnGenerateGUIDStr();
    const std::string text = guid.get_utf8();
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
}
