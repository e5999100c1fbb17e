// Quaternion to and from rotation matrices, and spherical interpolation.
#include "core/quat.h"

#include <cmath>

namespace CV50 {

// Converts unit quaternions to and from the rotation block of a row-vector matrix and blends
// between two of them. ToMatrix and FromMatrix share one sign layout, so m[0][1] - m[1][0] gives
// 4zw; changing a sign in one breaks the round trip. Slerp works on the four components directly,
// without matrices.
void TQuat::ToMatrix(TMat4& m) const
{
    m = TMat4(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
              2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w, 0,
              2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y, 0,
              0, 0, 0, 1);
}

TQuat& TQuat::FromMatrix(const TMat4& source)
{
    TMat4 r = source;
    // With this column zero, a translation in the last row cannot affect the determinant tested
    // below.
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0;

    // A matrix that also scales or shears: rebuild an orthonormal basis first.
    if (std::fabs(r.Determinant() - 1) > 0.01f) {
        TVec3 r0 = TVec3(r.Row(0)).Normalize();
        // The source's third row is not used, so a mirrored matrix (determinant -1) comes out as a
        // proper rotation.
        TVec3 r2 = CrossProduct(r0, TVec3(r.Row(1))).Normalize();
        TVec3 r1 = CrossProduct(r2, r0);
        const TVec3* rows[3] = {&r0, &r1, &r2};
        for (int i = 0; i < 3; ++i) {
            r.m[i][0] = rows[i]->x;
            r.m[i][1] = rows[i]->y;
            r.m[i][2] = rows[i]->z;
        }
    }

    const auto& m = r.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    // Each branch divides by four times a component that is well away from zero. A half turn about
    // z has trace -1 and reaches the last branch: s = 4, z = 1, w = 0.
    if (trace > 0) {
        float s = 2 * std::sqrt(trace + 1);
        *this = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, s / 4};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
        *this = {s / 4, (m[1][0] + m[0][1]) / s, (m[2][0] + m[0][2]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
        *this = {(m[1][0] + m[0][1]) / s, s / 4, (m[2][1] + m[1][2]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        float s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
        *this = {(m[2][0] + m[0][2]) / s, (m[2][1] + m[1][2]) / s, s / 4, (m[0][1] - m[1][0]) / s};
    }
    return *this;
}

TQuat TQuat::Slerp(const TQuat& q1, const TQuat& q2, float t)
{
    TVec4 a = q1.AsVec4(), b = q2.AsVec4();
    float c = DotProduct(a, b);
    float sign = 1;
    bool linear = false;
    if (c < -1) {
        // Rounding past opposite rotations: blend linearly toward the negated q2.
        sign = -1;
        c = 1;
    } else if (c > 1) {
        linear = true;
    } else if (c < 0) {
        sign = -1; // the shorter arc
        c = -c;
    }
    // Near c = 1 the sine below approaches zero, and acos has no result above 1.
    if (linear || c >= 0.99f) {
        TVec4 blend = (1 - t) * a + (sign * t) * b;
        return TQuat(blend.Normalize());
    }
    float angle = std::acos(c), sinAngle = std::sin(angle);
    // For c = 0.5 and t = 0.5 both weights are about 0.577, which keeps unit length.
    return TQuat((std::sin((1 - t) * angle) / sinAngle) * a +
                 (sign * std::sin(t * angle) / sinAngle) * b);
}

} // namespace CV50
