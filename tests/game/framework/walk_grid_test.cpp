// TWalkGrid and TWalkRoute: the breadth-first route search on the 70 x 48 grid and the walk along
// a route, on small hand-drawn floors.
#include "framework/walk_grid.h"
#include "framework/utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CV50::TPoint;
using CV50::TVec2;

namespace {

// The ends may come in either order, and ends that differ in both coordinates fill the whole
// rectangle: {0, 0} to {9, 9} opens 100 cells.
struct Span {
    TPoint from, to; // a straight run of walkable cells, both ends included
};

// Cells that no span covers stay blocked, which the unreachable case needs: its two runs leave
// column 5 of row 5 as a gap.
TWalkGrid Floor(std::vector<Span> const& spans)
{
    TWalkGrid grid;
    for (const Span& span : spans)
        for (int y = std::min(span.from.y, span.to.y); y <= std::max(span.from.y, span.to.y); ++y)
            for (int x = std::min(span.from.x, span.to.x); x <= std::max(span.from.x, span.to.x); ++x)
                grid.SetWalkable(TPoint(x, y), true);
    return grid;
}

// Turns route points back into cells so that the expected turns can be written as cells.
std::vector<TPoint> Cells(std::list<TVec2> const& path)
{
    std::vector<TPoint> cells;
    for (const TVec2& point : path)
        cells.push_back(CalcScreenToNet(point));
    return cells;
}

// Five full-width rows joined at alternating ends: 353 steps from (0, 0) to (69, 8).
std::vector<Span> Snake()
{
    // Each row takes 69 steps and each change of row two, through one joining cell: 5 * 69 + 4 * 2
    // = 353.
    return {{{0, 0}, {69, 0}}, {{69, 1}, {69, 1}}, {{0, 2}, {69, 2}}, {{0, 3}, {0, 3}},
            {{0, 4}, {69, 4}}, {{69, 5}, {69, 5}}, {{0, 6}, {69, 6}}, {{0, 7}, {0, 7}},
            {{0, 8}, {69, 8}}};
}

// The table fixes which cells must be walkable: neither the start nor the goal needs to be, but
// both must lie inside the grid and the cells between them must connect.
TEST(WalkGrid, RoutesAsTheirTurningPoints)
{
    struct Case {
        const char* name;
        std::vector<Span> floor;
        TPoint start, goal;
        bool found;
        // The start is left out unless it is also the goal, the goal comes last, and a failed
        // search expects an empty list.
        std::vector<TPoint> turns;
    } const cases[] = {
        {"own cell", {{{5, 5}, {5, 5}}}, {5, 5}, {5, 5}, true, {{5, 5}}},
        {"own cell off the floor", {}, {5, 5}, {5, 5}, true, {{5, 5}}},
        {"corridor", {{{2, 5}, {10, 5}}}, {2, 5}, {10, 5}, true, {{10, 5}}},
        {"goal on a counter beside the floor", {{{2, 5}, {9, 5}}}, {2, 5}, {10, 5}, true, {{10, 5}}},
        {"L", {{{2, 5}, {6, 5}}, {{6, 5}, {6, 9}}}, {2, 5}, {6, 9}, true, {{6, 5}, {6, 9}}},
        // Of equal routes the last leg runs down (or up), turning as late as the straight-on
        // rule allows.
        {"open floor, down right", {{{0, 0}, {9, 9}}}, {1, 1}, {3, 3}, true, {{3, 1}, {3, 3}}},
        {"open floor, up right", {{{0, 0}, {9, 9}}}, {1, 3}, {3, 1}, true, {{3, 3}, {3, 1}}},
        {"open floor, up left", {{{0, 0}, {9, 9}}}, {3, 3}, {1, 1}, true, {{1, 3}, {1, 1}}},
        {"unreachable", {{{2, 5}, {4, 5}}, {{6, 5}, {9, 5}}}, {2, 5}, {9, 5}, false, {}},
        {"blocked start", {}, {2, 5}, {3, 5}, true, {{3, 5}}},
        {"353 steps",
         Snake(),
         {0, 0},
         {69, 8},
         true,
         {{69, 0}, {69, 2}, {0, 2}, {0, 4}, {69, 4}, {69, 6}, {0, 6}, {0, 8}, {69, 8}}},
        {"start outside", {{{0, 0}, {9, 9}}}, {-1, 0}, {3, 3}, false, {}},
        {"goal outside", {{{60, 40}, {69, 47}}}, {65, 45}, {65, 48}, false, {}},
        {"goal past the last column", {{{60, 40}, {69, 47}}}, {65, 45}, {70, 45}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TWalkGrid grid = Floor(c.floor);
        // The list starts with a stale point, so a search that appended to it, or left it alone on
        // failure, would fail the comparison of turns.
        std::list<TVec2> path{TVec2(1, 1)};
        EXPECT_EQ(grid.CalcPath(c.start, c.goal, path), c.found);
        EXPECT_EQ(Cells(path), c.turns);
        // Comparing cells would hide an offset within a cell, so this checks that x is exactly the
        // one its cell converts to.
        for (const TVec2& point : path)
            EXPECT_EQ(CalcNetToScreen(CalcScreenToNet(point)).x, point.x);
    }
}

TEST(WalkGrid, LoadsThePathElementAndRefusesCellsOutside)
{
    TiXmlDocument document;
    // Both p and cell elements set cells, so the element's name does not matter.
    document.Parse("<path><p x='0' y='0'/><cell x='69' y='47'/><p x='70' y='3'/><p x='3' y='48'/>"
                   "<p x='-1' y='2'/><p y='4'/></path>");
    TWalkGrid grid;
    // Set before loading, so that the check below can tell a cleared grid from one merely added
    // to.
    grid.SetWalkable(TPoint(9, 9), true);
    grid.Load(document.RootElement());
    EXPECT_TRUE(grid.IsWalkable(TPoint(0, 0)));
    EXPECT_TRUE(grid.IsWalkable(TPoint(69, 47)));
    EXPECT_TRUE(grid.IsWalkable(TPoint(0, 4))) << "a missing x reads as column 0";
    EXPECT_FALSE(grid.IsWalkable(TPoint(9, 9))) << "loading starts from an empty grid";
    // Column 70 of row 3 must not spill into the next row: counted row by row it would be 3 * 70 +
    // 70 = 280, the same as (0, 4), which is walkable here.
    for (TPoint outside : {TPoint(70, 3), TPoint(3, 48), TPoint(-1, 2)}) {
        EXPECT_FALSE(grid.IsWalkable(outside));
        EXPECT_FALSE(grid.SetWalkable(outside, true));
    }
    // A null element still empties the grid, so (0, 0), loaded above, is blocked again.
    grid.Load(nullptr);
    EXPECT_FALSE(grid.IsWalkable(TPoint(0, 0)));
}

// Each segment takes a Turn, which picks the pose and starts the walk, then Advance calls until
// the point is reached.
TEST(WalkRoute, TurnsWalksAndEndsOnEachPoint)
{
    TWalkRoute route;
    route.Points() = {TVec2(40, 8), TVec2(40, 40)};
    TVec2 position(8, 8);

    // Between segments the walker only turns toward the next point.
    EXPECT_EQ(route.Turn(position), TWalkRoute::kRight);
    EXPECT_TRUE(route.Walking());
    position = route.Advance(position, 20);
    EXPECT_EQ(position.x, 28);
    // An overshoot ends exactly on the point, and the leftover is not walked.
    position = route.Advance(position, 30);
    // 28 + 30 would be 58; the walker stops at 40 and the other 18 are dropped.
    EXPECT_EQ(position.x, 40);
    EXPECT_EQ(position.y, 8);
    // Arrival removes the point and ends the segment, so the next one needs its own Turn.
    EXPECT_FALSE(route.Walking());
    EXPECT_EQ(route.Points().size(), 1u);

    // Screen y grows downward, so going from y 8 to y 40 is down.
    EXPECT_EQ(route.Turn(position), TWalkRoute::kDown);
    position = route.Advance(position, 100);
    EXPECT_EQ(position.y, 40);
    EXPECT_TRUE(route.Empty());

    struct Case {
        TVec2 target;
        int pose;
    } const turns[] = {{{0, 40}, TWalkRoute::kLeft}, {{40, 0}, TWalkRoute::kUp}, {{40, 40}, TWalkRoute::kStand}};
    // The position stays at (40, 40) for all three cases, because each result goes into a separate
    // variable.
    for (const Case& c : turns) {
        route.Clear();
        route.Points() = {c.target};
        EXPECT_EQ(route.Turn(position), c.pose);
        // In the last case the route is already empty here, so even a distance of 1000 must leave
        // the walker in place.
        const TVec2 after = route.Advance(position, 1000);
        EXPECT_EQ(after.x, c.target.x);
        EXPECT_EQ(after.y, c.target.y);
    }
    // Standing on the point: it is dropped at the turn and the walker stays.
    EXPECT_TRUE(route.Empty());
}

} // namespace
