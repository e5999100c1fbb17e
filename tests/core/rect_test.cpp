// Integer rectangles: signed union and intersection without normalisation.
#include <gtest/gtest.h>

#include "core/rect.h"

using namespace CV50;

namespace {

// Runs rectangle pairs through Union and Intersect, which take the outer and the inner edges, and
// checks that unordered edges come back as they were given.
TEST(Rect, UnionAndIntersect)
{
    struct Case {
        TRect a, b, united, overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 2, 20, 8}, {0, 0, 20, 10}, {5, 2, 10, 8}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, {20, 20, 10, 10}}, // disjoint: inverted
        {{-5, -8, 3, 4}, {-10, -2, 1, 1}, {-10, -8, 3, 4}, {-5, -2, 1, 1}},  // signed compares
    };
    for (const Case& c : cases) {
        TRect r;
        EXPECT_EQ(&r.Union(c.a, c.b), &r);
        EXPECT_EQ(r, c.united);
        // For the disjoint pair, the larger left edge is 20 and the smaller right edge 10, hence
        // {20, 20, 10, 10}.
        EXPECT_EQ(r.Intersect(c.a, c.b), c.overlap);
    }
}

TEST(Rect, URectKeepsValuesAsGiven)
{
    TURect r(30, 40, 10, 20);
    r.Check();
    EXPECT_EQ(r, TURect(30, 40, 10, 20));
    EXPECT_EQ(TRect(), TRect(0, 0, 0, 0));
    EXPECT_EQ(TPoint(), TPoint(0, 0));
}

} // namespace
