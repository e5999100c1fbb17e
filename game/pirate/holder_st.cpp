// TPSHolderSt.
#include "pirate/holder_st.h"

#include "framework/fx_support.h"
#include "pirate/config.h"
#include "pirate/sprites.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/level_needs.h"
#include "restaurant/level_sources.h"
#include "shell/statistics.h"

#include <tinyxml.h>

std::unique_ptr<TPSHolderSt> TPSHolderSt::Create(int number)
{
    const TiXmlElement* holder = levelNeeds::Element(levelNeeds::kShipHolder, number);
    const TiXmlElement* table = levelNeeds::Element(levelNeeds::kShipHolderTable, number);
    return holder && table ? std::make_unique<TPSHolderSt>(holder, table) : nullptr;
}

TPSHolderSt::TPSHolderSt(const TiXmlElement* holder, const TiXmlElement* table)
{
    InitPointers(holder);
    InitBBox(holder->FirstChildElement("bbox"), mBounds);
    mSpriteOffset = PSConfig::Pair(holder, "sprite_pos", contentNumber::kCoordinate);
    mSpriteLayerOffset = PSConfig::Layer(holder, "sprite_layer");
    mSprite = CV50::TSprite::Create(mSpriteLayerOffset, kitchenArt::Picture(holder, "sprite_texture", true));
    mDisplay = std::make_unique<TPSItem>();
    fx::AddSprite(mSprite);
    mTablePosition = CV50::TVec2(PSConfig::Float(table, "pos_x", contentNumber::kCoordinate), PSConfig::Float(table, "pos_y", contentNumber::kCoordinate));
    SetPosition(CV50::TVec2(PSConfig::Float(holder, "pos_x", contentNumber::kCoordinate), PSConfig::Float(holder, "pos_y", contentNumber::kCoordinate)));
    SetControlPoint(CV50::TPoint(PSConfig::Int(holder, "control_pnt_x", contentNumber::kCoordinate), PSConfig::Int(holder, "control_pnt_y", contentNumber::kCoordinate)));
    SetLayer(PSConfig::Layer(holder, "layer"));
}

TPSHolderSt::~TPSHolderSt()
{
    fx::RemoveSprite(mSprite);
}

bool TPSHolderSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    return !mLocked && HitBBox(point, mTablePosition, mBounds);
}

void TPSHolderSt::SetLayer(int layer)
{
    mDisplay->SetLayer(layer - 5);
    mSprite->SetLayer(layer + mSpriteLayerOffset, false);
    TPSGameObject::SetLayer(layer + 1);
}

void TPSHolderSt::SetPosition(const CV50::TVec2& position)
{
    TPSGameObject::SetPosition(position);
    mDisplay->SetPosition(position);
    PSSprites::Place(*mSprite, position + mSpriteOffset);
}

bool TPSHolderSt::SetItem(sPSItemInfo item)
{
    // A dish the display would refuse over another still replaces it: the display clears first.
    mDisplay->SetItem(sPSItemInfo());
    mDisplay->SetItem(item);
    mItem = item;
    return true;
}

bool TPSHolderSt::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    if (mDisplay->GetItem().code != 0)
        return false;
    if (!TakeFromHands(first, second, checkOnly, Takes))
        return false;
    if (TStatistics* statistics = TStatistics::GetInstance(); statistics && !checkOnly)
        statistics->FoodWarmerUsed();
    return true;
}

void TPSHolderSt::FilterApprenticeList(std::list<int>& wanted)
{
    std::list<int> parked;
    DecomposeOrder(parked, mDisplay->GetItem().code);
    for (int component : parked)
        ExcludeItemFromList(component, wanted);
}
