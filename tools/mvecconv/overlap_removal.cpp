// Overlap removal: contours flattened to integer polygons in the format's 1/128 units, grouped
// by contact, and each group either kept, dropped or replaced by its union (Clipper).
#include "overlap_removal.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace mvec {

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Polygon coordinates are the format's own 1/128 font units, so a union's corners land on
// values the image can hold exactly.
constexpr double kFixed = 128.0;
// Largest distance of a flattened curve from the true one: 1/20 font unit, a hundredth of a
// pixel at 40 pixels per em.
constexpr double kFlatness = kFixed / 20;

IntPoint ToFixed(double x, double y)
{
    return IntPoint(ClipperLib::cInt(std::llround(x * kFixed)), ClipperLib::cInt(std::llround(y * kFixed)));
}

struct Contour {
    std::vector<OutlinePoint> points; // starts with its move
    Path polygon;                     // flattened, closed implicitly, no repeated points
    IntPoint low, high;               // bounds of the polygon
};

void AddPolygonPoint(Path& polygon, IntPoint p)
{
    if (polygon.empty() || polygon.back() != p)
        polygon.push_back(p);
}

// Lines as they are, each quadratic in as many chords as keep it within kFlatness.
Path Flatten(const std::vector<OutlinePoint>& points)
{
    Path polygon;
    double x = 0, y = 0;
    for (const OutlinePoint& p : points) {
        if (p.command == kCmdCurve) {
            const double bendX = (x - 2 * p.cx + p.x) * kFixed, bendY = (y - 2 * p.cy + p.y) * kFixed;
            const int pieces = std::clamp(int(std::ceil(std::sqrt(std::hypot(bendX, bendY) / (4 * kFlatness)))), 1, 64);
            for (int i = 1; i < pieces; ++i) {
                const double t = double(i) / pieces, u = 1 - t;
                AddPolygonPoint(polygon, ToFixed(u * u * x + 2 * t * u * p.cx + t * t * p.x,
                                                 u * u * y + 2 * t * u * p.cy + t * t * p.y));
            }
        }
        AddPolygonPoint(polygon, ToFixed(p.x, p.y));
        x = p.x;
        y = p.y;
    }
    while (polygon.size() > 1 && polygon.back() == polygon.front())
        polygon.pop_back();
    return polygon;
}

int Side(IntPoint a, IntPoint b, IntPoint c)
{
    const int64_t cross = int64_t(b.X - a.X) * (c.Y - a.Y) - int64_t(c.X - a.X) * (b.Y - a.Y);
    return (cross > 0) - (cross < 0);
}

// c lies on the line through a and b: is it between them?
bool Within(IntPoint a, IntPoint b, IntPoint c)
{
    return std::min(a.X, b.X) <= c.X && c.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= c.Y &&
           c.Y <= std::max(a.Y, b.Y);
}

// True when the segments cross or touch, end points and collinear overlaps included.
bool SegmentsMeet(IntPoint p1, IntPoint p2, IntPoint q1, IntPoint q2)
{
    const int d1 = Side(q1, q2, p1), d2 = Side(q1, q2, p2), d3 = Side(p1, p2, q1), d4 = Side(p1, p2, q2);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && Within(q1, q2, p1)) || (d2 == 0 && Within(q1, q2, p2)) || (d3 == 0 && Within(p1, p2, q1)) ||
           (d4 == 0 && Within(p1, p2, q2));
}

bool BoundsMeet(IntPoint lowA, IntPoint highA, IntPoint lowB, IntPoint highB)
{
    return lowA.X <= highB.X && lowB.X <= highA.X && lowA.Y <= highB.Y && lowB.Y <= highA.Y;
}

// Whether two contours meet, or (a == b) whether a contour meets itself away from the corners
// where one of its segments follows another.
bool ContoursMeet(const Contour& a, const Contour& b)
{
    if (!BoundsMeet(a.low, a.high, b.low, b.high))
        return false;
    const size_t n = a.polygon.size(), m = b.polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const IntPoint p1 = a.polygon[i], p2 = a.polygon[(i + 1) % n];
        const IntPoint low(std::min(p1.X, p2.X), std::min(p1.Y, p2.Y)), high(std::max(p1.X, p2.X), std::max(p1.Y, p2.Y));
        if (!BoundsMeet(low, high, b.low, b.high))
            continue;
        for (size_t j = &a == &b ? i + 2 : 0; j < m; ++j) {
            if (&a == &b && i == 0 && j == n - 1)
                continue; // the closing segment follows the first
            const IntPoint q1 = b.polygon[j], q2 = b.polygon[(j + 1) % m];
            if (SegmentsMeet(p1, p2, q1, q2))
                return true;
        }
    }
    return false;
}

// The polygon's winding number around a point that does not lie on it.
int Winding(const Path& polygon, IntPoint point)
{
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const IntPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.Y <= point.Y) {
            if (b.Y > point.Y && Side(a, b, point) > 0)
                ++winding;
        } else if (b.Y <= point.Y && Side(a, b, point) < 0) {
            --winding;
        }
    }
    return winding;
}

