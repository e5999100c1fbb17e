// TPSCustomer: ordering, eating, and what passes between the guest and the heroine: the dish,
// coffee, dessert, the photo, the money and the dirty dish.
#include "pirate/customer.h"

#include "framework/fx_support.h"
#include "pirate/cloud.h"
#include "pirate/customer_item.h"
#include "pirate/item.h"
#include "pirate/kitchen_processor.h"
#include "pirate/level.h"
#include "pirate/plate.h"
#include "pirate/score_sys.h"
#include "render/animated_sprite.h"
#include "shell/user_data.h"

namespace {

// With no user data the level counts as 0, which SetItem treats like level 1: both give
// mCoffeePoints1.
int CoffeeUpgrade()
{
    const TUserData* user = TUserData::GetInstance();
    return user ? user->mCurrentRecord.mUpgCoffee : 0;
}

} // namespace

// The mapping is fixed for each draw because two callers depend on it: EndMeal passes a random
// draw, and the queue's ForEachOrder runs through the draws to list what a big guest may ask for.
// A draw other than 0 or 1 gives the cola.
int TPSCustomer::SecondOrder(int draw)
{
    return draw == 0 ? PSCode::kCentre1 : draw == 1 ? PSCode::kSnack : PSCode::kCola;
}

// Shows mOrder in the cloud, then settles what serving it will lead to: mEatState, which SetItem
// enters on delivery, the price that TakePayment collects, and the picture for the hand. Call it
// after mOrder has its final value, so after ChangeOrder.
void TPSCustomer::MakeOrder()
{
    sPSItemInfo order;
    order.code = mOrder;
    mCloud->SetItem(order, true);
    // EndMeal calls MakeOrder again for a second order; with the flag still set, that call adds
    // nothing to the kitchen.
    if (!mOrderRegistered) {
        if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
            kitchen->AddOrder(mOrder);
        mOrderRegistered = true;
    }
    TPSScoreSys* scores = TPSScoreSys::GetInstance();
    // The meal is chosen by the code the cloud's picture reports rather than by mOrder, so it
    // agrees with what is on display.
    const int shown = mCloud->GetPicture().GetItem().code;
    switch (shown) {
    case PSCode::kSnack:
        mEatState = kEatSnack;
        mPrice = scores ? scores->GetCost(TLRScoreSys::kDonut) : 0;
        mItem->SetItem(PSCode::kSnack);
        break;
    case PSCode::kCola:
    case PSCode::kColaIce:
        mEatState = kDrink;
        mPrice = scores ? scores->GetCost(TLRScoreSys::kCola) : 0;
        mItem->SetItem(shown);
        break;
    // A dessert sets no price here; mPrice keeps the value it had.
    case PSCode::kDessert:
        mEatState = kEatDessert;
        mItem->SetItem(PSCode::kDessert);
        break;
    // Any other code is a dish. Nothing goes in the hand, since EnterEating puts the dish on the
    // plate.
    default:
        mEatState = kEatDish;
        mPrice = scores ? scores->GetCost(TLRScoreSys::kDish) : 0;
        break;
    }
}

// Swaps the guest's order for the dish of the day if the level still has one to give.
// ReserveDishOfTheDay stands last in the condition so that nothing is reserved for a guest who
// fails an earlier test. Only mOrder changes here; MakeOrder has to show it.
void TPSCustomer::ChangeOrder()
{
    TPSLevel* level = TPSLevel::GetInstance();
    if (mDayDishOrder == 0 || mDishDayReserved || !level || !level->CanChangeOrder() || !level->ReserveDishOfTheDay())
        return;
    mOrder = mDayDishOrder;
    mDishDayReserved = true;
}

// Gives the reservation back once: the flag is cleared first, so a second call does nothing. A
// guest whose order is not the dish of the day is left alone.
void TPSCustomer::FreeDishDayOrder()
{
    if (!mDishDayReserved || mOrder == 0 || mOrder != mDayDishOrder)
        return;
    mDishDayReserved = false;
    if (TPSLevel* level = TPSLevel::GetInstance())
        level->FreeDishOfTheDay();
}

void TPSCustomer::MakePlate()
{
    mPlate->SetItem(mOrder, true);
    mPlate->SetScale(0.75f);
}

