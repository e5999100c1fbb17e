// TLRCustomer: ordering, the dish of the day, serving, the end of a meal, paying, the bonus and
// the dirty plate or glass left on the table.
#include "restaurant/customer.h"

#include "framework/audio_manager.h"
#include "framework/fx_support.h"
#include "framework/random.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/cloud.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_item.h"
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/level.h"
#include "restaurant/score_sys.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

namespace {

// The best-mood tip a plain guest always pays.
constexpr int kBestMood = 10;

// Pads a single product with four kProductNone slots to make a whole order, since orders are
// compared as wholes and not product by product.
TLROrder OnlyProduct(eProduct product)
{
    return TLROrder(product, kProductNone, kProductNone, kProductNone, kProductNone);
}

// Four orders count as drinks: cola, cola with ice, orange juice and green juice. Ice alone is not
// among them, so MakeOrder would treat it as a dish.
bool IsDrinkOrder(const TLROrder& order)
{
    return order.Compare(OnlyProduct(kProductCola)) ||
           order.Compare(TLROrder(kProductCola, kProductIce, kProductNone, kProductNone, kProductNone)) ||
           order.Compare(OnlyProduct(kProductOrangeJuice)) || order.Compare(OnlyProduct(kProductGreenJuice));
}

int ScoreValue(TLRScoreSys::eValue value)
{
    const TLRScoreSys* scores = TLRScoreSys::GetInstance();
    return scores ? scores->GetCost(value) : 0;
}

} // namespace

// The dessert order is a function static, so the returned reference stays valid after the call.
// While the guest waits for dessert, mOrder still holds the earlier meal.
const TLROrder& TLRCustomer::GetOrder() const
{
    static const TLROrder kDessert = OnlyProduct(kProductDessert);
    return mState == kWaitDessert ? kDessert : mOrder;
}

void TLRCustomer::SetOrderBlink(bool on)
{
    mCloud->SetOrderBlink(on);
}

void TLRCustomer::ChangeOrder()
{
    TLRLevel* level = TLRLevel::GetInstance();
    // ReserveDishOfTheDay stands last so that a reservation is only asked for once the other
    // conditions hold. mDishDayReserved keeps one guest from reserving twice.
    if (!mDayDishOrder.empty() && !mDishDayReserved && level && level->CanChangeOrder() && level->ReserveDishOfTheDay()) {
        mOrder = mDayDishOrder;
        mDishDayReserved = true;
    }
}

void TLRCustomer::FreeDishDayOrder()
{
    // Compares against the current mOrder, so this has to be called before OrderAgain replaces it.
    // Clearing the flag first means one reservation is given back at most once.
    if (!mDishDayReserved || !mOrder.Compare(mDayDishOrder))
        return;
    mDishDayReserved = false;
    if (TLRLevel* level = TLRLevel::GetInstance())
        level->FreeDishOfTheDay();
}

void TLRCustomer::MakeOrder()
{
    mCloud->SetItem(mOrder);
    if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
        cooking->AddOrder(mOrder);
    // By the order itself: the bubble reports nothing while it fades, which would make a
    // drink ordered then a dish.
    if (mOrder.Compare(OnlyProduct(kProductSnack))) {
        mPrice = ScoreValue(TLRScoreSys::kDonut);
        mEatState = kEatDonut;
        mItem->SetProduct(kProductSnack);
    } else if (IsDrinkOrder(mOrder)) {
        mPrice = ScoreValue(TLRScoreSys::kCola);
        mEatState = kDrink;
        // Ice is looked for before cola because an iced cola holds both products; with cola first,
        // it would be shown as a plain one.
        mItem->SetProduct(mOrder.FindProduct(kProductIce)    ? kProductIce
                          : mOrder.FindProduct(kProductCola) ? kProductCola
                          : mOrder.FindProduct(kProductOrangeJuice) ? kProductOrangeJuice
                                                                    : kProductGreenJuice);
    } else if (mOrder.Compare(OnlyProduct(kProductDessert))) {
        mEatState = kEatDessert;
        mItem->SetProduct(kProductDessert);
    } else {
        mPrice = ScoreValue(TLRScoreSys::kDish);
        mEatState = kEatDish;
    }
}

