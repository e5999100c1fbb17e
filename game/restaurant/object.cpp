// TLRObject: the shared reading, placing and hit test of restaurant objects.
#include "restaurant/object.h"

#include "core/str.h"
#include "framework/content_number.h"
#include "framework/math.h"
#include "framework/sprite_holder.h"
#include "restaurant/kitchen_xml.h"

#include <tinyxml.h>

namespace {

CV50::str Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return CV50::str(value ? value : "");
}

} // namespace

void TLRObject::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    if (!level)
        return;
    if (const TiXmlElement* bbox = level->FirstChildElement("bbox"))
        mBBox.Load(bbox);
    InitPointers(level);
    mControlPoint = contentNumber::Point(level, "control_pnt", contentNumber::kCoordinate);
}

bool TLRObject::HitTest(const CV50::TPoint& point)
{
    if (mLocked)
        return false;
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
    mPointer.Init(element ? element->FirstChildElement("checkmarks") : nullptr);
}

void TLRObject::SetupPos(const TiXmlElement* level)
{
    mPos = kitchenXml::Vec2(level, "pos");
    mLayer = kitchenXml::Layer(level, "layer");
    SetPosition(mPos);
    SetLayer(mLayer);
}
