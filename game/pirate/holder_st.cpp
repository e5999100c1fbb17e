// TPSHolderSt.
#include "pirate/holder_st.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/sprites.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/statistics.h"

// Parks one dish and shows it through mDisplay, whose item also decides whether the holder is
// free. A dish arrives from the hands through AquireTansyItem, which ends in SetItem; an empty
// item given to SetItem frees the place again. SetItem writes both mDisplay and mItem, and the two
// must stay equal, since GetItem answers from mItem while the other methods ask the display.
std::unique_ptr<TPSHolderSt> TPSHolderSt::Create(int number)
{
    using namespace levelSources;
    const TiXmlElement* holder = buildRead::Child(buildRead::Root(kShipHolders.mFile, kShipHolders.mRoot),
                                                  CV50::str::getFormatted("food_holder_st_%d", number));
    // Clicks land on the table that carries the warmer.
    const TiXmlElement* table = buildRead::Child(buildRead::Root(kShipInterior.mFile, kShipInterior.mRoot),
                                                 CV50::str::getFormatted("food_holder_table0%d", number));
    return holder && table ? std::make_unique<TPSHolderSt>(holder, table) : nullptr;
}

TPSHolderSt::TPSHolderSt(const TiXmlElement* holder, const TiXmlElement* table)
{
    using buildRead::Or;
    InitPointers(holder);
    InitBBox(buildRead::Child(holder, "bbox"), mBounds);
    mSpriteOffset = buildRead::Pair(holder, "sprite_pos", buildRead::kOffset, buildRead::kOffset, Or{CV50::TVec2()});
    mSpriteLayerOffset = buildRead::Int(holder, "sprite_layer", buildRead::kLayer, Or{0});
    mSprite = CV50::TSprite::Create(mSpriteLayerOffset, PSSprites::Picture(holder, "sprite_texture", true));
    // The display must exist before SetPosition and SetLayer below, which both pass their values
    // on to it.
    mDisplay = std::make_unique<TPSItem>();
    fx::AddSprite(mSprite);
    mTablePosition = buildRead::BoardPlace(table, "pos_x", "pos_y");
    SetPosition(buildRead::BoardPlace(holder, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(holder, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(holder, "layer", buildRead::kLayer, Or{0}));
}

TPSHolderSt::~TPSHolderSt()
{
    fx::RemoveSprite(mSprite);
}

bool TPSHolderSt::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // The polygon is placed at the table, not at the holder's own position, so SetPosition does
    // not move the click area.
    return !mLocked && HitBBox(point, mTablePosition, mBounds);
}

void TPSHolderSt::SetLayer(int layer)
{
    // With layer 20 and a sprite offset of 3, the dish is at 15, the holder's sprite at 23, and
    // GetLayer answers 21.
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
    // One dish at a time: an occupied holder refuses before the hands are touched.
    if (mDisplay->GetItem().code != 0)
        return false;
    // The accepted hand is emptied even when only checking, so a caller that just asks must pass
    // copies. On a real take this calls SetItem above, which fills the display.
    if (!TakeFromHands(first, second, checkOnly, Takes))
        return false;
    // Only a real take counts as a use; a check leaves the statistics alone.
    if (TStatistics* statistics = TStatistics::GetInstance(); statistics && !checkOnly)
        statistics->FoodWarmerUsed();
    return true;
}

void TPSHolderSt::FilterApprenticeList(std::list<int>& wanted)
{
    std::list<int> parked;
    DecomposeOrder(parked, mDisplay->GetItem().code);
    // Each parked component cancels one wish: with 3 parked, a wanted list of {3, 3, 8} becomes
    // {3, 8}.
    for (int component : parked)
        ExcludeItemFromList(component, wanted);
}
