// TPSGameObject: the shared state, the hit polygon and the apprentice-list helper.
#include "pirate/game_object.h"

#include "core/str.h"
#include "framework/build_read.h"
#include "framework/sprite_holder.h"

#include <algorithm>

// Stores the layer and position and passes both on to the click-queue marker, so overrides must
// call these versions or the marker stays behind. The hit area is made once by InitBBox, relative
// to the object, and HitBBox adds the origin at each test, so a moved object needs no new polygon.
// A layer change also marks the sprite holder dirty, if there is one.
void TPSGameObject::SetLayer(int layer)
{
    mPointer.SetLayer(layer);
    mLayer = layer;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TPSGameObject::SetPosition(const CV50::TVec2& position)
{
    mPointer.SetPosition(position);
    mPosition = position;
}

void TPSGameObject::InitPointers(const TiXmlElement* element)
{
    mPointer.Init(buildRead::OptionalChild(element, "checkmarks"));
}

void TPSGameObject::SetPointer(bool shown, int number)
{
    mPointerShown = shown;
    if (shown)
        mPointer.SetQueueNumber(number);
    else
        mPointer.Reset();
}

bool TPSGameObject::SetItem(sPSItemInfo item)
{
    mItem = item;
    return true;
}

void TPSGameObject::InitBBox(const TiXmlElement* element, sBounds& bounds)
{
    InitBBox(buildRead::ClickArea(element), bounds);
}

void TPSGameObject::InitBBox(const std::vector<CV50::TVec2>& area, sBounds& bounds)
{
    for (const CV50::TVec2& vertex : area) {
        // The first vertex sets the rectangle. Widening from the default zeros would pull in the
        // origin: a polygon from x 10 to 50 would get a left edge of 0. A second call on the same
        // bounds adds to the same polygon.
        if (bounds.mPoints.empty()) {
            bounds.mLeft = bounds.mRight = vertex.x;
            bounds.mTop = bounds.mBottom = vertex.y;
        } else {
            bounds.mLeft = std::min(bounds.mLeft, vertex.x);
            bounds.mRight = std::max(bounds.mRight, vertex.x);
            bounds.mTop = std::min(bounds.mTop, vertex.y);
            bounds.mBottom = std::max(bounds.mBottom, vertex.y);
        }
        bounds.mPoints.push_back(vertex);
    }
}

// The rectangle rejects far points cheaply; then each polygon edge crossed to the left of the
// point flips the result. For a square from 100 to 110, the point (105, 105) passes only the left
// edge and is inside. (110, 105) is shifted to x 110.11, passes both sides and is outside.
bool TPSGameObject::HitBBox(const CV50::TPoint& point, const CV50::TVec2& origin, const sBounds& bounds)
{
    const std::vector<CV50::TVec2>& points = bounds.mPoints;
    if (points.size() < 3)
        return false;
    const float px = float(point.x);
    const float py = float(point.y);
    // Points on the rectangle's edges pass on to the polygon test.
    if (py > origin.y + bounds.mBottom || origin.y + bounds.mTop > py || origin.x + bounds.mLeft > px ||
        px > origin.x + bounds.mRight)
        return false;
    // A shift slightly below 1/9 keeps the test point off every vertex and horizontal edge.
    constexpr float kShift = 0.11111f;
    const float x = px + kShift;
    const float y = py + kShift;
    bool inside = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const CV50::TVec2 a(points[i].x + origin.x, points[i].y + origin.y);
        const CV50::TVec2& next = points[(i + 1) % points.size()];
        const CV50::TVec2 b(next.x + origin.x, next.y + origin.y);
        // Counting the lower end but not the upper makes a vertex shared by two edges count once.
        // It also skips horizontal edges, so the division below never has a zero divisor.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            const float crossing = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            if (x > crossing)
                inside = !inside;
        }
    }
    return inside;
}

// Only one match goes, so duplicates count as separate wishes: taking 5 from {5, 7, 5} leaves {7,
// 5}.
void TPSGameObject::ExcludeItemFromList(int code, std::list<int>& codes)
{
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found != codes.end())
        codes.erase(found);
}
