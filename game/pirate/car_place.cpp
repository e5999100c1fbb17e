// TPSCarPlace.
#include "pirate/car_place.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "pirate/car.h"
#include "pirate/customer_queue.h"
#include "pirate/sprites.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// Presents the drive-through window and passes serving on to whichever car the customer queue
// currently has. Item calls fetch that car afresh through GetCar, so no pointer is kept that could
// outlive it. Init places the bell and planks and shows them according to the level; RemovePlanks
// starts a fade that Update then carries on until a curve ends. AquireTansyItem matches the
// heroine's two hands against the car's orders and hands over what fits.
unsigned WindowLevel()
{
    const TUserData* user = TUserData::GetInstance();
    // Without user data the level counts as 1, which keeps the window boarded up.
    return user ? user->GetCurrLevelNum() : 1;
}

} // namespace

TPSCarPlace::TPSCarPlace(TPSCustomerQueue* queue) : mQueue(queue)
{
    // Construction already runs Init. Calling it again would replace mBell and mPlanks without
    // removing the earlier sprites that were added.
    Init();
}

TPSCarPlace::~TPSCarPlace()
{
    fx::RemoveSprite(mBell);
    fx::RemoveSprite(mPlanks);
}

void TPSCarPlace::Init()
{
    mPlanksCurve = fx::StartCurves(CV50::str(levelSources::kShipCarPlanksCurves.mFile));
    mBellCurve = fx::StartCurves(CV50::str(levelSources::kShipCarBellCurves.mFile));
    constexpr const char* kFile = levelSources::kShipWindow.mFile;
    const TiXmlElement* window = buildRead::Root(kFile, levelSources::kShipWindow.mRoot);
    InitPointers(window);
    InitBBox(buildRead::Child(window, "bbox_window"), mWindowArea);
    const CV50::TVec2 position = buildRead::BoardPlace(window, "pos_x", "pos_y");
    const int layer = buildRead::Int(window, "layer", buildRead::kLayer, buildRead::Or{0});
    // The bell lies one layer above the window and the planks two, so the planks cover the bell.
    mBell = PSSprites::Animated(layer + 1, CV50::str("restaurants/{world}/interior/bell"), true);
    PSSprites::Place(*mBell, position + buildRead::Offset(window, "gong_off_x", "gong_off_y"));
    mPlanks = CV50::TSprite::Create(layer + 2, fx::Texture(CV50::str("restaurants/pirate_ship/interior/shutters"), true));
    PSSprites::Place(*mPlanks, position + buildRead::Offset(window, "planks_off_x", "planks_off_y"));
    const unsigned level = WindowLevel();
    // Both tests include the opening level: level 5 shows only planks, level 7 only the bell, and
    // level 6 has both, so the planks are there to be faded off.
    mBell->SetVisible(level >= kOpeningLevel);
    mPlanks->SetVisible(level <= kOpeningLevel);
    fx::AddSprite(mBell);
    fx::AddSprite(mPlanks);
    SetPosition(position);
    SetControlPoint(buildRead::Cell(window, "control_pnt_x", "control_pnt_y"));
    SetLayer(layer);
}

TPSCar* TPSCarPlace::GetCar() const
{
    // May be null whenever no car is present, so callers test the result each time.
    return mQueue ? mQueue->GetCar() : nullptr;
}

bool TPSCarPlace::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec&)
{
    // The level is looked up on each click, so level 5 refuses and level 6 accepts without any
    // stored flag.
    return !mLocked && WindowLevel() >= kOpeningLevel && HitBBox(point, GetPosition(), mWindowArea);
}

bool TPSCarPlace::SetItem(sPSItemInfo item)
{
    TPSCar* car = GetCar();
    return car && car->SetItem(item);
}

sPSItemInfo TPSCarPlace::GetItem()
{
    TPSCar* car = GetCar();
    // With no car outside, the place answers with its own mItem.
    return car ? car->GetItem() : mItem;
}

