// sMgHitBounds: the box is checked first; the crossing test then counts the edges left of the
// moved point.
#include "minigames/hit_bounds.h"

#include "framework/content_number.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kHitShift = 0.11111f;
}

void sMgHitBounds::Add(const CV50::TVec2& point)
{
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
    const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr;
    while (attribute && attribute->Next()) {
        double point[] = {attribute->DoubleValue(), attribute->Next()->DoubleValue()};
        for (double& number : point)
            if (!contentNumber::Hold(number, contentNumber::kCoordinate,
                                     contentNumber::Where(element, attribute->Name()), contentNumber::eOutOfRange::kClamp))
                number = 0.0;
        bounds.Add(CV50::TVec2(float(point[0]), float(point[1])));
        attribute = attribute->Next()->Next();
    }
    return bounds;
}

sMgHitBounds sMgHitBounds::FromText(const CV50::str& text, const CV50::str& where)
{
    sMgHitBounds bounds;
    const std::string all(text.view());
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        const std::string point = all.substr(start, end - start);
        if (point.find_first_not_of(" \t\r\n") != std::string::npos)
            bounds.Add(contentNumber::Vec2(CV50::str(point.c_str()), where, contentNumber::kCoordinate));
        start = end + 1;
    }
    return bounds;
}

bool sMgHitBounds::Hit(const CV50::TPoint& point, const CV50::TVec2& position) const
{
    if (mPolygon.size() < 3)
        return false;
    const float px = float(point.x), py = float(point.y);
    if (px < position.x + mMinX || py < position.y + mMinY || px > position.x + mMax.x || py > position.y + mMax.y)
        return false;
    const float x = px + kHitShift, y = py + kHitShift;
    bool inside = false;
    const size_t n = mPolygon.size();
    for (size_t i = 0; i < n; ++i) {
        const CV50::TVec2 a = mPolygon[i] + position;
        const CV50::TVec2 b = mPolygon[(i + 1) % n] + position;
        if ((y >= a.y && y < b.y) || (y >= b.y && y < a.y)) {
            const float edgeX = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            if (x > edgeX)
                inside = !inside;
        }
    }
    return inside;
}
