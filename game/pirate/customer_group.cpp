// TPSCustomerGroup: the spacing, the hit test and the scale.
#include "pirate/customer_group.h"

#include "framework/build_read.h"
#include "pirate/place_holder.h"
#include "restaurant/level_sources.h"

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
    const TiXmlElement* queue = buildRead::Root(kGroupQueueFile, levelSources::kShipQueue.mRoot);
    // The members stand side by side in line and one above another while dragged.
    mQueueOffset = CV50::TVec2(buildRead::Float(queue, "off_between_customers_x", buildRead::kOffset, buildRead::Or{0.0f}), 0.0f);
    mDragOffset = CV50::TVec2(0.0f, buildRead::Float(queue, "off_between_customers_y", buildRead::kOffset, buildRead::Or{0.0f}));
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