sPSItemInfo TPSCarPlace::GetItem2()
{
    TPSCar* car = GetCar();
    return car ? car->GetItem2() : mItem;
}

sPSItemInfo TPSCarPlace::GetItem3()
{
    TPSCar* car = GetCar();
    return car ? car->GetItem3() : mItem;
}

bool TPSCarPlace::FindItem(int code) const
{
    const TPSCar* car = GetCar();
    return car && car->FindItem(code);
}

void TPSCarPlace::SetOrderBlink(bool on)
{
    if (TPSCar* car = GetCar())
        car->SetOrderBlink(on);
}

void TPSCarPlace::RemovePlanks()
{
    // Only arms the animation; the sound and the first fade step come with the next Update.
    mAnimating = true;
    mBoardsSoundPending = true;
    if (mBellCurve)
        mBellCurve->Start(false);
    if (mPlanksCurve)
        mPlanksCurve->Start(false);
}

void TPSCarPlace::UpdateBellPlanks(float dt)
{
    if (mBellCurve)
        mBellCurve->Advance(dt);
    if (mPlanksCurve)
        mPlanksCurve->Advance(dt);
    // The flag is cleared after one play, so the sound is heard once per removal and not on each
    // frame of the fade.
    if (mBoardsSoundPending) {
        fx::PlaySound(CV50::str("audio/sfx/game/boards.ogg"));
        mBoardsSoundPending = false;
    }
    mBell->SetVisible(true);
    // Curve values run on a 0 to 255 scale and alpha on 0 to 1, so 51 becomes 0.2. A missing curve
    // gives the finished look: bell opaque, planks transparent.
    mBell->GetDrawSpec().mAlpha = mBellCurve ? mBellCurve->getValue(CV50::str("alpha"), 255.0f) / 255.0f : 1.0f;
    mPlanks->GetDrawSpec().mAlpha = mPlanksCurve ? mPlanksCurve->getValue(CV50::str("alpha"), 0.0f) / 255.0f : 0.0f;
    // Whichever curve completes first ends the fade for both, and a missing curve ends it on the
    // first step. The final values are then set outright, so the longer curve cannot leave a
    // half-faded sprite.
    const bool ended = !mBellCurve || !mPlanksCurve || mBellCurve->IsComplete() || mPlanksCurve->IsComplete();
    if (ended) {
        mBell->GetDrawSpec().mAlpha = 1.0f;
        mPlanks->GetDrawSpec().mAlpha = 0.0f;
        mPlanks->SetVisible(false);
        mAnimating = false;
    }
}

void TPSCarPlace::Update(float dt)
{
    if (mAnimating)
        UpdateBellPlanks(dt);
    if (TPSCar* car = GetCar())
        car->WatchFromWindow(mBell.get(), IsPointerShown());
}

bool TPSCarPlace::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    TPSCar* car = GetCar();
    // A car in its happy reaction still counts as waiting if it was at the window before, so it
    // can be served again without a pause.
    if (!car || (car->GetState() != TPSCar::kAtWindow && !(car->GetState() == TPSCar::kGlad && car->GetOldState() == TPSCar::kAtWindow)))
        return false;
    bool result = false;
    if (car->FindItem(first.code)) {
        result = true;
        // A check leaves the car and both hands untouched and only reports whether something would
        // be taken.
        if (!checkOnly) {
            car->mBothHands = 0;
            car->SetItem(sPSItemInfo(first.code));
            first.Clear();
        }
    }
    // Searched after the first item was handed over and its code erased. If the car ordered one
    // cola and both hands hold cola, the first goes and the second stays in the hand.
    if (car->FindItem(second.code)) {
        if (checkOnly)
            return true;
        // Set before the second SetItem, so the car already knows during that call that both hands
        // served it.
        if (result)
            car->mBothHands = 1;
        car->SetItem(sPSItemInfo(second.code));
        second.Clear();
        return true;
    }
    return result;
}
