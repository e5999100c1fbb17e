// TLRCustomerPlace: the seat's layout, its chair, colour chain, guest and queries.
#include "restaurant/customer_place.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "framework/audio_manager.h"
#include "framework/fx_support.h"
#include "framework/math.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/sprite.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/score_sys.h"
#include "text/text_graphic.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* kTablesFile = "config/{world}/c_customer_tables.xml";
constexpr const char* kChairColourNames[TLRCustomerPlace::kColors] = {"gray", "red", "green", "blue",
                                                                "yellow", "purple", "turquoise"};
// The trays' gray picture is spelled "grey".
constexpr const char* kTrayColourNames[TLRCustomerPlace::kColors] = {"grey", "red", "green", "blue",
                                                               "yellow", "purple", "turquoise"};
constexpr const char* kTabletFont = "fonts/vagrounded.mvec";

CV50::str SeatString(const char* key)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(CV50::str(key))
                                                       : CV50::str(key);
}

std::shared_ptr<TSpriteText> NewTabletLabel()
{
    auto label = TSpriteText::Create(0);
    label->mText = CV50::TTextGraphic::Create(SeatString("reserved"), 60, 10, 5, CV50::str(kTabletFont), 20,
                                              CV50::TColor(0, 0, 0, 1));
    return label;
}

void PlaceSeatSprite(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

void MirrorSeatSprite(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

void SetLabelBox(TSpriteText& label, float left, float top, float right, float bottom)
{
    label.mLeft = int(left);
    label.mTop = int(top);
    label.mRight = int(right);
    label.mBottom = int(bottom);
}

void PlaySeatSound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(name));
}

// The child, or null with a line naming the file and the element.
const TiXmlElement* SeatLayoutChild(const TiXmlElement* parent, const char* name, const CV50::str& file)
{
    const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    if (parent && !child)
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s has no element %s", file, CV50::str(name)));
    return child;
}

} // namespace

TLRCustomerPlace::TLRCustomerPlace()
    : mChair(CV50::TSprite::Create(0, nullptr)), mTray(CV50::TSprite::Create(0, nullptr)),
      mNumbers(CV50::TAnimatedSprite::Create(0)), mTablet(CV50::TSprite::Create(0, nullptr)),
      mTabletBig(CV50::TSprite::Create(0, nullptr)), mLabel(NewTabletLabel()), mLabelBig(NewTabletLabel())
{
    const std::shared_ptr<CV50::TSprite> sprites[] = {mChair, mTray, mNumbers, mTablet, mTabletBig, mLabel, mLabelBig};
    for (const auto& sprite : sprites) {
        sprite->GetDrawSpec().mBlendMode = 0;
        fx::AddSprite(sprite);
    }
    mNumbers->SetVisible(false);
    SetVisibleTablet(false);
}

TLRCustomerPlace::~TLRCustomerPlace()
{
    mCustomer.reset();
    const std::shared_ptr<CV50::TSprite> sprites[] = {mChair, mTray, mNumbers, mTablet, mTabletBig, mLabel, mLabelBig};
    for (const auto& sprite : sprites)
        fx::RemoveSprite(sprite);
}

