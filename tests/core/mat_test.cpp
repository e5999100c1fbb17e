// Matrices: inverse and adjoint, the row- and column-vector operators, the 2D transforms
// and the orthographic projection.
#include <gtest/gtest.h>

#include <numbers>

#include "core/mat.h"

using namespace CV50;

namespace {

// Checks the 3x3 and 4x4 matrix types against numbers worked out by hand, or against a second
// route to the same result, such as a product with the transpose. A vector may stand on either
// side of a matrix; with a row vector on the left, translation sits in the last row and the left
// factor of a product acts first. Results that may round are compared within a tolerance. The
// identity constants are also read at compile time, so they must stay usable in constant
// expressions.
static_assert(TMat3::IDENTITY.m[0][0] == 1 && TMat3::IDENTITY.m[2][1] == 0);
static_assert(TMat4::IDENTITY.m[3][3] == 1 && TMat4::IDENTITY.m[0][3] == 0);

// N cannot be deduced from the arguments, so the two wrappers below spell it out. The tolerance is
// absolute and gets tight for large elements.
template <class M, int N>
void matExpectNear(const M& a, const M& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "element " << i << "," << j;
}
void mat4ExpectNear(const TMat4& a, const TMat4& b) { matExpectNear<TMat4, 4>(a, b); }
void mat3ExpectNear(const TMat3& a, const TMat3& b) { matExpectNear<TMat3, 3>(a, b); }

// The last column is not 0, 0, 0, 1, so a transformed point gets a w other than 1. The determinant
// is -154.5, so an inverse exists.
const TMat4 kMatSample(2, -1, 0, 3,
                       1, 3, -2, 0.5f,
                       0, 4, 1, -1,
                       5, -3, 2, 1);

TEST(Mat4, InverseUndoesTheMatrixAndIsIdentityWhenSingular)
{
    mat4ExpectNear(kMatSample * kMatSample.Inverse(), TMat4::IDENTITY);
    mat4ExpectNear(kMatSample.Inverse() * kMatSample, TMat4::IDENTITY);
    mat4ExpectNear(TMat4::IDENTITY.Inverse(), TMat4::IDENTITY);

    TMat4 singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 3, 0, 1, 1); // row 1 = 2 x row 0
    EXPECT_EQ(singular.Determinant(), 0);
    // The identity stands in for the missing inverse, so a caller that must tell the two apart has
    // to look at the determinant.
    mat4ExpectNear(singular.Inverse(), TMat4::IDENTITY);
}

TEST(Mat4, AdjointOfDiagonalAndDeterminant)
{
    TMat4 d(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 5, 0, 0, 0, 0, 7);
    // Each entry is the product of the other three diagonal values: 3*5*7 = 105, 2*5*7 = 70, 2*3*7
    // = 42, 2*3*5 = 30.
    mat4ExpectNear(d.Adjoint(), TMat4(105, 0, 0, 0, 0, 70, 0, 0, 0, 0, 42, 0, 0, 0, 0, 30));
    EXPECT_FLOAT_EQ(d.Determinant(), 210);
    // Swapping two rows flips the sign of the determinant.
    TMat4 swapped(kMatSample.Row(1), kMatSample.Row(0), kMatSample.Row(2), kMatSample.Row(3));
    EXPECT_NEAR(swapped.Determinant(), -kMatSample.Determinant(), 1e-3);
    // With a determinant of 0 the sign check above would pass without proving anything.
    EXPECT_NE(kMatSample.Determinant(), 0);
}

TEST(Mat4, RowAndColumnVectorOperatorsAgreeThroughTranspose)
{
    TVec3 p(1.5f, -2, 0.25f);
    // x is 1.5*2 - 2*1 + 0.25*0 + 5 = 6. The matching w is 4.25, so a division by it would show.
    TVec3 row = p * kMatSample;
    TVec3 column = kMatSample.Transpose() * p;
    EXPECT_FLOAT_EQ(row.x, column.x);
    EXPECT_FLOAT_EQ(row.y, column.y);
    EXPECT_FLOAT_EQ(row.z, column.z);
    // The point form is the full row form with w = 1, without division by w.
    TVec4 full = TVec4(p, 1) * kMatSample;
    EXPECT_FLOAT_EQ(row.x, full.x);
    EXPECT_FLOAT_EQ(row.z, full.z);

    // Transpose returns a new matrix and leaves the original alone.
    EXPECT_EQ(kMatSample.Transpose().m[0][1], kMatSample.m[1][0]);
    EXPECT_EQ(kMatSample.m[0][1], -1);
}

