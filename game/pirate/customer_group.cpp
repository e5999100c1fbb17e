// TPSCustomerGroup: the spacing, the hit test and the scale.
#include "pirate/customer_group.h"

#include "pirate/config.h"
#include "pirate/place_holder.h"
#include "restaurant/level_sources.h"

#include <tinyxml.h>

namespace {

constexpr const char* kGroupQueueFile = levelSources::kShipQueue.mFile;

// How the ship seats a dragged group where the other worlds do not.
constexpr sGroupSeating kShipSeating{.followersInFront = true, .firstSeatHasNoPrev = true, .releaseHidesHints = false};

} // namespace

TPSCustomerGroup::TPSCustomerGroup() : TCustomerGroupBase(kShipSeating)
{
    Init();
}

void TPSCustomerGroup::Init()
{
    const TiXmlElement* queue = PSConfig::Root(kGroupQueueFile, levelSources::kShipQueue.mRoot);
    mQueueOffset = CV50::TVec2(PSConfig::Float(queue, "off_between_customers_x", contentNumber::kCoordinate), 0.0f);
    mDragOffset = CV50::TVec2(0.0f, PSConfig::Float(queue, "off_between_customers_y", contentNumber::kCoordinate));
}

bool TPSCustomerGroup::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    return HitMembers([&](TPSCustomer& member) { return member.HitTest(point, parent); });
}

void TPSCustomerGroup::SetScale(float scale)
{
    TPSGameObject::SetScale(scale);
    TCustomerGroupBase::SetScale(scale);
}

void TPSCustomerGroup::UpdateNeighbours()
{
    if (!TPSPlaceHolder::GetInstance())
        TPSPlaceHolder::Create();
    TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
}