void TLRCustomerPlace::Init(int, int number)
{
    CV50::str file(kTablesFile);
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* places = document && document->RootElement() ? document->RootElement() : nullptr;
    if (places && CV50::str(places->Value()) != CV50::str("customer_places"))
        places = places->FirstChildElement("customer_places");
    if (!places)
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s has no element customer_places", file));
    // Whatever the level's seat count, the layouts are those of six seats.
    const TiXmlElement* set = SeatLayoutChild(places, "set6", file);
    const CV50::str placeName = CV50::str::getFormatted("place%d", number);
    const TiXmlElement* place = SeatLayoutChild(set, placeName.get_utf8(), file);
    const TiXmlElement* outlines[] = {SeatLayoutChild(place, "bbox_empty", file), SeatLayoutChild(place, "bbox_busy", file),
                                      SeatLayoutChild(place, "bbox_sitting", file)};
    mUsable = place && outlines[0] && outlines[1] && outlines[2];
    // Without its layout the seat can never be pointed at or taken.
    if (!mUsable)
        return;

    InitPointers(places);
    mFree.Load(outlines[0]);
    mBusy.Load(outlines[1]);
    mSitting.Load(outlines[2]);

    using namespace kitchenXml;
    const float side = mMirrored ? -1.0f : 1.0f;
    mChairPos = CV50::TVec2(Float(place, "chair_pos_x"), Float(place, "chair_pos_y"));
    mChairLayer = Int(place, "chair_layer");
    mChairRest = CV50::TVec2(side * Float(places, "off_chair_empty_x"), Float(places, "off_chair_empty_y"));
    mChairSpeed = Float(places, "chair_move_speed");
    mChairOffset = mChairRest;
    const auto offset = [&](const char* x, const char* y) {
        return CV50::TVec2(mChairPos.x + side * Float(places, x), mChairPos.y + Float(places, y));
    };
    mTrayPos = offset("tray_off_x", "tray_off_y");
    mCounterPos = offset("counter_off_x", "counter_off_y");
    mCustomerPos = offset("customer_off_x", "customer_off_y");
    mTrayLayer = Int(place, "tray_layer");
    mCustomerLayer = Int(place, "customer_layer");

    for (int colour = 0; colour < kColors; ++colour) {
        mChairTextures[colour] =
            resources->GetTexture(CV50::str::getFormatted("restaurants/{world}/chairs/chair_%s01", CV50::str(kChairColourNames[colour])));
        mTrayTextures[colour] =
            resources->GetTexture(CV50::str::getFormatted("restaurants/{world}/chairs/tray_%s01", CV50::str(kTrayColourNames[colour])));
    }
    SetColor(mColor);
    mNumbers->SetTexture(resources->GetAnimTexture(CV50::str("restaurants/{world}/chairs/chair_nums")));
    mTablet->SetTexture(resources->GetTexture(CV50::str("restaurants/common/tablet")));
    mTabletBig->SetTexture(resources->GetTexture(CV50::str("restaurants/common/tablet_big")));

    SetVisibleTablet(false);
    SetActiveTablet(false);
    SetPosition(mChairPos);
    SetLayer(mChairLayer);
    SetChairState(kChairFree);
}

void TLRCustomerPlace::SetNumber(int number)
{
    mNumber = number;
    mMirrored = number % 2 == 0;
    MirrorSeatSprite(*mChair, mMirrored);
    MirrorSeatSprite(*mTray, mMirrored);
}

void TLRCustomerPlace::SetColor(eCustomerColor colour)
{
    if (colour < 0 || colour >= kColors) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: a seat has no colour %d", int(colour)));
        return;
    }
    mColor = colour;
    mChair->SetTexture(mChairTextures[colour]);
    mTray->SetTexture(mTrayTextures[colour]);
}

void TLRCustomerPlace::SetPosition(const CV50::TVec2&)
{
    TLRObject::SetPosition(mTrayPos);
    PlaceSeatSprite(*mChair, mChairPos + mChairOffset);
    PlaceSeatSprite(*mTray, mTrayPos);
    PlaceSeatSprite(*mTabletBig, mTrayPos);
    PlaceSeatSprite(*mNumbers, mCounterPos + mChairOffset);
    PlaceSeatSprite(*mTablet, mTrayPos + CV50::TVec2(0, 24));
    const float x = mTrayPos.x, y = mTrayPos.y;
    SetLabelBox(*mLabel, x - 150, y + 20 - 100, x + 90, y + 20 + 90);
    SetLabelBox(*mLabelBig, x - 150, y - 100, x + 90, y + 90);
}

void TLRCustomerPlace::SetLayer(int)
{
    mChair->SetLayer(mChairLayer, true);
    mTray->SetLayer(mTrayLayer, true);
    mNumbers->SetLayer(mTrayLayer + 1, true);
    mTablet->SetLayer(mTrayLayer + 2, true);
    mTabletBig->SetLayer(mTrayLayer + 2, true);
    mLabel->SetLayer(mTrayLayer + 3, true);
    mLabelBig->SetLayer(mTrayLayer + 3, true);
    TLRObject::SetLayer(mCustomerLayer + 30);
}

void TLRCustomerPlace::SetTint(const CV50::TColor& colour)
{
    mChair->GetDrawSpec().mColor = colour;
    mTray->GetDrawSpec().mColor = colour;
}

void TLRCustomerPlace::SetCustomer(TLRCustomer* customer)
{
    if (!customer)
        return;
    mCustomer.reset(customer);
    customer->SetLeftDir(mMirrored);
    customer->mCountsPenalty = true;
    customer->SetState(TLRCustomer::kReadMenu);
    customer->SetPosition(mCustomerPos);
    customer->SetLayer(mCustomerLayer);
    if (customer->GetColor() == kColorGray)
        customer->SetColor(mColor);

    const eCustomerColor colour = customer->GetColor();
    if (colour != mColor || colour == kColorGray) {
        mChain = 1;
        SetColor(colour);
    } else {
        if (TLRScoreSys* score = TLRScoreSys::GetInstance())
            score->AddColor(colour, mChain, customer->GetPosition());
        PlaySeatSound("audio/sfx/game/color_match_bonus.ogg");
        // The colour bonus's cheer stands for the guest's own happy sound.
        customer->mHappySound = false;
        customer->IncreaseMood(0, false);
        mChain = std::min(mChain + 1, kMaxChain);
    }
    SetChairState(kChairTaken);
    PlaySeatSound("audio/sfx/game/person_sit.ogg");
}