size_t Root(std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The outline of {winding of the group + offset != 0}: the offset (the winding that the other
// contours add where the group lies) joins as that many turns of a frame around the group,
// whose own outline is then dropped again.
Paths UnionOutline(const std::vector<const Contour*>& group, int offset)
{
    ClipperLib::Clipper clipper;
    IntPoint low = group.front()->low, high = group.front()->high;
    for (const Contour* c : group) {
        clipper.AddPath(c->polygon, ClipperLib::ptSubject, true);
        low = IntPoint(std::min(low.X, c->low.X), std::min(low.Y, c->low.Y));
        high = IntPoint(std::max(high.X, c->high.X), std::max(high.Y, c->high.Y));
    }
    low = IntPoint(low.X - 1, low.Y - 1);
    high = IntPoint(high.X + 1, high.Y + 1);
    Path frame{low, IntPoint(high.X, low.Y), high, IntPoint(low.X, high.Y)};
    if ((ClipperLib::Area(frame) > 0) != (offset > 0))
        std::reverse(frame.begin(), frame.end());
    for (int i = 0; i < std::abs(offset); ++i)
        clipper.AddPath(frame, ClipperLib::ptSubject, true);
    Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    result.erase(std::remove_if(result.begin(), result.end(),
                                [&](const Path& path) {
                                    return std::any_of(path.begin(), path.end(), [&](IntPoint p) {
                                        return p.X == low.X || p.X == high.X || p.Y == low.Y || p.Y == high.Y;
                                    });
                                }),
                 result.end());
    return result;
}

void AppendPolygon(std::vector<OutlinePoint>& out, const Path& polygon)
{
    for (const IntPoint& p : polygon)
        out.push_back({&p == &polygon.front() ? kCmdMove : kCmdLine, 0, 0, p.X / kFixed, p.Y / kFixed});
    out.push_back({kCmdLine, 0, 0, polygon.front().X / kFixed, polygon.front().Y / kFixed});
}

} // namespace

std::vector<OutlinePoint> RemoveOverlaps(const std::vector<OutlinePoint>& outline)
{
    std::vector<Contour> contours;
    for (const OutlinePoint& p : outline) {
        if (p.command == kCmdMove || contours.empty())
            contours.emplace_back();
        contours.back().points.push_back(p);
    }
    // Points and lines fill nothing under either rule.
    for (Contour& c : contours)
        c.polygon = Flatten(c.points);
    contours.erase(std::remove_if(contours.begin(), contours.end(), [](const Contour& c) { return c.polygon.size() < 3; }),
                   contours.end());
    for (Contour& c : contours) {
        c.low = c.high = c.polygon.front();
        for (const IntPoint& p : c.polygon) {
            c.low = IntPoint(std::min(c.low.X, p.X), std::min(c.low.Y, p.Y));
            c.high = IntPoint(std::max(c.high.X, p.X), std::max(c.high.Y, p.Y));
        }
    }

    // Groups of contours that meet; a contour meeting itself is marked.
    const size_t count = contours.size();
    std::vector<size_t> parent(count);
    std::iota(parent.begin(), parent.end(), size_t(0));
    std::vector<bool> selfMeeting(count, false);
    for (size_t i = 0; i < count; ++i) {
        selfMeeting[i] = ContoursMeet(contours[i], contours[i]);
        for (size_t j = i + 1; j < count; ++j)
            if (Root(parent, i) != Root(parent, j) && ContoursMeet(contours[i], contours[j]))
                parent[Root(parent, j)] = Root(parent, i);
    }

    std::vector<OutlinePoint> result;
    for (size_t i = 0; i < count; ++i) {
        const size_t root = Root(parent, i);
        bool firstOfGroup = true;
        for (size_t j = 0; j < i && firstOfGroup; ++j)
            firstOfGroup = Root(parent, j) != root;
        if (!firstOfGroup)
            continue;
        std::vector<const Contour*> group;
        int offset = 0;
        const IntPoint probe = contours[i].polygon.front();
        for (size_t j = 0; j < count; ++j) {
            if (Root(parent, j) == root)
                group.push_back(&contours[j]);
            else
                offset += Winding(contours[j].polygon, probe);
        }
        if (group.size() == 1 && !selfMeeting[i]) {
            // A simple contour winds once around what it encloses (nothing when flat).
            const double area = ClipperLib::Area(contours[i].polygon);
            const int own = area > 0 ? 1 : area < 0 ? -1 : 0;
            if ((offset != 0) != (offset + own != 0))
                result.insert(result.end(), contours[i].points.begin(), contours[i].points.end());
            continue;
        }
        for (const Path& polygon : UnionOutline(group, offset))
            AppendPolygon(result, polygon);
    }
    return result;
}

} // namespace mvec
