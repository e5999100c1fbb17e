// What the tutorials' tests measure on a hint: where its arrow aims (a few pixels past the tip,
// the way it points) and is drawn, whether two drawn rectangles meet, and a rectangle for a
// message.
#pragma once
#include "core/rect.h"

#include <string>

namespace testsupport {

enum class eArrowWay { kLeft, kRight, kUp, kDown };

// The point just past the arrow's tip, inside what it points at.
inline CV50::TPoint ArrowAim(CV50::TPoint tip, eArrowWay way)
{
    constexpr int kReach = 6;
    switch (way) {
    case eArrowWay::kLeft: return {tip.x - kReach, tip.y};
    case eArrowWay::kRight: return {tip.x + kReach, tip.y};
    case eArrowWay::kUp: return {tip.x, tip.y - kReach};
    case eArrowWay::kDown: return {tip.x, tip.y + kReach};
    }
    return tip;
}

// Where the tutorials' arrow picture ("ui/surfaces/arrow", 96 x 64, its tip at (5, 32), bobbing
// 10 pixels back) is drawn for a tip and a way.
inline CV50::TRect ArrowRect(CV50::TPoint tip, eArrowWay way)
{
    constexpr int kBehind = 91 + 10, kAhead = 5, kSide = 32;
    switch (way) {
    case eArrowWay::kLeft: return {tip.x - kAhead, tip.y - kSide, tip.x + kBehind, tip.y + kSide};
    case eArrowWay::kRight: return {tip.x - kBehind, tip.y - kSide, tip.x + kAhead, tip.y + kSide};
    case eArrowWay::kUp: return {tip.x - kSide, tip.y - kAhead, tip.x + kSide, tip.y + kBehind};
    case eArrowWay::kDown: return {tip.x - kSide, tip.y - kBehind, tip.x + kSide, tip.y + kAhead};
    }
    return {tip.x, tip.y, tip.x, tip.y};
}

// Two rectangles (right and bottom edges excluded) share a pixel.
inline bool Meet(const CV50::TRect& a, const CV50::TRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline std::string Describe(const CV50::TRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

} // namespace testsupport
