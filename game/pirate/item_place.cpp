// TPSItemPlace.
#include "pirate/item_place.h"

#include "framework/fx_support.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_needs.h"

#include <tinyxml.h>

namespace {

// The heart starts to pulse this long before it goes.
constexpr float kPulseTime = 5.0f;

} // namespace

std::unique_ptr<TPSItemPlace> TPSItemPlace::Create(int layoutId)
{
    const TiXmlElement* root = levelNeeds::Element(levelNeeds::kShipItemPlaces);
    if (!root || !levelNeeds::Element(levelNeeds::kShipItemPlace, layoutId))
        return nullptr;
    return std::make_unique<TPSItemPlace>(layoutId, root);
}

TPSItemPlace::TPSItemPlace(int layoutId, const TiXmlElement* root) : mLayoutId(layoutId)
{
    mDisplay = std::make_unique<TPSItem>();
    const TiXmlElement* cook = root->FirstChildElement("cook");
    const TiXmlElement* place = root->FirstChildElement(CV50::str::getFormatted("item_place%d", layoutId).get_utf8());
    mBaseDecay = PSConfig::Float(cook, "quality_decrease_time", contentNumber::kSeconds);
    mFreshBoxDecay = PSConfig::Float(cook, "upg_quality_decrease_time", contentNumber::kSeconds);
    mDecayPeriod = mDecayTimer = mBaseDecay;
    InitBBox(root->FirstChildElement("bbox_item_place"), mBounds);
    InitPointers(place);
    mFreshBoxOffset = PSConfig::Pair(place, "fresh_box_pos", contentNumber::kCoordinate);
    mFreshBox = CV50::TSprite::Create(0, fx::Texture(CV50::str(), false));
    SetPosition(CV50::TVec2(PSConfig::Float(place, "pos_x", contentNumber::kCoordinate), PSConfig::Float(place, "pos_y", contentNumber::kCoordinate)));
    SetControlPoint(CV50::TPoint(PSConfig::Int(place, "control_pnt_x", contentNumber::kCoordinate), PSConfig::Int(place, "control_pnt_y", contentNumber::kCoordinate)));
    SetLayer(PSConfig::Layer(place, "layer"));
    Upgrade(0);
    fx::AddSprite(mFreshBox);
}

TPSItemPlace::~TPSItemPlace()
{
    fx::RemoveSprite(mFreshBox);
}

bool TPSItemPlace::SetItem(sPSItemInfo item)
{
    item.quality = mDenyHeart ? 0 : 1;
    mDecayTimer = mDecayPeriod;
    if (item.code == 0)
        return mDisplay->SetItem(sPSItemInfo());
    // A display shows one item at a time: the old one goes first.
    mDisplay->SetItem(sPSItemInfo());
    return mDisplay->SetItem(item);
}

sPSItemInfo TPSItemPlace::GetItem()
{
    sPSItemInfo item = mDisplay->GetItem();
    if (item.code > PSCode::kPlate)
        item.code -= PSCode::kPlate;
    return item;
}

void TPSItemPlace::Upgrade(unsigned level)
{
    mFreshBoxLevel = level;
    if (level > 0) {
        mFreshBox->SetTexture(
            fx::Texture(CV50::str::getFormatted("restaurants/pirate_ship/objects/main_center/fresh_box0%d", int(level)), true));
        mDecayPeriod = mFreshBoxDecay;
    }
    mFreshBox->SetVisible(level > 0);
}

void TPSItemPlace::Update(float dt)
{
    if (mFreshBoxLevel > 1)
        return;
    sPSItemInfo item = mDisplay->GetItem();
    if (item.code == 0)
        return;
    mDecayTimer -= TDayClock::Share(dt);
    if (mDecayTimer <= kPulseTime)
        mDisplay->StartQualityScale();
    if (mDecayTimer > 0.0f)
        return;
    mDecayTimer = mDecayPeriod;
    if (item.quality > 0) {
        --item.quality;
        mDisplay->SetItem(sPSItemInfo());
        mDisplay->SetItem(item);
    }
}

bool TPSItemPlace::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

void TPSItemPlace::SetLayer(int layer)
{
    mDisplay->SetLayer(layer + 1);
    mFreshBox->SetLayer(layer + 10, false);
    TPSGameObject::SetLayer(layer + 11);
}

void TPSItemPlace::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    mDisplay->SetPosition(position);
    PSSprites::Place(*mFreshBox, position + mFreshBoxOffset);
}

void TPSItemPlace::SetTint(CV50::TColor color)
{
    mDisplay->SetTint(color);
}
