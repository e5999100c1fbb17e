// TPSItemPlace.
#include "pirate/item_place.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/sprites.h"
#include "render/sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"

namespace {

// The heart starts to pulse this long before it goes.
constexpr float kPulseTime = 5.0f;

} // namespace

// Holds one centre item on its plate and takes its heart away when the time is up. Create checks
// that the place's element exists, and the constructor reads the durations and positions. SetItem
// starts the countdown, Update runs it, and GetItem hands the item back without the plate that the
// display added. Upgrade picks the period that SetItem and Update both restart from.
std::unique_ptr<TPSItemPlace> TPSItemPlace::Create(int layoutId)
{
    const TiXmlElement* root = buildRead::Root(levelSources::kShipCentre.mFile, levelSources::kShipCentre.mRoot);
    if (!buildRead::Child(root, CV50::str::getFormatted("item_place%d", layoutId)))
        return nullptr;
    return std::make_unique<TPSItemPlace>(layoutId, root);
}

TPSItemPlace::TPSItemPlace(int layoutId, const TiXmlElement* root) : mLayoutId(layoutId)
{
    // The display and the fresh box sprite must exist before SetPosition and SetLayer run below,
    // since both pass their values on to them.
    mDisplay = std::make_unique<TPSItem>();
    const TiXmlElement* cook = buildRead::Child(root, "cook");
    const TiXmlElement* place = buildRead::Child(root, CV50::str::getFormatted("item_place%d", layoutId));
    // How long an item keeps each heart, and with the fresh box.
    mBaseDecay = buildRead::Float(cook, "quality_decrease_time", buildRead::kDuration);
    mFreshBoxDecay = buildRead::Float(cook, "upg_quality_decrease_time", buildRead::kDuration);
    mDecayPeriod = mDecayTimer = mBaseDecay;
    InitBBox(buildRead::Child(root, "bbox_item_place"), mBounds);
    InitPointers(place);
    mFreshBoxOffset = buildRead::Pair(place, "fresh_box_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mFreshBox = CV50::TSprite::Create(0, fx::Texture(CV50::str(), false));
    SetPosition(buildRead::BoardPlace(place, "pos_x", "pos_y"));
    SetControlPoint(buildRead::Cell(place, "control_pnt_x", "control_pnt_y"));
    SetLayer(buildRead::Int(place, "layer", buildRead::kLayer, buildRead::Or{0}));
    Upgrade(0);
    fx::AddSprite(mFreshBox);
}

TPSItemPlace::~TPSItemPlace()
{
    fx::RemoveSprite(mFreshBox);
}

bool TPSItemPlace::SetItem(sPSItemInfo item)
{
    // The quality that came with the item is ignored; lying down here decides it.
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
    // The display stores a centre item 200000 as 200100, so the 100 is taken off again. Codes up
    // to 100 pass unchanged.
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
        // A countdown already running goes on with its old time; the new period counts from the
        // next restart.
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
    // The timer restarts even when no quality is left, so later rounds change nothing: quality 1
    // drops to 0 once and stays there.
    mDecayTimer = mDecayPeriod;
    if (item.quality > 0) {
        --item.quality;
        // Goes straight to the display, because this class's own SetItem would set the quality
        // anew and undo the loss.
        mDisplay->SetItem(sPSItemInfo());
        mDisplay->SetItem(item);
    }
}

bool TPSItemPlace::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // Tests the place's box and not the pictures, so an empty place can be clicked too.
    return !mLocked && HitBBox(point, mPosition, mBounds);
}

void TPSItemPlace::SetLayer(int layer)
{
    // With layer 20 the display gets 21, the fresh box 30 and the place itself 31.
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
