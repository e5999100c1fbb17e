// TPSCoffeeSt.
#include "pirate/coffee_st.h"

#include "framework/fx_support.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

#include <tinyxml.h>

namespace {

const CV50::str kBrewSound("audio/sfx/game/work_coffee.ogg");

CV50::str MachineTexture()
{
    const TUserData* user = TUserData::GetInstance();
    const bool brass = user && user->mCurrentRecord.mUpgCoffee >= 2;
    return CV50::str(brass ? "restaurants/pirate_ship/objects/coffee_st/coffee_st02"
                           : "restaurants/pirate_ship/objects/coffee_st/coffee_st01");
}

} // namespace

std::unique_ptr<TPSCoffeeSt> TPSCoffeeSt::Create()
{
    const TiXmlElement* element = PSConfig::Root(kFile, levelSources::kShipCoffee.mRoot);
    return element ? std::make_unique<TPSCoffeeSt>(element) : nullptr;
}

TPSCoffeeSt::TPSCoffeeSt(const TiXmlElement* element)
{
    InitPointers(element);
    InitBBox(element->FirstChildElement("bbox"), mBounds);
    mBrewTime = PSConfig::Float(element, "fill_time", contentNumber::kSeconds);
    mSprite = PSSprites::Animated(0, MachineTexture(), true);
    SetPosition(CV50::TVec2(PSConfig::Float(element, "pos_x", contentNumber::kCoordinate), PSConfig::Float(element, "pos_y", contentNumber::kCoordinate)));
    SetControlPoint(CV50::TPoint(PSConfig::Int(element, "control_pnt_x", contentNumber::kCoordinate), PSConfig::Int(element, "control_pnt_y", contentNumber::kCoordinate)));
    SetLayer(PSConfig::Layer(element, "layer"));
    fx::AddSprite(mSprite);
    SetState(kBrewing);
}

TPSCoffeeSt::~TPSCoffeeSt()
{
    fx::RemoveSprite(mSprite);
}

void TPSCoffeeSt::SetState(int state)
{
    mState = state;
    if (state == kBrewing) {
        mItem.Clear();
        mTimer = mBrewTime;
        mSprite->Play(CV50::str("work"));
    } else if (state == kReady) {
        mSprite->Stop();
        mItem = sPSItemInfo(PSCode::kCoffee);
        mSprite->SetCurrentFrame(0);
        mSprite->Play(CV50::str("ready"));
    }
}

void TPSCoffeeSt::Update(float dt)
{
    if (mState != kBrewing)
        return;
    mTimer -= TDayClock::Share(dt);
    if (mTimer <= 0) {
        mTimer = 0;
        SetState(kReady);
    }
}

bool TPSCoffeeSt::SetItem(sPSItemInfo)
{
    if (mState == kReady) {
        SetState(kBrewing);
        fx::PlaySound(kBrewSound);
    }
    return true;
}

bool TPSCoffeeSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

void TPSCoffeeSt::SetLayer(int layer)
{
    mSprite->SetLayer(layer + 1, false);
    TPSGameObject::SetLayer(layer + 2);
}

void TPSCoffeeSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    PSSprites::Place(*mSprite, position);
}

void TPSCoffeeSt::SetTint(CV50::TColor color)
{
    mSprite->GetDrawSpec().mColor = color;
}
