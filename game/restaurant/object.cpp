// TLRObject: the shared reading, placing and hit test of restaurant objects.
#include "restaurant/object.h"

#include "framework/build_read.h"
#include "framework/math.h"
#include "framework/sprite_holder.h"

// Gives every restaurant object its click polygon, control point, markers, place and layer from
// its level element. Init reads what clicking needs, and SetupPos then applies the place and layer
// through the virtual setters, so subclasses move their sprites too. The polygon stays relative to
// the position, so moving an object needs no new reading.
void TLRObject::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    if (!level)
        return;
    ReadClickArea(level);
    InitPointers(level);
    const CV50::TVec2 cell = buildRead::Pair(level, "control_pnt", buildRead::kGridColumn, buildRead::kGridRow);
    mControlPoint = CV50::TPoint(int(cell.x), int(cell.y));
}

void TLRObject::ReadClickArea(const TiXmlElement* element)
{
    // Cleared first, so a second reading replaces the polygon and does not extend it.
    mBBox.Clear();
    mBBox.BeginUpdate();
    for (const CV50::TVec2& point : buildRead::ClickArea(element, "bbox"))
        mBBox.AddPoint(point);
    mBBox.EndUpdate();
}

bool TLRObject::HitTest(const CV50::TPoint& point)
{
    if (mLocked)
        return false;
    // The click is moved into the polygon's own coordinates: for an object at (100, 50), a click
    // at (110, 70) is tested as (10, 20).
    const CV50::TVec2 local(float(point.x) - mPos.x, float(point.y) - mPos.y);
    return Math::PointInPolygon(local, mBBox);
}

void TLRObject::SetPointer(bool on, int number)
{
    mPointed = on;
    if (on)
        mPointer.SetQueueNumber(number);
    else
        mPointer.Reset();
}

void TLRObject::SetLayer(int layer)
{
    mPointer.SetLayer(layer);
    mLayer = layer;
    // Marks the sprites for sorting again; without a holder the layer is still stored.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

void TLRObject::SetPosition(const CV50::TVec2& position)
{
    mPointer.SetPosition(position);
    mPos = position;
}

void TLRObject::InitPointers(const TiXmlElement* element)
{
    mPointer.Init(buildRead::OptionalChild(element, "checkmarks"));
}

void TLRObject::SetupPos(const TiXmlElement* level)
{
    if (level)
        mPos = buildRead::BoardPlace(level, "pos");
    // Called even for a null element, so that a subclass still places its sprites at the position
    // held so far.
    SetPosition(mPos);
    SetupLayer(level);
}

void TLRObject::SetupLayer(const TiXmlElement* level)
{
    if (level)
        mLayer = buildRead::Int(level, "layer", buildRead::kLayer);
    SetLayer(mLayer);
}
