// Integer screen geometry: TPoint (a pixel position, origin top left), TRect (signed
// left, top, right, bottom) and TURect (the same, unsigned).
#pragma once
#include <algorithm>
#include <cstdint>

namespace CV50 {

struct TPoint {
    int x = 0, y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const TPoint&) const = default;
};

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const TRect&) const = default;

    // True when the point lies inside: the left and top edges belong to the rectangle, the
    // right and bottom ones do not.
    constexpr bool Contains(const TPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // True when the other rectangle lies wholly inside this one (edges may touch).
    constexpr bool Contains(const TRect& inner) const
    {
        return left <= inner.left && inner.right <= right && top <= inner.top && inner.bottom <= bottom;
    }

    // Sets this to the bounding rectangle of a and b and returns it.
    constexpr TRect& Union(const TRect& a, const TRect& b)
    {
        *this = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
        return *this;
    }
    // Sets this to the overlap of a and b and returns it. Not normalised: rectangles that do
    // not overlap give right < left or bottom < top, which callers test for.
    constexpr TRect& Intersect(const TRect& a, const TRect& b)
    {
        *this = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
        return *this;
    }
};

struct TURect {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;

    constexpr TURect() = default;
    constexpr TURect(uint32_t l, uint32_t t, uint32_t r, uint32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const TURect&) const = default;

    // Kept for the callers that validate a rectangle: every unsigned rectangle is accepted
    // as given (it is not normalised).
    constexpr void Check() const {}
};

} // namespace CV50
