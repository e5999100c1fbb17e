// TPSCustomerPlace: the ship's seat pictures and file, seating and the colour streak, and the
// heroine's hands at the table.
#include "pirate/customer_place.h"

#include "framework/build_read.h"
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
#include "restaurant/level_sources.h"

namespace {

constexpr const char* kChairFolder = "restaurants/pirate_ship/chairs/";
// The index is the colour number, from 0 for gray to 6 for turquoise, so this list and kTrayNames
// must keep the same order.
constexpr const char* kChairNames[TPSCustomerPlace::kColors] = {"chair_gray01",   "chair_red01",    "chair_green01",
                                                                "chair_blue01",   "chair_yellow01", "chair_purple01",
                                                                "chair_turquoise01"};
// The trays' gray picture is spelled "grey".
constexpr const char* kTrayNames[TPSCustomerPlace::kColors] = {"tray_grey01",   "tray_red01",    "tray_green01",
                                                               "tray_blue01",   "tray_yellow01", "tray_purple01",
                                                               "tray_turquoise01"};
constexpr const char* kTabletFont = "fonts/vagrounded.mvec";


} // namespace

// The sprites are made without pictures, which Init supplies. The seven registered here are the
// same seven the destructor removes, so a new sprite needs a line in both.
TPSCustomerPlace::TPSCustomerPlace() : TCustomerPlaceBase(false)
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
    // The seat owns its guest, and deleting a null pointer is harmless when the seat is empty.
    delete mCustomer;
    fx::RemoveSprite(mChair);
    fx::RemoveSprite(mTray);
    fx::RemoveSprite(mNums);
    fx::RemoveSprite(mTablet);
    fx::RemoveSprite(mTabletText);
    fx::RemoveSprite(mTabletBig);
    fx::RemoveSprite(mTabletBigText);
}

