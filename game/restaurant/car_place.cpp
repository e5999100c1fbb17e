// TLRCarPlace: reading the window file, the bell and the car's mood guard.
#include "restaurant/car_place.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/car.h"
#include "restaurant/customer_queue.h"
#include "restaurant/kitchen_xml.h"

#include <tinyxml.h>

namespace {

CV50::str WindowFileName()
{
    CV50::str file(TLRCarPlace::kWindowFile);
    TResourceManager::ReplaceWorldName(file);
    return file;
}

void ReportWindowFault(const CV50::str& what)
{
    CV50::qnWriteDbg("ERROR: " + WindowFileName() + " " + what);
}

} // namespace

const TiXmlElement* TLRCarPlace::WindowRoot()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(WindowFileName()) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    return root && CV50::str(root->Value()) == CV50::str("c_car_window") ? root : nullptr;
}

int TLRCarPlace::WindowLayer(const TiXmlElement* root)
{
    return kitchenXml::Layer(root, "layer");
}

TLRCarPlace::TLRCarPlace(TLRCustomerQueue* queue) : mQueue(queue)
{
    Init();
}

TLRCarPlace::~TLRCarPlace()
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        if (mBell)
            holder->RemoveChild(mBell);
}

void TLRCarPlace::Init()
{
    const TiXmlElement* root = WindowRoot();
    if (!root) {
        ReportWindowFault(CV50::str("is missing or has no c_car_window; the drive-through window stays shut"));
        return;
    }
    TLRObject::Init(root, root);
    if (!root->FirstChildElement("bbox"))
        ReportWindowFault(CV50::str("has no element bbox; the drive-through window cannot be clicked"));
    const CV50::str curve = kitchenXml::Text(root, "curve");
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources || !resources->GetXml(curve))
        ReportWindowFault("names the drive curve \"" + curve + "\", which is missing; cars stand at the window");

    constexpr contentNumber::sRange kPlace = contentNumber::kCoordinate;
    const CV50::TVec2 position(kitchenXml::Float(root, "pos_x", kPlace), kitchenXml::Float(root, "pos_y", kPlace));
    const CV50::TVec2 bellOffset(kitchenXml::Float(root, "gong_off_x", kPlace), kitchenXml::Float(root, "gong_off_y", kPlace));
    const CV50::TPoint controlPoint(kitchenXml::Int(root, "control_pnt_x", kPlace), kitchenXml::Int(root, "control_pnt_y", kPlace));
    const int layer = WindowLayer(root);

    mBell = CV50::TAnimatedSprite::Create(layer + 1);
    if (resources) {
        CV50::str bell("restaurants/{world}/interior/bell");
        TResourceManager::ReplaceWorldName(bell);
        mBell->SetTexture(resources->GetAnimTexture(bell, true));
    }
    if (TUtils* utils = TUtils::GetInstance())
        mBell->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    mBell->GetDrawSpec().mMatrix.m[2][0] = position.x + bellOffset.x;
    mBell->GetDrawSpec().mMatrix.m[2][1] = position.y + bellOffset.y;
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(mBell);

    SetPosition(position);
    SetControlPoint(controlPoint);
    SetLayer(layer);
}

TLRCar* TLRCarPlace::GetCar() const
{
    return mQueue ? mQueue->GetCar() : nullptr;
}

void TLRCarPlace::Update(float)
{
    if (TLRCar* car = GetCar())
        car->WatchFromWindow(mBell.get(), IsPointed());
}
