// Fuzz target: a random walk grid and two cells (the first four bytes: start x, start y, goal x,
// goal y, any of them outside the grid), the rest one bit per cell from the top left; the search
// must end, and a found route must end on the goal's centre with each step along one axis.
#include "framework/utils.h"
#include "framework/walk_grid.h"

#include <cstdint>
#include <cstdlib>
#include <list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const CV50::TPoint start(int(data[0]) - 8, int(data[1]) - 8);
    const CV50::TPoint goal(int(data[2]) - 8, int(data[3]) - 8);
    TWalkGrid grid;
    for (int cell = 0; cell < TWalkGrid::kColumns * TWalkGrid::kRows; ++cell) {
        const size_t byte = 4 + size_t(cell) / 8;
        const bool walkable = byte < size && (data[byte] >> (cell % 8)) & 1;
        grid.SetWalkable(CV50::TPoint(cell % TWalkGrid::kColumns, cell / TWalkGrid::kColumns), walkable);
    }
    std::list<CV50::TVec2> route;
    if (!grid.CalcPath(start, goal, route)) {
        if (!route.empty())
            abort();
        return 0;
    }
    const CV50::TVec2 end = CalcNetToScreen(goal);
    if (route.empty() || route.back().x != end.x || route.back().y != end.y)
        abort();
    CV50::TVec2 from = CalcNetToScreen(start);
    for (const CV50::TVec2& point : route) {
        if (point.x != from.x && point.y != from.y)
            abort();
        from = point;
    }
    return 0;
}
