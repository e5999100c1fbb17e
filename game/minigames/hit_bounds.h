// sMgHitBounds: the hit outline of a mini-game object (a plate, a hidden object): a polygon
// relative to the object's position with its box. A point hits when it lies inside by the
// even-odd rule, tested moved by (0.11111, 0.11111) so that a corner or an edge is never a tie;
// fewer than 3 points never hit.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"

#include <tinyxml.h>

#include <vector>

struct sMgHitBounds {
    std::vector<CV50::TVec2> mPolygon;
    float mMinY = 0.0f, mMinX = 0.0f;
    CV50::TVec2 mMax;

    // The attributes of the element in pairs (x, y), whatever their names.
    static sMgHitBounds FromAttributes(const TiXmlElement* element);
    // The attribute's "x y;x y;...": points separated by ";", text after the last ";" a point when
    // not empty (contentNumber::PointList).
    static sMgHitBounds FromList(const TiXmlElement* element, const char* name);

    bool Hit(const CV50::TPoint& point, const CV50::TVec2& position) const;

private:
    void Add(const CV50::TVec2& point);
};
