// Lengths, normalisation and cross products of the float vectors.
#include "core/vec.h"

#include <cmath>

namespace CV50 {

namespace {
template <class V>
V& vecNormalize(V& v)
{
    if (float length = v.Length(); length != 0)
        v /= length;
    return v;
}
} // namespace

float TVec2::Length() const { return std::sqrt(DotProduct(*this, *this)); }
float TVec3::Length() const { return std::sqrt(DotProduct(*this, *this)); }
float TVec4::Length() const { return std::sqrt(DotProduct(*this, *this)); }

TVec2& TVec2::Normalize() { return vecNormalize(*this); }
TVec3& TVec3::Normalize() { return vecNormalize(*this); }
TVec4& TVec4::Normalize() { return vecNormalize(*this); }

TVec3 CrossProduct(const TVec3& a, const TVec3& b)
{
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - a.y * b.x};
}

TVec4 CrossProduct(const TVec4& a, const TVec4& b, const TVec4& c)
{
    // Determinant of the rows a, b, c restricted to components p, q, r.
    auto minor = [&](float TVec4::*p, float TVec4::*q, float TVec4::*r) {
        return a.*p * (b.*q * c.*r - b.*r * c.*q) - a.*q * (b.*p * c.*r - b.*r * c.*p) +
               a.*r * (b.*p * c.*q - b.*q * c.*p);
    };
    return {minor(&TVec4::y, &TVec4::z, &TVec4::w), -minor(&TVec4::x, &TVec4::z, &TVec4::w),
            minor(&TVec4::x, &TVec4::y, &TVec4::w), -minor(&TVec4::x, &TVec4::y, &TVec4::z)};
}

} // namespace CV50
