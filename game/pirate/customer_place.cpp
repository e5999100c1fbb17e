// TPSCustomerPlace: layout, the chair's slide, seating and the colour streak, and the heroine's
// hands at the table.
#include "pirate/customer_place.h"

#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "pirate/config.h"
#include "pirate/customer.h"
#include "pirate/score_sys.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <tinyxml.h>

namespace {

constexpr const char* kPlaceTablesFile = "config/{world}/c_customer_tables.xml";
constexpr const char* kChairFolder = "restaurants/pirate_ship/chairs/";
constexpr const char* kChairNames[TPSCustomerPlace::kColors] = {"chair_gray01",   "chair_red01",    "chair_green01",
                                                                "chair_blue01",   "chair_yellow01", "chair_purple01",
                                                                "chair_turquoise01"};
// The trays' gray picture is spelled "grey".
constexpr const char* kTrayNames[TPSCustomerPlace::kColors] = {"tray_grey01",   "tray_red01",    "tray_green01",
                                                               "tray_blue01",   "tray_yellow01", "tray_purple01",
                                                               "tray_turquoise01"};
constexpr const char* kTabletFont = "fonts/vagrounded.mvec";

void MirrorSeatSprite(CV50::TSprite& sprite, bool mirrored)
{
    if (mirrored)
        sprite.GetDrawSpec().mFlags |= CV50::kDrawMirrorX;
    else
        sprite.GetDrawSpec().mFlags &= ~CV50::kDrawMirrorX;
}

} // namespace

TPSCustomerPlace::TPSCustomerPlace()
{
    mChair = CV50::TSprite::Create(0, nullptr);
    mTray = CV50::TSprite::Create(0, nullptr);
    mNums = PSSprites::Animated(0, CV50::str(), false);
    mTablet = CV50::TSprite::Create(0, nullptr);
    mTabletText = PSSprites::Label(0, "reserved", 60, 10, kTabletFont);
    mTabletBig = CV50::TSprite::Create(0, nullptr);
    mTabletBigText = PSSprites::Label(0, "reserved", 60, 10, kTabletFont);
    for (CV50::TSprite* sprite : {mChair.get(), mTray.get(), static_cast<CV50::TSprite*>(mNums.get()), mTablet.get(),
                                  static_cast<CV50::TSprite*>(mTabletText.get()), mTabletBig.get(),
                                  static_cast<CV50::TSprite*>(mTabletBigText.get())})
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    fx::AddSprite(mChair);
    fx::AddSprite(mTray);
    fx::AddSprite(mNums);
    fx::AddSprite(mTablet);
    fx::AddSprite(mTabletText);
    fx::AddSprite(mTabletBig);
    fx::AddSprite(mTabletBigText);
}

TPSCustomerPlace::~TPSCustomerPlace()
{
    delete mCustomer;
    fx::RemoveSprite(mChair);
    fx::RemoveSprite(mTray);
    fx::RemoveSprite(mNums);
    fx::RemoveSprite(mTablet);
    fx::RemoveSprite(mTabletText);
    fx::RemoveSprite(mTabletBig);
    fx::RemoveSprite(mTabletBigText);
}

void TPSCustomerPlace::Init(int, int index)
{
    const TiXmlElement* common = PSConfig::Root(kPlaceTablesFile, "customer_places");
    const TiXmlElement* set = PSConfig::Required(kPlaceTablesFile, common, CV50::str("set6"));
    const TiXmlElement* place = PSConfig::Required(kPlaceTablesFile, set, CV50::str::getFormattedUnsafe("place%d", index));
    InitPointers(common);
    if (place) {
        InitBBox(place->FirstChildElement("bbox_empty"), mBBoxEmpty);
        InitBBox(place->FirstChildElement("bbox_busy"), mBBoxBusy);
        InitBBox(place->FirstChildElement("bbox_sitting"), mBBoxSitting);
    }
    const float side = mMirrored ? -1.0f : 1.0f;
    mChairPos = CV50::TVec2(PSConfig::Float(place, "chair_pos_x"), PSConfig::Float(place, "chair_pos_y"));
    mChairLayer = PSConfig::Layer(place, "chair_layer");
    mChairEmptyOffset = CV50::TVec2(side * PSConfig::Float(common, "off_chair_empty_x"), PSConfig::Float(common, "off_chair_empty_y"));
    mChairSpeed = PSConfig::Float(common, "chair_move_speed");
    mTrayPos = mChairPos + CV50::TVec2(side * PSConfig::Float(common, "tray_off_x"), PSConfig::Float(common, "tray_off_y"));
    mCounterPos =
        mChairPos + CV50::TVec2(side * PSConfig::Float(common, "counter_off_x"), PSConfig::Float(common, "counter_off_y"));
    mTrayLayer = PSConfig::Layer(place, "tray_layer");
    mCustomerPos =
        mChairPos + CV50::TVec2(side * PSConfig::Float(common, "customer_off_x"), PSConfig::Float(common, "customer_off_y"));
    mCustomerLayer = PSConfig::Layer(place, "customer_layer");
    mChairOffset = mChairEmptyOffset;

    for (int colour = 0; colour < kColors; ++colour)
        mChairTextures[colour] = fx::Texture(CV50::str(kChairFolder) + kChairNames[colour], true);
    for (int colour = 0; colour < kColors; ++colour)
        mTrayTextures[colour] = fx::Texture(CV50::str(kChairFolder) + kTrayNames[colour], true);
    const int colour = GetColor();
    if (colour >= 0 && colour < kColors) {
        mChair->SetTexture(mChairTextures[colour]);
        mTray->SetTexture(mTrayTextures[colour]);
    }
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mNums->SetTexture(resources->GetAnimTexture(CV50::str(kChairFolder) + "chair_nums", true));
    mTablet->SetTexture(fx::Texture(CV50::str("restaurants/common/tablet"), true));
    mTabletBig->SetTexture(fx::Texture(CV50::str("restaurants/common/tablet_big"), true));
    SetVisibleTablet(false);
    SetActiveTablet(false);
    SetPosition(CV50::TVec2());
    SetLayer(0);
    SetChairState(kChairFree);
}

