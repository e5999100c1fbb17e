// Walk grid: the search runs waves over an int copy of the grid, so a route of any length fits.
#include "framework/walk_grid.h"
#include "framework/content_number.h"

#include <deque>
#include <vector>

#include "assets/asset_faults.h"
#include "framework/utils.h"

using CV50::TPoint;
using CV50::TVec2;

void TWalkGrid::Load(const TiXmlElement* path)
{
    Clear();
    if (!path)
        return;
    for (const TiXmlElement* child = path->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // A number beyond every grid is held at the range's end, a cell SetWalkable passes over.
        using namespace contentNumber;
        SetWalkable(TPoint(Int(child, "x", kCoordinate, 0, eOutOfRange::kClamp),
                           Int(child, "y", kCoordinate, 0, eOutOfRange::kClamp)),
                    true);
    }
}

bool TWalkGrid::SetWalkable(TPoint const& cell, bool walkable)
{
    if (!Contains(cell))
        return false;
    mCells[Index(cell)] = walkable ? 1 : 0;
    return true;
}

bool TWalkGrid::IsWalkable(TPoint const& cell) const
{
    return Contains(cell) && mCells[Index(cell)] != 0;
}

namespace {

// Values of the work grid: distances from the start count up from 1.
constexpr int kBlocked = 0;
constexpr int kFree = -1;
constexpr int kGoal = -2;

// The neighbours in the order the waves visit them and the trace-back tests them.
constexpr TPoint kSteps[4] = {TPoint(-1, 0), TPoint(1, 0), TPoint(0, -1), TPoint(0, 1)};

TPoint Plus(TPoint a, TPoint b) { return TPoint(a.x + b.x, a.y + b.y); }
TPoint Minus(TPoint a, TPoint b) { return TPoint(a.x - b.x, a.y - b.y); }

} // namespace

bool TWalkGrid::CalcPath(TPoint const& start, TPoint const& goal, std::list<TVec2>& path) const
{
    path.clear();
    if (!Contains(start) || !Contains(goal)) {
        // A place of the files outside the grid: every walk to it meets it, and it is named once.
        CV50::qnWriteFaultOnce(CV50::str::getFormatted(
            "ERROR: no walk from cell (%d, %d) to cell (%d, %d): outside the %dx%d grid",
                                                 start.x, start.y, goal.x, goal.y, kColumns, kRows));
        return false;
    }
    if (start == goal) {
        path.push_back(CalcNetToScreen(goal));
        return true;
    }

    std::vector<int> work(mCells.size());
    for (size_t i = 0; i < mCells.size(); ++i)
        work[i] = mCells[i] ? kFree : kBlocked;
    work[Index(start)] = 1;
    work[Index(goal)] = kGoal;

    // Whole waves: the wave that reaches the goal is finished before the search stops.
    std::deque<TPoint> front{start};
    bool reached = false;
    while (!reached && !front.empty()) {
        for (size_t n = front.size(); n > 0; --n) {
            const TPoint cell = front.front();
            front.pop_front();
            const int distance = work[Index(cell)] + 1;
            for (const TPoint& step : kSteps) {
                const TPoint next = Plus(cell, step);
                if (!Contains(next))
                    continue;
                int& value = work[Index(next)];
                if (value == kFree) {
                    value = distance;
                    front.push_back(next);
                } else if (value == kGoal) {
                    value = distance;
                    reached = true;
                }
            }
        }
    }
    if (!reached)
        return false;

    // Back from the goal, one cell nearer the start each step; a cell where the step changes
    // is a turning point.
    TPoint cell = goal;
    TPoint previous(0, 0);
    while (work[Index(cell)] != 1) {
        const int want = work[Index(cell)] - 1;
        const TPoint straight = Minus(cell, previous);
        TPoint next = cell;
        if ((previous.x != 0 || previous.y != 0) && Contains(straight) && work[Index(straight)] == want) {
            next = straight;
        } else {
            for (const TPoint& step : kSteps) {
                const TPoint candidate = Plus(cell, step);
                if (Contains(candidate) && work[Index(candidate)] == want)
                    next = candidate;
            }
        }
        const TPoint step = Minus(cell, next);
        if (step != previous)
            path.push_front(CalcNetToScreen(cell));
        previous = step;
        cell = next;
    }
    return true;
}

void TWalkRoute::Clear()
{
    mPoints.clear();
    mDirection = TVec2();
}

int TWalkRoute::Turn(TVec2 const& position)
{
    if (mPoints.empty())
        return kStand;
    const TVec2 difference(mPoints.front().x - position.x, mPoints.front().y - position.y);
    if (difference.x < 0) {
        mDirection = TVec2(-1, 0);
        return kLeft;
    }
    if (difference.x > 0) {
        mDirection = TVec2(1, 0);
        return kRight;
    }
    if (difference.y > 0) {
        mDirection = TVec2(0, 1);
        return kDown;
    }
    if (difference.y < 0) {
        mDirection = TVec2(0, -1);
        return kUp;
    }
    mPoints.pop_front();
    return kStand;
}

TVec2 TWalkRoute::Advance(TVec2 const& position, float distance)
{
    if (mPoints.empty() || !Walking())
        return position;
    const TVec2 target = mPoints.front();
    const TVec2 next(position.x + mDirection.x * distance, position.y + mDirection.y * distance);
    bool arrived = false;
    if (mDirection.y > 0)
        arrived = next.x > target.x || next.y > target.y;
    else if (mDirection.x > 0)
        arrived = next.x > target.x || next.y < target.y;
    else if (mDirection.y < 0)
        arrived = next.x < target.x || next.y < target.y;
    else
        arrived = next.x < target.x || next.y > target.y;
    if (!arrived)
        return next;
    mPoints.pop_front();
    mDirection = TVec2();
    return target;
}