void TPSCustomer::SetOrderBlink(bool on)
{
    mCloud->SetOrderBlink(on);
}

bool TPSCustomer::IsOrderBlinking() const
{
    return mCloud->IsOrderBlinking();
}

bool TPSCustomer::HasDirtyDish() const
{
    const int code = mPlate->GetItem().code;
    return code == PSCode::kDirtyPlate || code == PSCode::kDirtyGlass;
}

// The kind of meal is told by the address of the interval, so the caller must pass the member
// itself; a copy would match none of the comparisons. mCurEat also keeps that address after the
// call.
void TPSCustomer::EnterEating(sTimeInterval& interval)
{
    mCloud->Hide();
    mCurEat = &interval;
    interval.Reset();
    // The state is entered after this: the meal's kind follows from the interval.
    const bool dish = &interval == &mEatDishTime || &interval == &mEatChiliTime || &interval == &mEatSuperChiliTime;
    // The IsEating test keeps a meal already under way from getting a fresh plate and a new eating
    // time.
    if (dish && !mPlate->IsEating()) {
        MakePlate();
        mPlate->SetEatTime(interval.mDuration);
        mPlate->SetEating(true);
    } else if (&interval == &mEatDonutTime || &interval == &mEatYoghurtTime) {
        // The snack or dessert itself is drawn in the hand by mItem, so the plate only shows
        // kPlate. A drink gets neither branch.
        mPlate->SetItem(PSCode::kPlate, false);
    }
}

// Leaves the dirty dish and picks what the guest does next. mState must still be the eating state,
// because it decides between glass, plate and nothing. The first match wins: dessert, then a big
// guest's second order, then paying. mWantsDessert and mDoubleOrderDone let each extra happen
// once.
void TPSCustomer::EndMeal()
{
    mPlate->SetItem(0, false);
    if (mState == kDrink) {
        mPlate->SetItem(PSCode::kDirtyGlass, false);
        mPlate->SetLayer(mMoney->GetLayer() + 1);
    } else if (mState != kEatYoghurt) {
        mPlate->SetItem(PSCode::kDirtyPlate, false);
    }
    if (mHearts >= mMoodToOrderDessert && mWantsDessert) {
        mWantsDessert = false;
        SetState(kWaitDessert);
    } else if (mType == kBig && mHearts > mDoubleOrder && !mDoubleOrderDone) {
        mDoubleOrderDone = true;
        // The cast drops the fraction: if kSecondOrders is 3, a random 0.5 gives int(1.5) = 1,
        // which SecondOrder turns into the snack.
        mOrder = SecondOrder(int(double(kSecondOrders) * mRandom.RandDouble()));
        MakeOrder();
        SetState(kWaitDish);
    } else {
        SetState(kWaitPay);
    }
}

