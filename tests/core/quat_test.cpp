// Quaternions: the named constants, matrix round trips through every branch, and Slerp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/quat.h"

using namespace CV50;

namespace {

static_assert(TQuat::IDENTITY.w == 1 && TQuat::IDENTITY.x == 0);
static_assert(TQuat::ZERO.w == 0);
static_assert(TQuat::INVALID.x == -3.4028235e38f && TQuat::INVALID.w == -3.4028235e38f);

TQuat quatUnit(float x, float y, float z, float w) { return TQuat(TVec4(x, y, z, w).Normalize()); }

float quatLength(const TQuat& q) { return q.AsVec4().Length(); }

// q and -q are the same rotation.
void quatExpectSameRotation(const TQuat& a, const TQuat& b, float tolerance = 1e-5f)
{
    float sign = DotProduct(a.AsVec4(), b.AsVec4()) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance);
    EXPECT_NEAR(a.y, sign * b.y, tolerance);
    EXPECT_NEAR(a.z, sign * b.z, tolerance);
    EXPECT_NEAR(a.w, sign * b.w, tolerance);
}

TEST(Quat, ToMatrixRotatesRowVectorsLikeTheTwoDRotation)
{
    TMat4 m;
    TQuat::IDENTITY.ToMatrix(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.m[i][j], TMat4::IDENTITY.m[i][j]);

    // A quarter turn about z takes the row vector (1, 0, 0) to (0, 1, 0), as TMat3 does.
    float half = std::numbers::pi_v<float> / 4;
    TQuat(0, 0, std::sin(half), std::cos(half)).ToMatrix(m);
    TVec3 turned = TVec3(1, 0, 0) * m;
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    EXPECT_NEAR(turned.z, 0, 1e-6);
}

TEST(Quat, FromMatrixRecoversTheQuaternionInEveryBranch)
{
    const TQuat cases[] = {
        quatUnit(0.1f, 0.2f, 0.3f, 0.9f), // positive trace
        quatUnit(1, 0.1f, 0.2f, 0),       // m00 largest
        quatUnit(0.1f, 1, 0.2f, 0.05f),   // m11 largest
        quatUnit(0.2f, 0.1f, 1, 0),       // m22 largest
        TQuat(1, 0, 0, 0),                // half turn about x
        TQuat(0, 0, 1, 0),                // half turn about z
        quatUnit(-0.7f, 0.5f, 0.3f, -0.1f),
    };
    for (const TQuat& q : cases) {
        TMat4 m;
        q.ToMatrix(m);
        TQuat back;
        EXPECT_EQ(&back.FromMatrix(m), &back);
        quatExpectSameRotation(back, q);
    }
}

TEST(Quat, FromMatrixIgnoresTranslationAndScale)
{
    TQuat q = quatUnit(0.3f, -0.4f, 0.5f, 0.6f);
    TMat4 m;
    q.ToMatrix(m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] *= 2.5f; // uniform scale: determinant far from 1
    m.m[3][0] = 10;
    m.m[3][1] = -4;
    m.m[0][3] = 7; // the fourth column is ignored
    TQuat back;
    back.FromMatrix(m);
    quatExpectSameRotation(back, q, 1e-4f);
}

TEST(Quat, SlerpEndsShortArcAndNormalisation)
{
    TQuat a = quatUnit(0.1f, 0.2f, 0.3f, 0.9f);
    TQuat b = quatUnit(-0.5f, 0.4f, 0.1f, 0.3f);
    quatExpectSameRotation(TQuat::Slerp(a, b, 0), a);
    quatExpectSameRotation(TQuat::Slerp(a, b, 1), b);

    // Halfway from identity to a quarter turn about z is an eighth turn.
    float eighth = std::numbers::pi_v<float> / 8;
    TQuat quarter(0, 0, std::sin(2 * eighth), std::cos(2 * eighth));
    TQuat mid = TQuat::Slerp(TQuat::IDENTITY, quarter, 0.5f);
    EXPECT_NEAR(mid.z, std::sin(eighth), 1e-6);
    EXPECT_NEAR(mid.w, std::cos(eighth), 1e-6);

    // -b is the same rotation as b: the shorter arc gives the same path.
    TQuat negB = -1.0f * b;
    for (float t : {0.25f, 0.5f, 0.75f})
        quatExpectSameRotation(TQuat::Slerp(a, negB, t), TQuat::Slerp(a, b, t));

    // Opposite quaternions: the result is q1 for every t.
    for (float t : {0.0f, 0.3f, 1.0f})
        quatExpectSameRotation(TQuat::Slerp(a, -1.0f * a, t), a);

    // Nearly equal rotations blend linearly and come out unit length.
    TQuat near = quatUnit(0.11f, 0.2f, 0.3f, 0.9f);
    EXPECT_NEAR(quatLength(TQuat::Slerp(a, near, 0.4f)), 1, 1e-6);
}

TEST(Quat, SumsAndScalesComponentWise)
{
    TQuat sum = TQuat::ZERO;
    sum += 0.25f * TQuat(4, 8, -4, 2);
    sum += TQuat(1, 1, 1, 1);
    EXPECT_EQ(sum.x, 2);
    EXPECT_EQ(sum.y, 3);
    EXPECT_EQ(sum.z, 0);
    EXPECT_EQ(sum.w, 1.5f);
}

} // namespace
