// TMat3 and TMat4: float matrices stored row by row (m[row][column]), identity by default.
// Both vector conventions exist side by side: row vectors (vector on the left, translation
// in the last row) for 2D transforms, projections and quaternion rotations, and column
// vectors (matrix on the left, translation in the last column) for the callers written so.
#pragma once
#include "core/vec.h"

namespace CV50 {

struct TMat3 {
    float m[3][3];

    static const TMat3 IDENTITY;

    constexpr TMat3() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
    constexpr TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                    float m21, float m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    TMat3& Identity() { return *this = TMat3(); }
    // Rotation by an angle in radians: rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    static TMat3 GetRotation(float angle);
    // These multiply only the upper 2x2 block; the translation row is kept.
    TMat3& Rotate(float angle);
    TMat3& Scale(float s);
    TMat3& Scale(float sx, float sy);

    TMat3& operator*=(const TMat3& b);
};

struct TMat4 {
    float m[4][4];

    static const TMat4 IDENTITY;

    constexpr TMat4() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
    constexpr TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                    float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                    float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }
    constexpr TMat4(const TVec4& r0, const TVec4& r1, const TVec4& r2, const TVec4& r3)
        : m{{r0.x, r0.y, r0.z, r0.w}, {r1.x, r1.y, r1.z, r1.w}, {r2.x, r2.y, r2.z, r2.w},
            {r3.x, r3.y, r3.z, r3.w}}
    {
    }

    constexpr TVec4 Row(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }

    TMat4& operator/=(float s);
    TMat4& operator*=(const TMat4& b);

    TMat4 Transpose() const;
    float Determinant() const;
    // The cofactor matrix, not transposed.
    TMat4 Adjoint() const;
    // The identity when the determinant is exactly 0.
    TMat4 Inverse() const;
    // Left-handed off-centre orthographic projection for row vectors, depth n..f to 0..1.
    TMat4& Orthogonal(float l, float r, float b, float t, float n, float f);
};

inline constexpr TMat3 TMat3::IDENTITY{};
inline constexpr TMat4 TMat4::IDENTITY{};

// The product of the upper-left 2x2 blocks; the last row is a's, so a's translation
// carries over, and elements (0, 2) and (1, 2) are 0.
TMat3 Multiply2x2(const TMat3& a, const TMat3& b);

TMat3 operator*(const TMat3& a, const TMat3& b);
TMat4 operator*(const TMat4& a, const TMat4& b);

// Row vectors: (x, y, 1) * m and (x, y, z, 1) * m, without division by w.
TVec2 operator*(const TVec2& v, const TMat3& m);
TVec3 operator*(const TVec3& v, const TMat4& m);
TVec4 operator*(const TVec4& v, const TMat4& m);
// Column vectors: m * (x, y, 1) and m * (x, y, z, 1), without division by w.
TVec2 operator*(const TMat3& m, const TVec2& v);
TVec3 operator*(const TMat4& m, const TVec3& v);

} // namespace CV50