TEST(Mat4, RowVectorsApplyTheLeftFactorFirst)
{
    TMat4 translate(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    TMat4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    // x is (1 + 10) * 2 = 22; scaling first would give 1 * 2 + 10 = 12.
    TVec3 p = TVec3(1, 1, 1) * (translate * scale); // translate, then scale
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 42);
    EXPECT_FLOAT_EQ(p.z, 62);
    TMat4 product = translate;
    product *= scale;
    mat4ExpectNear(product, translate * scale);
    product /= 2;
    EXPECT_FLOAT_EQ(product.m[3][1], 20);
}

TEST(Mat4, OrthogonalMapsTheViewToClipSpace)
{
    TMat4 m;
    m.m[1][3] = 9; // every element is overwritten
    // x from 0 to 800 maps to -1 to 1, y from 600 to 0 maps to -1 to 1, and depth keeps its range
    // of 0 to 1.
    EXPECT_EQ(&m.Orthogonal(0, 800, 600, 0, 0, 1), &m); // y grows downward
    struct Case {
        TVec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {-1, 1, 0}},
        {{800, 600, 1}, {1, -1, 1}},
        {{400, 300, 0.5f}, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        TVec4 out = TVec4(c.in, 1) * m;
        EXPECT_NEAR(out.x, c.out.x, 1e-6);
        EXPECT_NEAR(out.y, c.out.y, 1e-6);
        EXPECT_NEAR(out.z, c.out.z, 1e-6);
        // A 9 left over in m[1][3] would make w 5401 for the second case.
        EXPECT_EQ(out.w, 1);
    }
}

TEST(Mat3, RowAndColumnVectorOperatorsAgreeThroughTranspose)
{
    TMat3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    TMat3 t(1, 4, 7, 2, 5, 8, 3, 6, 9);
    TVec2 v(0.5f, -3);
    TVec2 row = v * m, column = t * v;
    EXPECT_FLOAT_EQ(row.x, column.x);
    EXPECT_FLOAT_EQ(row.y, column.y);
    EXPECT_FLOAT_EQ(row.x, 0.5f * 1 - 3 * 4 + 7); // translation from the last row
}

TEST(Mat3, QuarterTurnInBothConventions)
{
    TMat3 r = TMat3::GetRotation(std::numbers::pi_v<float> / 2);
    // The row form reads the first row, (cos, sin), and the column form the first column, (cos,
    // -sin), so the same matrix turns the two in opposite directions.
    TVec2 row = TVec2(1, 0) * r;
    TVec2 column = r * TVec2(1, 0);
    EXPECT_NEAR(row.x, 0, 1e-6);
    EXPECT_NEAR(row.y, 1, 1e-6);
    EXPECT_NEAR(column.x, 0, 1e-6);
    EXPECT_NEAR(column.y, -1, 1e-6);
}

TEST(Mat3, TwoByTwoTransformsKeepTheTranslation)
{
    TMat3 m(1, 0, 0, 0, 1, 0, 5, 7, 1);
    EXPECT_EQ(&m.Rotate(0.7f), &m);
    m.Rotate(-0.7f);
    mat3ExpectNear(m, TMat3(1, 0, 0, 0, 1, 0, 5, 7, 1));

    // Only the upper 2x2 block is scaled; a full product would also turn the translation into 10,
    // 14.
    m.Scale(2);
    mat3ExpectNear(m, TMat3(2, 0, 0, 0, 2, 0, 5, 7, 1));
    m.Rotate(0.3f).Scale(3, 0.5f);
    mat3ExpectNear(m, Multiply2x2(Multiply2x2(TMat3(2, 0, 0, 0, 2, 0, 5, 7, 1),
                                              TMat3::GetRotation(0.3f)),
                                  TMat3(3, 0, 0, 0, 0.5f, 0, 0, 0, 1)));
    EXPECT_EQ(m.m[2][0], 5);
    EXPECT_EQ(m.m[2][1], 7);
    EXPECT_EQ(&m.Identity(), &m);
    mat3ExpectNear(m, TMat3::IDENTITY);
}

TEST(Mat3, Multiply2x2TakesOnlyTheBlockAndKeepsTheFirstLastRow)
{
    TMat3 a(1, 2, 9, 3, 4, 9, 5, 6, 8);
    TMat3 b(0, 1, 7, 1, 0, 7, 40, 50, 2);
    mat3ExpectNear(Multiply2x2(a, b), TMat3(2, 1, 0, 4, 3, 0, 5, 6, 8));
    // The full product includes every element.
    TMat3 full = a;
    full *= b;
    mat3ExpectNear(full, a * b);
    // This is 362, where the block product gives 2: the 9 and the 40 lie outside the block.
    EXPECT_FLOAT_EQ(full.m[0][0], 1 * 0 + 2 * 1 + 9 * 40);
}

} // namespace