// Reads the layout and loads the pictures, then puts the seat in its starting state: tablets
// hidden and chair free. The first parameter is not used.
void TPSCustomerPlace::Init(int, int index)
{
    const TiXmlElement* common = buildRead::Root(levelSources::kShipSeats.mFile, levelSources::kShipSeats.mRoot);
    // Whatever the level's seat count, the layouts are those of six seats.
    const TiXmlElement* place = buildRead::Child(buildRead::Child(common, "set6"), CV50::str::getFormatted("place%d", index));
    InitPointers(common);
    // The seat's click areas, free and taken, and where a dragged group lands on it: places on
    // the board.
    InitBBox(buildRead::BoardClickArea(place, "bbox_empty"), mBBoxEmpty);
    InitBBox(buildRead::BoardClickArea(place, "bbox_busy"), mBBoxBusy);
    InitBBox(buildRead::BoardClickArea(place, "bbox_sitting"), mBBoxSitting);
    ReadLayout(common, place, PSConfig::Float, PSConfig::Layer);

    // All colours are loaded up front because SetCustomer can repaint the table to any of them
    // during play.
    for (int colour = 0; colour < kColors; ++colour)
        mChairTextures[colour] = fx::Texture(CV50::str(kChairFolder) + kChairNames[colour], true);
    for (int colour = 0; colour < kColors; ++colour)
        mTrayTextures[colour] = fx::Texture(CV50::str(kChairFolder) + kTrayNames[colour], true);
    // SetColor may have run before the pictures were loaded, so the stored colour is applied again
    // now that they are.
    const int colour = GetColor();
    if (colour >= 0 && colour < kColors)
        SetColorSprites(colour);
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


// An unknown colour returns before anything changes, so the pictures and the stored colour stay in
// step.
void TPSCustomerPlace::SetColor(int colour)
{
    if (colour < 0 || colour >= kColors)
        return;
    SetColorSprites(colour);
    TPSGameObject::SetColor(colour);
}


// Shifts the four stored anchors first and then calls SetPosition, which places the seat again
// from them.
void TPSCustomerPlace::MoveBy(const CV50::TVec2& by)
{
    for (CV50::TVec2* position : {&mChairPos, &mTrayPos, &mCounterPos, &mCustomerPos})
        *position = *position + by;
    SetPosition(mTrayPos);
}









// Takes ownership of the guest, starts it reading the menu and compares colours. The seat has to
// be free: mCustomer is overwritten without deleting a guest already there. A null guest is
// ignored.
void TPSCustomerPlace::SetCustomer(TPSCustomer* customer)
{
    if (!customer)
        return;
    mCustomer = customer;
    customer->SetLeftDir(mMirrored);
    // The queue clears this for group members after the first; once seated, each guest counts for
    // itself.
    customer->mCountsPenalty = true;
    customer->SetState(TPSCustomer::kReadMenu);
    customer->SetPosition(mCustomerPos, true);
    customer->SetLayer(mCustomerLayer);
    // A guest without a colour takes the table's before the comparison, so at a red table it
    // counts as a match. Only when both are 0 does the last branch run.
    if (customer->GetColor() == 0)
        customer->SetColor(GetColor());
    const int colour = customer->GetColor();
    if (colour != GetColor()) {
        // Another colour repaints the table and restarts the streak. If a blue guest sits at a red
        // table there is no bonus, but the next blue guest scores with a streak of 1, the one
        // after with 2.
        mColorChain = 1;
        SetColor(colour);
    } else if (colour != 0) {
        if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
            scores->AddColor(colour, mColorChain, customer->GetPosition());
        fx::PlaySound(CV50::str("audio/sfx/game/color_match_bonus.ogg"));
        customer->mHappySound = false;
        customer->IncreaseMood(0, false);
        // Set again in case the mood increase has switched the state away from reading the menu.
        customer->SetState(TPSCustomer::kReadMenu);
        // Raised only after AddColor has used the old value, and held at kMaxColorChain.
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
    // Relies on the order of the state enum: for states above kLeaveAngry the seat is clicked
    // through its empty area, even though the guest object still exists.
    if (!mCustomer || mCustomer->GetState() > TPSCustomer::kLeaveAngry)
        return HitBBox(point, CV50::TVec2(), mBBoxEmpty);
    return mCustomer->HitTest(point, parent) || HitBBox(point, CV50::TVec2(), mBBoxBusy);
}

bool TPSCustomerPlace::HitTestBBoxSitting(const CV50::TPoint& point) const
{
    return !mLocked && HitBBox(point, CV50::TVec2(), mBBoxSitting);
}

// With no guest the seat answers with its own mItem.
sPSItemInfo TPSCustomerPlace::GetItem()
{
    return mCustomer ? mCustomer->GetItem() : mItem;
}

bool TPSCustomerPlace::SetItem(sPSItemInfo item)
{
    return mCustomer && mCustomer->SetItem(item);
}

// Finds which of the heroine's two hands suits the guest and hands it over. checkOnly skips only
// the handing over: the matching hand is cleared through the reference either way, so a caller
// that merely asks must pass copies. Returns true when something would be, or was, given.
bool TPSCustomerPlace::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    const int wanted = GetItem().code;
    if (!mCustomer)
        return false;
    int state = mCustomer->GetState();
    // A photo needs nothing in the hands; an empty item makes the guest's SetItem take it.
    if (state == TPSCustomer::kPhoto || state == 24) {
        if (!checkOnly)
            mCustomer->SetItem(sPSItemInfo());
        return true;
    }
    // Looks behind a short interruption, so the coffee rule below goes by what the guest was doing
    // before it.
    if (state == TPSCustomer::kLineGlad || state == TPSCustomer::kGlad || state == TPSCustomer::kNoise)
        state = mCustomer->GetOldState();
    const int firstCode = first.code;
    const int secondCode = second.code;
    // In these two states the guest's SetItem would treat coffee as collecting the money, so it is
    // not offered.
    const bool coffeeAllowed = state != TPSCustomer::kWaitPay && state != TPSCustomer::kWaitDessert;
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
        // The first hand wins when both hold the wanted item, and only that one is emptied.
        if (first.code == wanted) {
            give = first;
            first.Clear();
        } else if (second.code == wanted) {
            give = second;
            second.Clear();
        }
    }
    // A changed code shows that a hand was used. If the guest wants nothing (code 0), an empty
    // hand matches, but clearing it changes nothing and the call is refused. A wanted dessert
    // passes even without one in hand: the empty item then makes the guest pay.
    if (first.code == firstCode && second.code == secondCode && wanted != PSCode::kDessert)
        return false;
    if (checkOnly)
        return true;
    SetItem(give);
    return true;
}


// Runs the guest and removes it one step after it is marked gone, when the guest's own code is no
// longer running. The chair is then free for the next one.
void TPSCustomerPlace::Update(float dt)
{
    if (mCustomer && mCustomer->GetState() == TPSCustomer::kGone) {
        delete mCustomer;
        mCustomer = nullptr;
        SetChairState(kChairFree);
    } else if (mCustomer) {
        // Worked out afresh before the guest's Update, so that the step uses this frame's value.
        mCustomer->mMoodFrozen = IsPointerShown() && mCustomer->IsOrderBlinking();
        mCustomer->Update(dt);
        if (mCustomer->GetState() == TPSCustomer::kPhoto) {
            mPhotoPose = true;
        } else if (mPhotoPose) {
            // mPhotoPose remembers the last frame's state, so the picture's layer is restored
            // once, when the photo ends.
            mPhotoPose = false;
            mCustomer->SetCustomerPictureLayer(mCustomerLayer);
        }
    }
    UpdateChairPos(dt);
}