void TPSCustomerPlace::SetNumber(int number)
{
    mNumber = number;
    mMirrored = number % 2 == 0;
    MirrorSeatSprite(*mChair, mMirrored);
    MirrorSeatSprite(*mTray, mMirrored);
}

void TPSCustomerPlace::SetColor(int colour)
{
    if (colour < 0 || colour >= kColors)
        return;
    mChair->SetTexture(mChairTextures[colour]);
    mTray->SetTexture(mTrayTextures[colour]);
    TPSGameObject::SetColor(colour);
}

void TPSCustomerPlace::SetControlPoint(const CV50::TPoint& point)
{
    TPSGameObject::SetControlPoint(point);
}

void TPSCustomerPlace::PlaceChair()
{
    PSSprites::Place(*mChair, mChairPos + mChairOffset);
    PSSprites::Place(*mNums, mCounterPos + mChairOffset);
}

void TPSCustomerPlace::SetPosition(const CV50::TVec2&)
{
    TPSGameObject::SetPosition(mTrayPos);
    PlaceChair();
    PSSprites::Place(*mTray, mTrayPos);
    PSSprites::Place(*mTablet, mTrayPos + CV50::TVec2(0, 24));
    PSSprites::Place(*mTabletBig, mTrayPos);
    const float x = mTrayPos.x;
    const float y = mTrayPos.y;
    PSSprites::SetLabelBox(*mTabletText, x - 150, y + 20 - 100, x + 90, y + 20 + 90);
    PSSprites::SetLabelBox(*mTabletBigText, x - 150, y - 100, x + 90, y + 90);
}

void TPSCustomerPlace::SetLayer(int)
{
    mChair->SetLayer(mChairLayer, false);
    mTray->SetLayer(mTrayLayer, false);
    mNums->SetLayer(mTrayLayer + 1, false);
    mTablet->SetLayer(mTrayLayer + 2, false);
    mTabletBig->SetLayer(mTrayLayer + 2, false);
    mTabletText->SetLayer(mTrayLayer + 3, false);
    mTabletBigText->SetLayer(mTrayLayer + 3, false);
    TPSGameObject::SetLayer(mCustomerLayer + 30);
}

void TPSCustomerPlace::SetTint(CV50::TColor color)
{
    mChair->GetDrawSpec().mColor = color;
    mTray->GetDrawSpec().mColor = color;
}

void TPSCustomerPlace::SetChairState(int state)
{
    mChairState = state;
    if (state == kChairFree)
        UpdateNumsFrame(true);
    else if (mCustomer)
        UpdateNumsFrame(false);
    SetVisibleTablet(mTabletVisible);
}

void TPSCustomerPlace::UpdateNumsFrame(bool show)
{
    const int frame = mColorChain - 2;
    if (!show || frame < 0) {
        mNums->SetVisible(false);
        if (show)
            mNums->SetCurrentFrame(0);
        return;
    }
    mNums->SetCurrentFrame(frame);
    mNums->SetVisible(true);
}

void TPSCustomerPlace::SetVisibleTablet(bool on)
{
    mTabletVisible = on;
    mTablet->SetVisible(on && mCustomer);
    mTabletText->SetVisible(on && mCustomer);
    mTabletBig->SetVisible(on && !mCustomer);
    mTabletBigText->SetVisible(on && !mCustomer);
}

void TPSCustomerPlace::SetActiveTablet(bool active)
{
    mTablet->SetTexture(fx::Texture(CV50::str(active ? "restaurants/common/tablet_a" : "restaurants/common/tablet"), false));
    mTabletBig->SetTexture(
        fx::Texture(CV50::str(active ? "restaurants/common/tablet_big_a" : "restaurants/common/tablet_big"), false));
}

