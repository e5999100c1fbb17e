// Where on the 1024 by 768 screen a test finds something: the box around every point (on a grid
// of 4 pixels) that a hit test answers, for a message or to see whether two things meet. Shared
// by the restaurants' tutorial tests.
#pragma once
#include "core/rect.h"

#include <algorithm>
#include <string>

namespace screenarea {

struct sBox {
    int left = 99999, top = 99999, right = -1, bottom = -1;

    bool Empty() const { return right < left; }
    bool Meets(const sBox& other) const
    {
        return !Empty() && !other.Empty() && left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
    std::string Text() const
    {
        return std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) + "," +
               std::to_string(bottom);
    }
};

// The box of the screen points where hits(point) is true; empty when there is none.
template <class F>
sBox BoxOf(F hits)
{
    sBox box;
    for (int y = 0; y < 768; y += 4)
        for (int x = 0; x < 1024; x += 4)
            if (hits(CV50::TPoint(x, y))) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace screenarea