// Keeps a pointer to the caller's interval in mCurEat, so the interval must outlive the meal. The
// plate gets the same duration, which keeps its eating in step with the interval. Drinking touches
// neither plate branch.
void TLRCustomer::EnterEating(int state, sTimeInterval& interval)
{
    mCloud->Hide();
    mCurEat = &interval;
    interval.Reset();
    if (state == kEatDessert || state == kEatDonut) {
        mPlate->ForceEmptyPlate();
    } else if (state == kEatDish || state == kEatChili) {
        // A meal the photo interrupted goes on from where it was.
        if (!mPlate->IsEating()) {
            mPlate->Setup(mOrder);
            mPlate->SetEatTime(interval.mDuration);
            mPlate->StartEat();
        }
        if (state == kEatDish)
            if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
                tutorial->Complete(kTutorialLrSoupPutOrder);
    }
}

// Matches against what the bubble shows, not mOrder. Both sides must be non-empty, otherwise an
// empty dish would match a bubble that reports nothing while it fades.
bool TLRCustomer::WaitsFor(const TLRDish& dish) const
{
    const TLROrder shown = mCloud->GetItem();
    return EffectiveState() == kWaitDish && !dish.GetOrder().empty() && !shown.empty() &&
           shown.Compare(dish.GetOrder());
}

// Tries coffee, the awaited dish, the dessert and payment in that order, and returns true as soon
// as one applies. False means that nothing about the guest was changed. The effective state is
// read once at the top, so later SetState calls do not affect which case is chosen.
bool TLRCustomer::PutCustomerOrder(const TLRDish& dish)
{
    const int s = EffectiveState();
    const TLROrder& order = dish.GetOrder();
    TLRScoreSys* scores = TLRScoreSys::GetInstance();
    if (order.Compare(OnlyProduct(kProductCoffee)) && s != kWaitPay && s != kWaitDessert) {
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring_coffee.ogg"));
        const TUserData* user = TUserData::GetInstance();
        IncreaseMoodQuietly(user && user->mCurrentRecord.mUpgCoffee > 1 ? mCoffeePoints2 : mCoffeePoints1);
        SetState(kGlad);
        return true;
    }
    if (s == kWaitDish) {
        if (!WaitsFor(dish))
            return false;
        if (order.Compare(mDayDishOrder))
            FreeDishDayOrder();
        mCloud->SetOrderBlink(false);
        if (mDeliverIncMoodTime > 0.0f)
            IncreaseMood(mFastServicePoints, false);
        if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
            cooking->RemoveOrder(order);
        if (scores)
            scores->AddDeliver(mPos, dish.mQuality, false);
        if (dish.mQuality > 0)
            IncreaseMood(mHeartPoints, false);
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
        // Overrides the eating state chosen by MakeOrder, and must do so before SetState and the
        // sound choice below read it.
        if (dish.mChili)
            mEatState = kEatChili;
        SetState(mEatState);
        if (mEatState == kEatDish || mEatState == kEatChili || mEatState == kEatDonut)
            fx::PlaySound(CV50::str(dish.mChili ? "audio/sfx/game/person_eat_fast.ogg" : "audio/sfx/game/person_eat.ogg"));
        else if (mEatState == kDrink)
            fx::PlaySound(CV50::str("audio/sfx/game/person_drink.ogg"));
        if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
            tutorial && tutorialSteps::IsServeStep(tutorial->GetCurrentStep()))
            tutorial->Complete(tutorial->GetCurrentStep());
        return true;
    }
    if (s == kWaitDessert && order.Compare(OnlyProduct(kProductDessert))) {
        mCloud->SetOrderBlink(false);
        if (scores)
            scores->AddDeliver(mPos, 0, true);
        fx::PlaySound(CV50::str("audio/sfx/game/tansy_bring.ogg"));
        fx::PlaySound(CV50::str("audio/sfx/game/person_eat.ogg"));
        SetState(kEatDessert);
        return true;
    }
    // A guest waiting for dessert gets here when anything but the dessert is brought, so the visit
    // ends with payment and no dessert.
    if (s == kWaitPay || s == kWaitDessert) {
        // Comes before the tip and the bonus check so that both read mHearts after the fast
        // service reward.
        if (mPayIncMoodTime > 0.0f)
            IncreaseMood(mFastServicePoints, false);
        // With 7 hearts, a reordering guest passes 0, a plain one 10 and any other type 7.
        const int mood = mType == kCustomerReorders ? 0 : mType == kCustomerPlain ? kBestMood : mHearts;
        if (scores)
            scores->AddMoney(mPos, mPrice, mood);
        // Only a dirty plate keeps the bonus. A guest whose last order was a drink leaves a dirty
        // glass and so loses it.
        if (!mPlate->GetOrder().Compare(OnlyProduct(kProductDirtyPlate)))
            mBonus = kBonusNone;
        if (mHearts < mMoodForBonus || mBonus == kBonusNone)
            mBonus = kBonusNone;
        else if (!mBonusShown)
            PutUpBonus(false);
        SetState(kLeaveHappy);
        return true;
    }
    return false;
}

