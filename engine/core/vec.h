// TVec2, TVec3, TVec4: plain float vectors (zero by default) with the operators the engine
// and the game use, and the free DotProduct / CrossProduct.
#pragma once

namespace CV50 {

struct TVec3;
struct TVec4;

struct TVec2 {
    float x = 0, y = 0;

    constexpr TVec2() = default;
    constexpr TVec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr explicit TVec2(const TVec3& v);

    constexpr TVec2& operator+=(const TVec2& v) { x += v.x; y += v.y; return *this; }
    constexpr TVec2& operator-=(const TVec2& v) { x -= v.x; y -= v.y; return *this; }
    constexpr TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr TVec2& operator/=(float s) { x /= s; y /= s; return *this; }

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y; }
    // Divides by the length, unless it is exactly 0 (a zero vector stays zero).
    TVec2& Normalize();
};

struct TVec3 {
    float x = 0, y = 0, z = 0;

    static const TVec3 ZERO;

    constexpr TVec3() = default;
    constexpr TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr TVec3(const TVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}
    constexpr explicit TVec3(const TVec4& v);

    constexpr TVec3& operator+=(const TVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    constexpr TVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr TVec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    float Length() const;
    TVec3& Normalize();
};

struct TVec4 {
    float x = 0, y = 0, z = 0, w = 0;

    static const TVec4 ZERO;

    constexpr TVec4() = default;
    constexpr TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr TVec4(const TVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr TVec4& operator+=(const TVec4& v)
    {
        x += v.x; y += v.y; z += v.z; w += v.w;
        return *this;
    }
    constexpr TVec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    float Length() const;
    TVec4& Normalize();
};

inline constexpr TVec3 TVec3::ZERO{};
inline constexpr TVec4 TVec4::ZERO{};

constexpr TVec2::TVec2(const TVec3& v) : x(v.x), y(v.y) {}
constexpr TVec3::TVec3(const TVec4& v) : x(v.x), y(v.y), z(v.z) {}

// TVec2
constexpr TVec2 operator+(TVec2 a, const TVec2& b) { return a += b; }
constexpr TVec2 operator-(TVec2 a, const TVec2& b) { return a -= b; }
constexpr TVec2 operator*(TVec2 a, float s) { return a *= s; }
constexpr TVec2 operator/(TVec2 a, float s) { return a /= s; }
constexpr TVec2 operator-(const TVec2& a) { return {-a.x, -a.y}; }
// True when any component differs, so also when either holds a NaN.
constexpr bool operator!=(const TVec2& a, const TVec2& b) { return a.x != b.x || a.y != b.y; }
constexpr float DotProduct(const TVec2& a, const TVec2& b) { return a.x * b.x + a.y * b.y; }
// The smallest and the largest coordinates of `count` points (at least one).
constexpr void BoundsOf(const TVec2* points, int count, TVec2& low, TVec2& high)
{
    low = high = points[0];
    for (int i = 1; i < count; ++i) {
        low.x = points[i].x < low.x ? points[i].x : low.x;
        low.y = points[i].y < low.y ? points[i].y : low.y;
        high.x = points[i].x > high.x ? points[i].x : high.x;
        high.y = points[i].y > high.y ? points[i].y : high.y;
    }
}

// TVec3
constexpr TVec3 operator+(TVec3 a, const TVec3& b) { return a += b; }
constexpr TVec3 operator-(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr TVec3 operator*(TVec3 a, float s) { return a *= s; }
constexpr TVec3 operator*(float s, TVec3 a) { return a *= s; }
constexpr bool operator!=(const TVec3& a, const TVec3& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}
constexpr float DotProduct(const TVec3& a, const TVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
TVec3 CrossProduct(const TVec3& a, const TVec3& b);

// TVec4
constexpr TVec4 operator+(TVec4 a, const TVec4& b) { return a += b; }
constexpr TVec4 operator*(const TVec4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr TVec4 operator*(float s, const TVec4& a) { return a * s; }
constexpr TVec4 operator/(TVec4 a, float s) { return a /= s; }
constexpr TVec4 operator-(const TVec4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr float DotProduct(const TVec4& a, const TVec4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The vector orthogonal to a, b and c (the 4D analogue of the cross product); its dot
// product with a fourth vector d is the determinant of the rows d, a, b, c.
TVec4 CrossProduct(const TVec4& a, const TVec4& b, const TVec4& c);

} // namespace CV50
