// TLRCustomerGroup: the spacing, the hit test and the jukebox.
#include "restaurant/customer_group.h"

#include "framework/build_read.h"
#include "restaurant/level_sources.h"
#include "restaurant/place_holder.h"

namespace {

constexpr const char* kGroupSpacingFile = levelSources::kQueue.mFile;

} // namespace

TLRCustomerGroup::TLRCustomerGroup() : TCustomerGroupBase(sGroupSeating{})
{
    Init();
}

void TLRCustomerGroup::Init()
{
    // The members' spacing in line and while dragged; left out, they stand on one spot.
    const TiXmlElement* root = buildRead::Root(CV50::str(kGroupSpacingFile), "customers_queue");
    const auto spacing = [root](const char* name) {
        return buildRead::Float(root, name, buildRead::kOffset, buildRead::Or{0.0f});
    };
    mQueueOffset = CV50::TVec2(spacing("off_between_customers_x"), 0);
    mDragOffset = CV50::TVec2(0, spacing("off_between_customers_y"));
}

bool TLRCustomerGroup::HitTest(const CV50::TPoint& point)
{
    return HitMembers([&point](TLRCustomer& member) { return member.HitTest(point); });
}

void TLRCustomerGroup::UpdateNeighbours()
{
    if (!TLRPlaceHolder::GetInstance())
        TLRPlaceHolder::Create();
    TLRPlaceHolder::GetInstance()->UpdateCustomerLinks();
}

void TLRCustomerGroup::JukeBoxIncMood()
{
    for (TLRCustomer* customer : GetCustomers())
        if (!LeftTheTable(*customer))
            customer->JukeBoxIncMood();
}