// Takes what the heroine hands over, an empty item standing for bare hands, and returns whether it
// was accepted. The order of the branches matters: coffee is tried before the order, and a dessert
// before payment.
bool TPSCustomer::SetItem(sPSItemInfo item)
{
    const int e = EffectiveState();
    if (item.code == PSCode::kCoffee && e != kWaitPay && e != kWaitDessert) {
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring_coffee.ogg"));
        IncreaseMoodQuietly(CoffeeUpgrade() <= 1 ? mCoffeePoints1 : mCoffeePoints2);
        SetState(kGlad);
        return true;
    }
    if (e == kWaitDish) {
        const int ordered = mCloud->GetItem().code;
        if (ordered == 0)
            return TakeClearing(item);
        // The remainder strips whatever a code carries above kOrderModulo, so kOrderModulo + 5
        // still serves an order of 5.
        if (item.code % kOrderModulo != ordered)
            return false;
        if (ordered == mDayDishOrder)
            FreeDishDayOrder();
        mCloud->SetOrderBlink(false);
        if (mDeliverIncMoodTime > 0.0f)
            IncreaseMood(mFastServicePoints, false);
        // Done before SetState: the cloud still holds the order here, so GetItem returns the
        // ordered code.
        if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
            kitchen->RemoveOrder(GetItem().code);
        if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
            scores->AddDeliver(GetPosition(), item.quality, false);
        if (item.quality != 0)
            IncreaseMood(mHeartPoints, false);
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
        // Chili replaces the eating state MakeOrder chose; with other values that choice stands.
        if (item.chili == 1)
            mEatState = kEatChili;
        else if (item.chili == 2)
            mEatState = kEatSuperChili;
        SetState(mEatState);
        // This is a range test on the state enum, so a state inserted between kEatDish and
        // kEatYoghurt would get the eating sound too.
        if (mEatState >= kEatDish && mEatState <= kEatYoghurt)
            fx::PlaySound(CV50::str(item.chili > 0 ? "audio/sfx/game/person_eat_fast.ogg" : "audio/sfx/game/person_eat.ogg"));
        else if (mEatState == kDrink)
            fx::PlaySound(CV50::str("audio/sfx/game/person_drink.ogg"));
        return true;
    }
    if (e == kPhoto) {
        // A full hand is refused here, because TakeClearing accepts only an empty item.
        if (item.code != 0)
            return TakeClearing(item);
        TakePhoto();
        // The result is false although the photo was taken; AquireTansyItem ignores it and reports
        // success itself.
        return false;
    }
    if (e == kWaitDessert && item.code == PSCode::kDessert) {
        mCloud->SetOrderBlink(false);
        if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
            scores->AddDeliver(GetPosition(), 0, true);
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
        fx::PlaySound(CV50::str("audio/sfx/game/person_eat.ogg"));
        SetState(kEatDessert);
        return true;
    }
    // Whatever is handed over counts as collecting the money. A guest waiting for dessert who is
    // offered anything else pays and leaves without it.
    if (e == kWaitPay || e == kWaitDessert)
        return TakePayment();
    return TakeClearing(item);
}

bool TPSCustomer::TakePayment()
{
    // Comes before AddMoney, so that hearts gained by quick collection are in the mHearts passed
    // on.
    if (mPayIncMoodTime > 0.0f)
        IncreaseMood(mFastServicePoints, false);
    if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
        scores->AddMoney(GetPosition(), mPrice, mHearts);
    // Without a dirty dish the power-up went with the money.
    if (!HasDirtyDish() || mHearts < mMoodForBonus)
        mBonus = kBonusNone;
    // The power-up is settled before this, because in kLeaveHappy GetItem offers any mBonus left
    // together with the dish.
    SetState(kLeaveHappy);
    return true;
}

// Needs empty hands and a dirty dish on offer. GetItem is asked rather than the plate, so a guest
// who still owes money cannot be cleared away.
bool TPSCustomer::TakeClearing(const sPSItemInfo& item)
{
    const int offered = GetItem().code;
    if ((offered != PSCode::kDirtyPlate && offered != PSCode::kDirtyGlass) || item.code != 0)
        return false;
    mBonusPicture->SetVisible(false);
    if (TPSScoreSys* scores = TPSScoreSys::GetInstance())
        scores->AddClear(GetPosition());
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_clear.ogg"));
    mPlate->SetItem(0, false);
    // The guest only marks itself as gone; the seat deletes it in its next Update, not in the
    // middle of this call.
    SetState(kGone);
    // When mBonusShown is set the result is false, although the dish has been cleared.
    return !mBonusShown;
}

// Tells what the guest wants or offers. An item in the cloud comes first; otherwise the state
// decides. During a short interruption mOldState is used, so a guest made glad while waiting to
// pay still offers money.
sPSItemInfo TPSCustomer::GetItem()
{
    const sPSItemInfo shown = mCloud->GetItem();
    if (shown.code != 0)
        return shown;
    const bool interrupted = mState == kLineGlad || mState == kGlad || mState == kNoise || mState == kHearNoise;
    const int e = interrupted ? mOldState : mState;
    sPSItemInfo offer;
    if (e == kWaitPay) {
        offer.code = PSCode::kMoney;
        // The power-up is offered once: with the money if there is no dirty dish, otherwise later
        // with the dish.
        offer.bonus = HasDirtyDish() ? kBonusNone : mBonus;
    } else if ((e == kLeaveHappy || e == kGoneDirty) && mBonus != kBonusNone) {
        offer.code = mPlate->GetItem().code;
        offer.bonus = mBonus;
    } else if (e == kLeaveHappy || e == kLeaveAngry || e == kGoneDirty) {
        offer.code = HasDirtyDish() ? mPlate->GetItem().code : 0;
    }
    return offer;
}
