// Math: the geometric tests behind hit areas: a point against a directed segment, segments and
// circles against each other, a point inside a polygon, and two polygons against each other.
#pragma once
#include "core/vec.h"

class Poly;

class Math {
public:
    // p against the directed segment from a to b.
    enum ePointLine : int {
        kLeft = 0,
        kRight = 1,
        kBeyond = 2,      // on the line, past b
        kBehind = 3,      // on the line, before a
        kBetween = 4,
        kOrigin = 5,      // at a
        kDestination = 6, // at b
    };
    enum ePointPolygon : int { kInside = 0, kOutside = 1, kBoundary = 2 };
    enum ePolygonPolygon : int { kApart = 0, kCrossing = 1, kAInsideB = 2, kBInsideA = 3 };

    static int ClassifyPointAboutLine(const CV50::TVec2& p, const CV50::TVec2& a, const CV50::TVec2& b);
    // Segments a1-a2 and b1-b2 (whole lines when infinite); ends count. Parallel lines never
    // meet, even when they overlap. out is set only on a meeting.
    static bool IntersectLines(const CV50::TVec2& a1, const CV50::TVec2& a2, const CV50::TVec2& b1,
                               const CV50::TVec2& b2, CV50::TVec2& out, bool infinite);
    // Touching circles meet.
    static bool IntersectCircles(const CV50::TVec2& c1, float r1, const CV50::TVec2& c2, float r2);
    // The polygon's vertices shifted by offset; crossings counted with the half-open rule.
    static int ClassifyPointAboutPolygon(const CV50::TVec2& p, const Poly& polygon, const CV50::TVec2& offset);
    // Strictly inside: a point on the boundary is not. Trusts the polygon's cached box.
    static bool PointInPolygon(const CV50::TVec2& p, const Poly& polygon);
    static int ClassifyPolygonAboutPolygon(const Poly& a, const Poly& b);
    static bool IntersectPolygons(const Poly& a, const Poly& b);
};
