// Poly: room for 32 vertices is reserved up front, more than any hit area uses.
#include "framework/poly.h"

#include "framework/content_number.h"

#include <algorithm>

namespace {
// Keeps a polygon's vertices together with a box and a circle round them, so that its extent is
// read without walking the points. While the bounds are valid, AddPoint and Translate adjust them
// at once; after BeginUpdate they stay stale until EndUpdate rebuilds them from the vertices. Load
// takes that batch path, so it leaves the bounds valid.
constexpr unsigned kPolyReserve = 32;
}

Poly::Poly()
{
    mPoints.reserve(kPolyReserve);
}

Poly& Poly::operator=(const Poly& other)
{
    if (this == &other)
        return *this;
    mPoints = other.mPoints;
    mMin = other.mMin;
    mMax = other.mMax;
    mCentre = other.mCentre;
    mRadius = other.mRadius;
    return *this;
}

const CV50::TVec2& Poly::operator[](unsigned long index) const
{
    // Static, because the caller is handed a reference that must outlive the call.
    static const CV50::TVec2 kNoVertex;
    return mPoints.empty() ? kNoVertex : mPoints[index % mPoints.size()];
}

void Poly::ResetBounds()
{
    mMin = {100000, 100000};
    mMax = {-100000, -100000};
    mCentre = {};
    mRadius = 0;
}

// The first vertex replaces both inverted limits: (3, 4) against 100000 and -100000 gives a box
// from (3, 4) to (3, 4).
void Poly::Widen(const CV50::TVec2& point)
{
    mMin = {std::min(mMin.x, point.x), std::min(mMin.y, point.y)};
    mMax = {std::max(mMax.x, point.x), std::max(mMax.y, point.y)};
}

// The circle runs through the box's corners: a box from (0, 0) to (6, 8) gives centre (3, 4) and
// radius 5.
void Poly::UpdateCircle()
{
    mCentre = (mMin + mMax) * 0.5f;
    mRadius = (mMax - mMin).Length() * 0.5f;
}

void Poly::AddPoint(const CV50::TVec2& point)
{
    mPoints.push_back(point);
    if (mBoundsValid) {
        Widen(point);
        UpdateCircle();
    }
}

void Poly::Clear()
{
    mPoints.clear();
    mPoints.reserve(kPolyReserve);
    ResetBounds();
}

void Poly::EndUpdate()
{
    ResetBounds();
    for (const CV50::TVec2& point : mPoints)
        Widen(point);
    // From the inverted box of an empty polygon the radius would come out at about 141421.
    if (!mPoints.empty())
        UpdateCircle();
    mBoundsValid = true;
}

void Poly::Translate(const CV50::TVec2& offset)
{
    for (CV50::TVec2& point : mPoints)
        point += offset;
    if (mBoundsValid) {
        mMin += offset;
        mMax += offset;
        mCentre += offset;
    }
}

void Poly::Load(const TiXmlElement* element)
{
    Clear();
    BeginUpdate();
    for (const CV50::TVec2& point : contentNumber::Points(element))
        mPoints.push_back(point);
    EndUpdate();
}