void TPSCustomerPlace::SetCustomer(TPSCustomer* customer)
{
    if (!customer)
        return;
    mCustomer = customer;
    customer->SetLeftDir(mMirrored);
    customer->mCountsPenalty = true;
    customer->SetState(TPSCustomer::kReadMenu);
    customer->SetPosition(mCustomerPos, true);
    customer->SetLayer(mCustomerLayer);
    if (customer->GetColor() == 0)
        customer->SetColor(GetColor());
    const int colour = customer->GetColor();
    if (colour != GetColor()) {
        mColorChain = 1;
        SetColor(colour);
    } else if (colour != 0) {
        if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
            scores->AddColor(colour, mColorChain, customer->GetPosition());
        fx::PlaySound(CV50::str("audio/sfx/game/color_match_bonus.ogg"));
        customer->mHappySound = false;
        customer->IncreaseMood(0, false);
        customer->SetState(TPSCustomer::kReadMenu);
        mColorChain = std::min(mColorChain + 1, kMaxColorChain);
    } else {
        mColorChain = 1;
        SetColor(0);
    }
    SetChairState(kChairTaken);
    fx::PlaySound(CV50::str("audio/sfx/game/person_sit.ogg"));
}

bool TPSCustomerPlace::DirtyPlate() const
{
    return mCustomer && mCustomer->GetState() == TPSCustomer::kGoneDirty;
}

void TPSCustomerPlace::SetOrderBlink(bool on)
{
    if (mCustomer)
        mCustomer->SetOrderBlink(on);
}

bool TPSCustomerPlace::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    if (mLocked)
        return false;
    if (!mCustomer || mCustomer->GetState() > TPSCustomer::kLeaveAngry)
        return HitBBox(point, CV50::TVec2(), mBBoxEmpty);
    return mCustomer->HitTest(point, parent) || HitBBox(point, CV50::TVec2(), mBBoxBusy);
}

bool TPSCustomerPlace::HitTestBBoxSitting(const CV50::TPoint& point) const
{
    return !mLocked && HitBBox(point, CV50::TVec2(), mBBoxSitting);
}

sPSItemInfo TPSCustomerPlace::GetItem()
{
    return mCustomer ? mCustomer->GetItem() : mItem;
}

bool TPSCustomerPlace::SetItem(sPSItemInfo item)
{
    return mCustomer && mCustomer->SetItem(item);
}

bool TPSCustomerPlace::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    const int wanted = GetItem().code;
    if (!mCustomer)
        return false;
    int state = mCustomer->GetState();
    if (state == TPSCustomer::kPhoto || state == 24) {
        if (!checkOnly)
            mCustomer->SetItem(sPSItemInfo());
        return true;
    }
    if (state == TPSCustomer::kStandGlad || state == TPSCustomer::kGlad || state == TPSCustomer::kNoise)
        state = mCustomer->GetOldState();
    const int firstCode = first.code;
    const int secondCode = second.code;
    const bool coffeeAllowed = state != TPSCustomer::kPay && state != TPSCustomer::kWaitDessert;
    const bool collecting = wanted == PSCode::kDirtyGlass || wanted == PSCode::kDirtyPlate;
    sPSItemInfo give;
    if (first.code == PSCode::kCoffee && coffeeAllowed && !collecting) {
        first.Clear();
        give = sPSItemInfo(PSCode::kCoffee);
    } else if (second.code == PSCode::kCoffee && coffeeAllowed) {
        if (collecting)
            return false;
        second.Clear();
        give = sPSItemInfo(PSCode::kCoffee);
    } else {
        // Money and dirty dishes are collected, not brought.
        if (wanted == PSCode::kMoney || collecting)
            return false;
        if (first.code == wanted) {
            give = first;
            first.Clear();
        } else if (second.code == wanted) {
            give = second;
            second.Clear();
        }
    }
    if (first.code == firstCode && second.code == secondCode && wanted != PSCode::kDessert)
        return false;
    if (checkOnly)
        return true;
    SetItem(give);
    return true;
}

void TPSCustomerPlace::UpdateChairPos(float dt)
{
    const float step = dt * mChairSpeed;
    if (mChairState == kChairFree) {
        const float target = mChairEmptyOffset.x;
        if (mChairOffset.x == target)
            return;
        if (mMirrored)
            mChairOffset.x = std::min(target, mChairOffset.x + step);
        else
            mChairOffset.x = std::max(target, mChairOffset.x - step);
    } else if (mMirrored) {
        mChairOffset.x = std::max(0.0f, mChairOffset.x - step);
    } else {
        mChairOffset.x = std::min(0.0f, mChairOffset.x + step);
    }
    PlaceChair();
}

void TPSCustomerPlace::Update(float dt)
{
    if (mCustomer && mCustomer->GetState() == TPSCustomer::kGone) {
        delete mCustomer;
        mCustomer = nullptr;
        SetChairState(kChairFree);
    } else if (mCustomer) {
        mCustomer->mMoodFrozen = IsPointerShown() && mCustomer->IsOrderBlinking();
        mCustomer->Update(dt);
        if (mCustomer->GetState() == TPSCustomer::kPhoto) {
            mPhotoPose = true;
        } else if (mPhotoPose) {
            mPhotoPose = false;
            mCustomer->SetCustomerPictureLayer(mCustomerLayer);
        }
    }
    UpdateChairPos(dt);
}
