// TLRCustomerGroup: the spacing, the hit test and the jukebox.
#include "restaurant/customer_group.h"

#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/level_sources.h"
#include "restaurant/place_holder.h"

#include <tinyxml.h>

namespace {

constexpr const char* kGroupSpacingFile = levelSources::kQueue.mFile;

} // namespace

TLRCustomerGroup::TLRCustomerGroup() : TCustomerGroupBase(sGroupSeating{})
{
    Init();
}

void TLRCustomerGroup::Init()
{
    CV50::str file(kGroupSpacingFile);
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    mQueueOffset = CV50::TVec2(kitchenXml::Float(root, "off_between_customers_x", contentNumber::kCoordinate), 0);
    mDragOffset = CV50::TVec2(0, kitchenXml::Float(root, "off_between_customers_y", contentNumber::kCoordinate));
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
