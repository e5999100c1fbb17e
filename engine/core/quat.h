// TQuat: a rotation quaternion (x, y, z, w; w is the scalar part, stored last) for skeletal
// animation, with the conversions to and from row-vector rotation matrices and Slerp.
#pragma once
#include <limits>

#include "core/mat.h"
#include "core/vec.h"

namespace CV50 {

struct TQuat {
    float x = 0, y = 0, z = 0, w = 0;

    static const TQuat IDENTITY;
    static const TQuat ZERO;
    // Marks "no rotation given": every component the lowest finite float.
    static const TQuat INVALID;

    constexpr TQuat() = default;
    constexpr TQuat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit TQuat(const TVec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

    constexpr TVec4 AsVec4() const { return {x, y, z, w}; }

    constexpr TQuat& operator+=(const TQuat& q)
    {
        x += q.x; y += q.y; z += q.z; w += q.w;
        return *this;
    }

    // Writes the rotation into m for row vectors (row 3 and column 3 as the identity's).
    void ToMatrix(TMat4& m) const;
    // Sets this to the rotation of m's upper 3x3 block (re-orthonormalised when m also
    // scales); a unit quaternion q comes back from ToMatrix as q or -q.
    TQuat& FromMatrix(const TMat4& m);
    // From q1 (t = 0) to q2 (t = 1) along the shorter arc; nearly equal rotations blend
    // linearly and normalise.
    static TQuat Slerp(const TQuat& q1, const TQuat& q2, float t);
};

inline constexpr TQuat TQuat::IDENTITY{0, 0, 0, 1};
inline constexpr TQuat TQuat::ZERO{0, 0, 0, 0};
inline constexpr TQuat TQuat::INVALID{
    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

constexpr TQuat operator*(float s, const TQuat& q) { return {s * q.x, s * q.y, s * q.z, s * q.w}; }

} // namespace CV50