// Leaves the dirty plate or glass, then picks what comes next: dessert, another order or the bill.
// The dirty item depends on mState, so it must be set before any SetState here. Dessert is offered
// first and only once, since mWantsDessert is cleared; when the dessert is finished, the remaining
// branches decide.
void TLRCustomer::EndMeal()
{
    mPlate->Setup(TLROrder());
    if (mState == kDrink)
        mPlate->Setup(OnlyProduct(kProductDirtyGlass));
    else
        mPlate->Setup(OnlyProduct(kProductDirtyPlate));
    if (mHearts >= mMoodToOrderDessert && mWantsDessert) {
        mWantsDessert = false;
        SetState(kWaitDessert);
    } else if (mType == kCustomerPlain) {
        if (mHearts > mDoubleOrder && !mReordered) {
            mReordered = true;
            OrderAgain();
        } else {
            SetState(kWaitPay);
        }
    } else if (mType == kCustomerReorders && mHearts > mDoubleOrder) {
        // The first repeat is certain once the hearts exceed mDoubleOrder, and the draw decides
        // whether a second may follow. A draw of 0.3 makes the first repeat the last; 0.7 allows
        // one more, if the hearts are still high enough when that meal ends.
        if (!mReordered) {
            mReordered = true;
            mLastOrder = cRandom::RandFloat() < 0.5f;
            OrderAgain();
        } else if (!mLastOrder) {
            mLastOrder = true;
            OrderAgain();
        } else {
            SetState(kWaitPay);
        }
    } else {
        SetState(kWaitPay);
    }
}

void TLRCustomer::OrderAgain()
{
    mOrder = mSecondOrder;
    SetState(kWaitDish);
}

void TLRCustomer::OnBonusOpening()
{
    if (mBonus == kBonusSpeed)
        if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
            tutorial->Complete(kTutorialCelebrityWait);
}

bool TLRCustomer::HasDirtyDish() const
{
    const TLROrder& plate = mPlate->GetOrder();
    return plate.Compare(OnlyProduct(kProductDirtyPlate)) || plate.Compare(OnlyProduct(kProductDirtyGlass));
}

bool TLRCustomer::TableCleared()
{
    return mPlate->GetOrder().empty();
}

// Empties the plate as it hands the dirty item over, so a second call returns an empty order and
// neither the clearing score nor the bonus is given twice. The plate's order is copied before
// Setup resets it.
TLROrder TLRCustomer::GetDirtyItem()
{
    if (mState != kLeaveHappy && mState != kLeaveAngry && mState != kGoneDirty)
        return TLROrder();
    if (!HasDirtyDish())
        return TLROrder();
    const TLROrder plate = mPlate->GetOrder();
    mPlate->Setup(TLROrder());
    if (TLRScoreSys* scores = TLRScoreSys::GetInstance())
        scores->AddClear(mPos);
    fx::PlaySound(CV50::str("audio/sfx/game/tansy_clear.ogg"));
    // A bonus that was put up takes effect only here, when the table is cleared, not when the
    // guest pays.
    if (mBonusShown && mBonus != kBonusNone)
        if (TLRLevel* level = TLRLevel::GetInstance())
            level->ActivateBonus(mBonus);
    return plate;
}