void TLRCustomerPlace::SetChairState(int state)
{
    mChairState = state;
    if (state == kChairFree)
        UpdateNumsFrame(true);
    else if (mCustomer)
        UpdateNumsFrame(false);
    SetVisibleTablet(mTabletVisible);
}

void TLRCustomerPlace::UpdateNumsFrame(bool show)
{
    if (!show || mChain < 2) {
        mNumbers->SetVisible(false);
        if (show)
            mNumbers->SetCurrentFrame(0);
        return;
    }
    mNumbers->SetVisible(true);
    mNumbers->SetCurrentFrame(mChain - 2);
}

void TLRCustomerPlace::UpdateChairPos(float dt)
{
    float& x = mChairOffset.x;
    const float r = mChairRest.x;
    const float step = dt * mChairSpeed;
    if (mChairState == kChairFree) {
        if (x == r)
            return;
        x = mMirrored ? std::min(x + step, r) : std::max(x - step, r);
    } else {
        x = mMirrored ? std::max(x - step, 0.0f) : std::min(x + step, 0.0f);
    }
    PlaceSeatSprite(*mChair, mChairPos + mChairOffset);
    PlaceSeatSprite(*mNumbers, mCounterPos + mChairOffset);
}

void TLRCustomerPlace::Update(float dt)
{
    if (mCustomer) {
        if (mCustomer->GetState() == TLRCustomer::kGone) {
            mCustomer.reset();
            SetChairState(kChairFree);
        } else {
            mCustomer->mMoodFrozen = false;
            mCustomer->Update(dt);
        }
    }
    UpdateChairPos(dt);
}

bool TLRCustomerPlace::HitTest(const CV50::TPoint& point)
{
    if (mLocked || !mUsable)
        return false;
    const CV50::TVec2 p(float(point.x), float(point.y));
    if (mCustomer && mCustomer->GetState() <= TLRCustomer::kLeaveAngry)
        return mCustomer->HitTest(point) || Math::PointInPolygon(p, mBusy);
    return Math::PointInPolygon(p, mFree);
}

bool TLRCustomerPlace::HitTestGuest(const CV50::TPoint& point)
{
    return !mLocked && mUsable && mCustomer && mCustomer->GetState() <= TLRCustomer::kLeaveAngry &&
           mCustomer->HitTest(point);
}

bool TLRCustomerPlace::HitTestBBoxSitting(const CV50::TPoint& point) const
{
    return !mLocked && mUsable && Math::PointInPolygon(CV50::TVec2(float(point.x), float(point.y)), mSitting);
}

void TLRCustomerPlace::SetVisibleTablet(bool visible)
{
    mTabletVisible = visible;
    mTablet->SetVisible(visible && mCustomer);
    mLabel->SetVisible(visible && mCustomer);
    mTabletBig->SetVisible(visible && !mCustomer);
    mLabelBig->SetVisible(visible && !mCustomer);
}

void TLRCustomerPlace::SetActiveTablet(bool active)
{
    if (TResourceManager* resources = TResourceManager::GetInstance()) {
        mTablet->SetTexture(resources->GetTexture(CV50::str(active ? "restaurants/common/tablet_a" : "restaurants/common/tablet")));
        mTabletBig->SetTexture(
            resources->GetTexture(CV50::str(active ? "restaurants/common/tablet_big_a" : "restaurants/common/tablet_big")));
    }
}

bool TLRCustomerPlace::HaveDirtyItem() const
{
    const int state = mCustomer ? mCustomer->GetState() : -1;
    return state >= TLRCustomer::kLeaveHappy && state <= TLRCustomer::kGoneDirty;
}

bool TLRCustomerPlace::IsNeedGetMoney() const
{
    return mCustomer && (mCustomer->GetState() == TLRCustomer::kWaitPay || mCustomer->GetState() == TLRCustomer::kWaitDessert);
}

bool TLRCustomerPlace::IsNeedDessert() const
{
    return mCustomer && mCustomer->GetState() == TLRCustomer::kWaitDessert;
}

TLROrder TLRCustomerPlace::GetDirtyItem()
{
    return mCustomer ? mCustomer->GetDirtyItem() : TLROrder();
}

bool TLRCustomerPlace::PutCustomerOrder(const TLRDish& dish)
{
    return mCustomer && mCustomer->PutCustomerOrder(dish);
}
