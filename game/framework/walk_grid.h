// Walk grid: the 70 x 48 grid of 16-pixel cells that the restaurant's walkers (the heroine, the
// apprentice, the pirate ship's heroine) move on, the breadth-first search of a route through it,
// and the walk along a found route, one frame at a time.
#pragma once
#include <tinyxml.h>

#include <array>
#include <list>

#include "core/rect.h"
#include "core/vec.h"

class TWalkGrid {
public:
    static constexpr int kColumns = 70;
    static constexpr int kRows = 48;

    // The cell the heroine of the world starts each level on: on the ship (29, 15), in the
    // submarine (26, 15), in the other restaurants (23, 15).
    static constexpr CV50::TPoint HeroineStart(int world)
    {
        return world == 1 ? CV50::TPoint(29, 15) : world == 4 ? CV50::TPoint(26, 15) : CV50::TPoint(23, 15);
    }

    static bool Contains(CV50::TPoint const& cell)
    {
        return cell.x >= 0 && cell.x < kColumns && cell.y >= 0 && cell.y < kRows;
    }

    // Every cell blocked.
    void Clear() { mCells.fill(0); }
    // Clears, then makes walkable the cell of every child of the path element (whatever its tag)
    // with its "x" (column) and "y" (row); cells outside the grid are ignored. A null element
    // leaves the grid empty.
    void Load(const TiXmlElement* path);
    // Cells outside the grid are refused (false) and never walkable.
    bool SetWalkable(CV50::TPoint const& cell, bool walkable);
    bool IsWalkable(CV50::TPoint const& cell) const;

    // Plans a route from start to goal; the start and goal cells count as walkable whatever the
    // grid says. On success path holds the screen centres of the turning points, from the first
    // turn to the goal (the start is not in it; start = goal gives the goal alone). Of equal
    // routes the search fills its waves left, right, up, down and traces back straight on where
    // it can, else preferring down, then up, right, left. False (path empty) when there is no
    // route or a cell lies outside the grid. Distances are ints: any route of the grid is found.
    bool CalcPath(CV50::TPoint const& start, CV50::TPoint const& goal, std::list<CV50::TVec2>& path) const;

private:
    static int Index(CV50::TPoint const& cell) { return cell.y * kColumns + cell.x; }
    std::array<unsigned char, kColumns * kRows> mCells{}; // 1 walkable, 0 blocked
};

// A walker's route: the points still to reach (the next first) and the direction of the segment
// being walked, (0, 0) between segments.
class TWalkRoute {
public:
    std::list<CV50::TVec2>& Points() { return mPoints; }
    const std::list<CV50::TVec2>& Points() const { return mPoints; }
    bool Empty() const { return mPoints.empty(); }
    bool Walking() const { return mDirection.x != 0.0f || mDirection.y != 0.0f; }
    const CV50::TVec2& Direction() const { return mDirection; }
    // Forgets the points and the direction: the walker stops where it is.
    void Clear();

    // Poses of a segment.
    enum ePose : int { kStand = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };
    // Between segments, standing at position: aims at the next point and answers the pose of the
    // segment; standing on it already, the point is dropped and the answer is kStand. The walker
    // does not move in such a frame. Nothing to reach: kStand.
    int Turn(CV50::TVec2 const& position);
    // Within a segment: the position after walking distance toward the next point. Reaching or
    // passing it ends exactly on it: the point is dropped and the direction cleared (the rest of
    // the distance is not walked in this frame).
    CV50::TVec2 Advance(CV50::TVec2 const& position, float distance);

private:
    std::list<CV50::TVec2> mPoints;
    CV50::TVec2 mDirection;
};
