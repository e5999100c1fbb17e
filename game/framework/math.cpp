// Math: fixed tolerances of 1e-5 decide "on the line" and "parallel".
#include "framework/math.h"

#include "framework/poly.h"

#include <cmath>

namespace {
// Builds its tests on one another: a cross product places a point against a directed edge, those
// placements drive the point-in-polygon count, and two polygons are compared by bounding circles,
// then edges, then containment. Polygon loops read index Count() for the closing edge, so Poly has
// to return its first vertex there.
constexpr float kGeometryEpsilon = 1e-5f;
}

int Math::ClassifyPointAboutLine(const CV50::TVec2& p, const CV50::TVec2& a, const CV50::TVec2& b)
{
    const CV50::TVec2 d = b - a;
    const CV50::TVec2 q = p - a;
    // Twice the signed area of the triangle a, b, p. For a = (0,0), b = (10,0), p = (5,2) it is 10
    // * 2 - 5 * 0 = 20, hence kLeft.
    const float cross = d.x * q.y - q.x * d.y;
    if (cross > kGeometryEpsilon)
        return kLeft;
    if (cross < -kGeometryEpsilon)
        return kRight;
    // Must precede the length test, which ignores direction: with b - a = (10,0), a point at q =
    // (-20,0) would otherwise count as beyond b.
    if (d.x * q.x < -kGeometryEpsilon || d.y * q.y < -kGeometryEpsilon)
        return kBehind;
    if (q.LengthSquared() > d.LengthSquared())
        return kBeyond;
    if (std::fabs(p.x - a.x) < kGeometryEpsilon && std::fabs(p.y - a.y) < kGeometryEpsilon)
        return kOrigin;
    if (std::fabs(p.x - b.x) < kGeometryEpsilon && std::fabs(p.y - b.y) < kGeometryEpsilon)
        return kDestination;
    return kBetween;
}

bool Math::IntersectLines(const CV50::TVec2& a1, const CV50::TVec2& a2, const CV50::TVec2& b1,
                          const CV50::TVec2& b2, CV50::TVec2& out, bool infinite)
{
    const CV50::TVec2 d1 = a2 - a1;
    const CV50::TVec2 d2 = b2 - b1;
    const CV50::TVec2 d3 = a1 - b1;
    const float det = d2.y * d1.x - d2.x * d1.y;
    if (std::fabs(det) < kGeometryEpsilon)
        return false;
    // t and u are the fractions along each segment. For (0,0)-(10,0) and (5,-5)-(5,5), det is 100
    // and both are 0.5, so the meeting is (5,0).
    const float t = (d2.x * d3.y - d2.y * d3.x) / det;
    const float u = (d1.x * d3.y - d1.y * d3.x) / det;
    if (!infinite && (t < 0 || t > 1 || u < 0 || u > 1))
        return false;
    out = a1 + d1 * t;
    return true;
}

bool Math::IntersectCircles(const CV50::TVec2& c1, float r1, const CV50::TVec2& c2, float r2)
{
    const float reach = r1 + r2;
    return reach * reach >= (c1 - c2).LengthSquared();
}

int Math::ClassifyPointAboutPolygon(const CV50::TVec2& p, const Poly& polygon, const CV50::TVec2& offset)
{
    bool outside = true;
    for (unsigned long i = 0; i < polygon.Count(); ++i) {
        const CV50::TVec2 from = polygon[i] + offset;
        const CV50::TVec2 to = polygon[i + 1] + offset;
        switch (ClassifyPointAboutLine(p, from, to)) {
        case kBetween:
        case kOrigin:
        case kDestination:
            return kBoundary;
        case kLeft:
            // Leaving out the lower end and including the upper one makes a vertex shared by two
            // rising edges count once; horizontal edges never count.
            if (from.y < p.y && p.y <= to.y)
                outside = !outside;
            break;
        case kRight:
            if (to.y < p.y && p.y <= from.y)
                outside = !outside;
            break;
        default:
            break;
        }
    }
    return outside ? kOutside : kInside;
}

bool Math::PointInPolygon(const CV50::TVec2& p, const Poly& polygon)
{
    const CV50::TVec2& lo = polygon.GetMin();
    const CV50::TVec2& hi = polygon.GetMax();
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y)
        return false;
    return ClassifyPointAboutPolygon(p, polygon, {0, 0}) == kInside;
}

int Math::ClassifyPolygonAboutPolygon(const Poly& a, const Poly& b)
{
    if (a.Count() == 0 || b.Count() == 0 ||
        !IntersectCircles(a.GetCentre(), a.GetRadius(), b.GetCentre(), b.GetRadius()))
        return kApart;
    CV50::TVec2 meeting;
    for (unsigned long i = 0; i < a.Count(); ++i)
        for (unsigned long j = 0; j < b.Count(); ++j)
            if (IntersectLines(a[i], a[i + 1], b[j], b[j + 1], meeting, false))
                return kCrossing;
    // With no edges crossing, one vertex answers for its whole polygon.
    if (PointInPolygon(a[0], b))
        return kAInsideB;
    if (PointInPolygon(b[0], a))
        return kBInsideA;
    return kApart;
}

bool Math::IntersectPolygons(const Poly& a, const Poly& b)
{
    return ClassifyPolygonAboutPolygon(a, b) != kApart;
}
