// The pointer of the fuzz targets that play a restaurant level of either family: every 12 frames
// a press on the next thing in the room, a move and a release over the one after it. The things
// are the guests waiting in line (pressed a little above their feet, on their bodies) and then
// the level's objects in list order, so that guests are dragged to the seats and the heroine is
// sent from object to object.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelpointer {

// A point in screen pixels; a position the content put far off (or nowhere) stays on an int.
inline CV50::TPoint At(const CV50::TVec2& position, float up = 0.0f)
{
    const auto pixel = [](float value) { return std::isfinite(value) ? int(std::clamp(value, -1e6f, 1e6f)) : 0; };
    return CV50::TPoint(pixel(position.x), pixel(position.y - up));
}

template <class Level>
std::vector<CV50::TPoint> Spots(Level& level)
{
    std::vector<CV50::TPoint> spots;
    if (auto* queue = level.GetQueue())
        for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
            if (auto* group = queue->GetSlot(slot))
                for (auto* guest : group->GetCustomers())
                    spots.push_back(At(guest->GetPosition(), 60.0f));
    for (auto* object : level.GetObjects())
        spots.push_back(At(object->GetPosition()));
    return spots;
}

template <class Level>
void Point(Level& level, int frame)
{
    if (frame % 4 != 0)
        return;
    const std::vector<CV50::TPoint> spots = Spots(level);
    if (spots.empty())
        return;
    const size_t n = size_t(frame / 12);
    const CV50::TPoint from = spots[n % spots.size()], to = spots[(n + 1) % spots.size()];
    switch (frame % 12) {
    case 0:
        level.OnMouseMove(from);
        level.OnMouseDown(from);
        break;
    case 4:
        level.OnMouseMove(to);
        break;
    case 8:
        level.OnMouseUp(to);
        break;
    }
}

} // namespace levelpointer
