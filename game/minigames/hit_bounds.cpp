// sMgHitBounds: the box is checked first; the crossing test then counts the edges left of the
// moved point.
#include "minigames/hit_bounds.h"

#include "framework/content_number.h"

#include <algorithm>

namespace {
constexpr float kHitShift = 0.11111f;
}

void sMgHitBounds::Add(const CV50::TVec2& point)
{
    // The first point sets all four bounds. Starting from the default zeros would stretch the box
    // of an outline from (10,10) to (20,20) back to the origin.
    if (mPolygon.empty()) {
        mMinX = mMax.x = point.x;
        mMinY = mMax.y = point.y;
    }
    mMinX = std::min(mMinX, point.x);
    mMinY = std::min(mMinY, point.y);
    mMax.x = std::max(mMax.x, point.x);
    mMax.y = std::max(mMax.y, point.y);
    mPolygon.push_back(point);
}

sMgHitBounds sMgHitBounds::FromAttributes(const TiXmlElement* element)
{
    sMgHitBounds bounds;
    for (const CV50::TVec2& point : contentNumber::Points(element))
        bounds.Add(point);
    return bounds;
}

sMgHitBounds sMgHitBounds::FromList(const TiXmlElement* element, const char* name)
{
    sMgHitBounds bounds;
    for (const CV50::TVec2& point : contentNumber::PointList(element, name))
        bounds.Add(point);
    return bounds;
}

bool sMgHitBounds::Hit(const CV50::TPoint& point, const CV50::TVec2& position) const
{
    if (mPolygon.size() < 3)
        return false;
    const float px = float(point.x), py = float(point.y);
    // The box takes the unmoved point and includes its edges, so a point on the border is left to
    // the crossing test.
    if (px < position.x + mMinX || py < position.y + mMinY || px > position.x + mMax.x || py > position.y + mMax.y)
        return false;
    const float x = px + kHitShift, y = py + kHitShift;
    bool inside = false;
    const size_t n = mPolygon.size();
    for (size_t i = 0; i < n; ++i) {
        const CV50::TVec2 a = mPolygon[i] + position;
        const CV50::TVec2 b = mPolygon[(i + 1) % n] + position;
        // Each edge owns just one of its two end heights, so a shared corner counts once. Level
        // edges fail both halves, which keeps the division below from dividing by zero.
        if ((y >= a.y && y < b.y) || (y >= b.y && y < a.y)) {
            const float edgeX = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            // For a square from 0 to 10, (5,5) passes only the left edge and hits; (10,5) passes
            // both and misses.
            if (x > edgeX)
                inside = !inside;
        }
    }
    return inside;
}
