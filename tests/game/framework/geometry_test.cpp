// Poly and Math: hit-area polygons and the classical point, segment and polygon tests.
#include "framework/math.h"
#include "framework/poly.h"

#include <gtest/gtest.h>

using CV50::TVec2;

namespace {

// Corners run from the low corner along x first, then along y, so index 0 and index 2 are opposite
// corners. The tests that compare corners by index rely on this order.
Poly SquarePoly(float x0, float y0, float size)
{
    Poly square;
    square.AddPoint({x0, y0});
    square.AddPoint({x0 + size, y0});
    square.AddPoint({x0 + size, y0 + size});
    square.AddPoint({x0, y0 + size});
    return square;
}

TEST(Geometry, PointsAgainstTheSquare)
{
    const Poly square = SquarePoly(0, 0, 10);
    struct Case {
        TVec2 p;
        int code;
    } const cases[] = {
        {{5, 5}, Math::kInside}, {{10, 5}, Math::kBoundary}, {{15, 5}, Math::kOutside},
        {{5, 10}, Math::kBoundary}, {{0, 0}, Math::kBoundary}, {{-1, 5}, Math::kOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(Math::ClassifyPointAboutPolygon(c.p, square, {0, 0}), c.code);
        // PointInPolygon is the strict form: a point on an edge or corner counts as not inside.
        // For (10, 5) the classification is kBoundary, so the expected result here is false.
        EXPECT_EQ(Math::PointInPolygon(c.p, square), c.code == Math::kInside);
    }
    // The last argument is an offset between polygon and point. With {10, 0} the square covers x
    // from 10 to 20, so (15, 5) is inside, while the table above has the same point outside at
    // offset zero.
    EXPECT_EQ(Math::ClassifyPointAboutPolygon({15, 5}, square, {10, 0}), Math::kInside);
}

TEST(Geometry, PointsAgainstADirectedSegment)
{
    // The segment runs from (0, 0) to (1, 0), and its direction matters: swapping the ends would
    // swap kLeft with kRight and kBeyond with kBehind. Points on the line get one of five codes,
    // with each end point told apart from the stretch between them.
    struct Case {
        TVec2 p;
        int code;
    } const cases[] = {
        {{2, 0}, Math::kBeyond}, {{-1, 0}, Math::kBehind}, {{0.5f, 0}, Math::kBetween},
        {{0, 0}, Math::kOrigin}, {{1, 0}, Math::kDestination}, {{0.5f, 1}, Math::kLeft},
        {{0.5f, -1}, Math::kRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math::ClassifyPointAboutLine(c.p, {0, 0}, {1, 0}), c.code) << c.p.x << "," << c.p.y;
}

TEST(Geometry, SegmentIntersections)
{
    // With infinite set, the segments count as whole lines. The last case repeats the one before
    // it with only that flag changed: (5, 0) lies past the end of the first segment at x = 1, so
    // it is a meeting point for the lines alone. Parallel input never meets, even where the
    // segments share the stretch from x = 1 to 2.
    struct Case {
        const char* what;
        TVec2 a1, a2, b1, b2;
        bool infinite;
        bool meet;
        TVec2 at;
    } const cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, false, true, {1, 1}},
        {"meeting at an end point", {0, 0}, {1, 0}, {1, 0}, {1, 5}, false, true, {1, 0}},
        {"parallel and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, {}},
        {"parallel, infinite", {0, 0}, {2, 0}, {0, 1}, {2, 1}, true, false, {}},
        {"apart as segments", {0, 0}, {1, 0}, {5, -1}, {5, 1}, false, false, {}},
        {"meeting as lines", {0, 0}, {1, 0}, {5, -1}, {5, 1}, true, true, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case meets at (-7, -7), so a write to the output on a failed intersection shows up.
        TVec2 out{-7, -7};
        EXPECT_EQ(Math::IntersectLines(c.a1, c.a2, c.b1, c.b2, out, c.infinite), c.meet);
        const TVec2 expected = c.meet ? c.at : TVec2{-7, -7}; // untouched when they do not meet
        EXPECT_NEAR(out.x, expected.x, 1e-5f);
        EXPECT_NEAR(out.y, expected.y, 1e-5f);
    }
    // The radii 1 and 2 add up to 3, exactly the distance between the centres; at 3.1 the circles
    // are apart.
    EXPECT_TRUE(Math::IntersectCircles({0, 0}, 1, {3, 0}, 2)); // touching counts
    EXPECT_FALSE(Math::IntersectCircles({0, 0}, 1, {3.1f, 0}, 2));
}

TEST(Geometry, PolygonsAgainstPolygons)
{
    const Poly big = SquarePoly(0, 0, 10);
    const Poly small = SquarePoly(2, 2, 3);
    // Covers 8 to 13 on both axes, so it shares only the corner from 8 to 10 with the big square.
    const Poly crossing = SquarePoly(8, 8, 5);
    const Poly far = SquarePoly(100, 100, 1);
    const Poly empty;
    EXPECT_EQ(Math::ClassifyPolygonAboutPolygon(small, big), Math::kAInsideB);
    EXPECT_EQ(Math::ClassifyPolygonAboutPolygon(big, small), Math::kBInsideA);
    EXPECT_EQ(Math::ClassifyPolygonAboutPolygon(big, crossing), Math::kCrossing);
    EXPECT_EQ(Math::ClassifyPolygonAboutPolygon(big, far), Math::kApart);
    // An empty polygon is apart from everything, not inside it.
    EXPECT_EQ(Math::ClassifyPolygonAboutPolygon(big, empty), Math::kApart);
    EXPECT_TRUE(Math::IntersectPolygons(small, big));
    EXPECT_FALSE(Math::IntersectPolygons(empty, empty));
    EXPECT_FALSE(Math::PointInPolygon({0, 0}, empty));
}

TEST(Geometry, IndexingWrapsAndAnEmptyPolygonGivesZero)
{
    const Poly square = SquarePoly(1, 2, 10);
    // Indexes wrap by the point count: with four points, 4 gives point 0 and 6 gives point 2.
    EXPECT_EQ(square[4].x, square[0].x);
    EXPECT_EQ(square[4].y, square[0].y);
    EXPECT_EQ(square[6].x, square[2].x);
    const Poly empty;
    // With no points there is no count to wrap by, so any index has to give a zero point.
    EXPECT_EQ(empty[0].x, 0.0f);
    EXPECT_EQ(empty[3].y, 0.0f);
}

TEST(Geometry, LoadingAndBounds)
{
    TiXmlElement three("hit");
    three.SetAttribute("x1", "1");
    three.SetAttribute("y1", "2");
    // There is no y2 to go with x2, so the unpaired value is dropped and one point remains.
    three.SetAttribute("x2", "3");
    Poly poly;
    poly.Load(&three);
    ASSERT_EQ(poly.Count(), 1u);
    EXPECT_EQ(poly[0].x, 1.0f);
    EXPECT_EQ(poly[0].y, 2.0f);

    TiXmlElement hit("hit");
    // Attribute names play no part, only their order: the values 0, 4, 4, 4, 0, 4 pair up into
    // three points. Loading into the polygon that already holds a point also shows that Load
    // replaces the old points, as appending would give four.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        hit.SetAttribute(name, name[0] == 'a' || name[0] == 'e' ? "0" : "4");
    poly.Load(&hit); // (0, 4), (4, 4), (0, 4)... in attribute order
    EXPECT_EQ(poly.Count(), 3u);

    Poly moved;
    moved.BeginUpdate();
    moved.AddPoint({0, 0});
    moved.AddPoint({4, 2});
    moved.EndUpdate();
    // The points (0, 0) and (4, 2) become (10, 20) and (14, 22), and the bounds must move with
    // them, which puts the centre at x = 12.
    moved.Translate({10, 20});
    EXPECT_EQ(moved.GetMin().x, 10.0f);
    EXPECT_EQ(moved.GetMax().y, 22.0f);
    EXPECT_EQ(moved.GetCentre().x, 12.0f);
    EXPECT_TRUE(Math::PointInPolygon({12, 20.5f}, SquarePoly(10, 20, 4)));

    Poly copy;
    copy.BeginUpdate();
    // Assignment takes over the points and bounds but not the update state. If the closed state of
    // the source came along, the next AddPoint would raise the maximum to 100 at once.
    copy = moved;
    copy.AddPoint({100, 100}); // the copy's own flag: its bounds wait for EndUpdate
    EXPECT_EQ(copy.GetMax().x, 14.0f);
    copy.EndUpdate();
    EXPECT_EQ(copy.GetMax().x, 100.0f);
}

} // namespace
