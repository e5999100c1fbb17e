// Products, 2D transforms, inverse and projection of the float matrices.
#include "core/mat.h"

#include <cmath>

namespace CV50 {

namespace {
// Multiplies, transforms and inverts small float matrices, with vectors taken on either side. The
// in-place operations build a new matrix and then assign it, so an operand may also be the target.
// The inverse is built from the cofactors, which also supply its determinant.
template <class M, int N>
M matProduct(const M& a, const M& b)
{
    M result;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            float sum = 0;
            for (int k = 0; k < N; ++k)
                sum += a.m[i][k] * b.m[k][j];
            result.m[i][j] = sum;
        }
    return result;
}
} // namespace

// For a row vector a quarter turn takes (1, 0) to (0, 1).
TMat3 TMat3::GetRotation(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

TMat3& TMat3::Rotate(float angle) { return *this = Multiply2x2(*this, GetRotation(angle)); }

TMat3& TMat3::Scale(float s) { return Scale(s, s); }

// The scale applies after what the matrix already does, but leaves its translation alone: with
// translation (5, 7), Scale(2, 2) keeps (5, 7), where the full product would give (10, 14).
TMat3& TMat3::Scale(float sx, float sy)
{
    return *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
}

TMat3& TMat3::operator*=(const TMat3& b) { return *this = *this * b; }

TMat3 Multiply2x2(const TMat3& a, const TMat3& b)
{
    TMat3 r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
        r.m[i][2] = 0;
    }
    for (int j = 0; j < 3; ++j)
        r.m[2][j] = a.m[2][j];
    return r;
}

TMat3 operator*(const TMat3& a, const TMat3& b) { return matProduct<TMat3, 3>(a, b); }
TMat4 operator*(const TMat4& a, const TMat4& b) { return matProduct<TMat4, 4>(a, b); }

TMat4& TMat4::operator/=(float s)
{
    for (auto& row : m)
        for (float& e : row)
            e /= s;
    return *this;
}

TMat4& TMat4::operator*=(const TMat4& b) { return *this = *this * b; }

TMat4 TMat4::Transpose() const
{
    TMat4 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t.m[i][j] = m[j][i];
    return t;
}

// Expands along row 0, whose cofactors are the cross product of the other three rows.
float TMat4::Determinant() const
{
    return DotProduct(Row(0), CrossProduct(Row(1), Row(2), Row(3)));
}

TMat4 TMat4::Adjoint() const
{
    TVec4 r0 = Row(0), r1 = Row(1), r2 = Row(2), r3 = Row(3);
    // Each row is the cross product of the other three, with signs alternating from row to row.
    return {CrossProduct(r1, r2, r3), -CrossProduct(r0, r2, r3), CrossProduct(r0, r1, r3),
            -CrossProduct(r0, r1, r2)};
}

TMat4 TMat4::Inverse() const
{
    TMat4 adjoint = Adjoint();
    // Row 0 of the cofactors times row 0 of the matrix is the determinant, so nothing is computed
    // twice.
    float determinant = DotProduct(adjoint.Row(0), Row(0));
    if (determinant == 0)
        return TMat4();
    TMat4 inverse = adjoint.Transpose();
    inverse /= determinant;
    return inverse;
}

// Each pair of bounds must differ, or a division by zero results. With l = 0 and r = 800, x = 0
// lands on -1 and x = 800 on 2 - 1 = 1.
TMat4& TMat4::Orthogonal(float l, float r, float b, float t, float n, float f)
{
    *this = TMat4(2 / (r - l), 0, 0, 0,
                  0, 2 / (t - b), 0, 0,
                  0, 0, 1 / (f - n), 0,
                  (l + r) / (l - r), (t + b) / (b - t), n / (n - f), 1);
    return *this;
}

TVec2 operator*(const TVec2& v, const TMat3& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[2][1]};
}

TVec3 operator*(const TVec3& v, const TMat4& m)
{
    return TVec3(TVec4(v, 1) * m);
}

TVec4 operator*(const TVec4& v, const TMat4& m)
{
    return v.x * m.Row(0) + v.y * m.Row(1) + v.z * m.Row(2) + v.w * m.Row(3);
}

TVec2 operator*(const TMat3& m, const TVec2& v)
{
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2],
            m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2]};
}

TVec3 operator*(const TMat4& m, const TVec3& v)
{
    TVec4 p(v, 1);
    // The bottom row of m is not read, so it has no effect on the result.
    return {DotProduct(m.Row(0), p), DotProduct(m.Row(1), p), DotProduct(m.Row(2), p)};
}

} // namespace CV50
