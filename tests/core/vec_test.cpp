// Float vectors: lengths and normalisation, NaN-aware inequality, cross products.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/vec.h"

using namespace CV50;

namespace {

// The named constants are constant-initialised: usable before any start-up code runs.
static_assert(TVec3::ZERO.x == 0 && TVec3::ZERO.y == 0 && TVec3::ZERO.z == 0);
static_assert(TVec4::ZERO.x == 0 && TVec4::ZERO.w == 0);

TEST(Vec, NormalizeScalesToUnitLengthAndLeavesZeroAlone)
{
    TVec2 v2(3, 4);
    EXPECT_FLOAT_EQ(v2.Length(), 5);
    EXPECT_FLOAT_EQ(v2.LengthSquared(), 25);
    EXPECT_EQ(&v2.Normalize(), &v2);
    EXPECT_FLOAT_EQ(v2.x, 0.6f);
    EXPECT_FLOAT_EQ(v2.y, 0.8f);

    TVec3 v3(0, 0, -2);
    v3.Normalize();
    EXPECT_FLOAT_EQ(v3.z, -1);
    TVec4 v4(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(v4.Normalize().Length(), 1);

    TVec2 zero2;
    TVec3 zero3;
    TVec4 zero4;
    zero2.Normalize();
    zero3.Normalize();
    zero4.Normalize();
    EXPECT_FALSE(zero2 != TVec2(0, 0));
    EXPECT_FALSE(zero3 != TVec3::ZERO);
    EXPECT_EQ(zero4.Length(), 0); // not NaN
}

TEST(Vec, InequalityHoldsForAnyDifferenceAndForNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(TVec2(1, 2) != TVec2(1, 2));
    EXPECT_TRUE(TVec2(1, 2) != TVec2(1, 3));
    EXPECT_TRUE(TVec2(nan, 2) != TVec2(nan, 2));
    EXPECT_FALSE(TVec3(1, 2, 3) != TVec3(1, 2, 3));
    EXPECT_TRUE(TVec3(1, 2, 3) != TVec3(1, 2, 4));
    EXPECT_TRUE(TVec3(1, 2, nan) != TVec3(1, 2, nan));
}

TEST(Vec, CrossProducts)
{
    TVec3 z = CrossProduct(TVec3(1, 0, 0), TVec3(0, 1, 0));
    EXPECT_FALSE(z != TVec3(0, 0, 1));
    TVec3 a(1, 2, 3), b(-4, 5, 0.5f);
    TVec3 c = CrossProduct(a, b);
    EXPECT_NEAR(DotProduct(c, a), 0, 1e-4);
    EXPECT_NEAR(DotProduct(c, b), 0, 1e-4);

    // The 4D product of e1, e2, e3 is e0: d . Cross(a, b, c) is the determinant of rows d, a, b, c.
    TVec4 e0 = CrossProduct(TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(e0.x, 1);
    EXPECT_FLOAT_EQ(e0.y, 0);
    EXPECT_FLOAT_EQ(e0.z, 0);
    EXPECT_FLOAT_EQ(e0.w, 0);
    TVec4 p(1, 2, 3, 4), q(-2, 0, 1, 3), r(0.5f, -1, 2, 0);
    TVec4 n = CrossProduct(p, q, r);
    EXPECT_NEAR(DotProduct(n, p), 0, 1e-4);
    EXPECT_NEAR(DotProduct(n, q), 0, 1e-4);
    EXPECT_NEAR(DotProduct(n, r), 0, 1e-4);
    EXPECT_GT(n.Length(), 1);
}

} // namespace
