// TPSLevel: what the tutorials ask the level and the locks and switches they set. Each reads or
// switches one thing; a hook on an object the level does not have ignores the call or answers
// false. Seats are looked at in file order, and only those holding a guest.
#include "pirate/level.h"

#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/cook.h"
#include "pirate/cola_st.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/item_place.h"
#include "pirate/main_st.h"
#include "pirate/supply_st.h"
#include "pirate/tansy.h"
#include "pirate/trash_st.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// Visits the seats in order and stops at the first guest the test accepts. The test gets the guest
// and the seat, because the state is kept on the guest while the order and the colour chain are
// read from the seat. Empty seats are skipped before the test runs, so it may use the guest
// without a null check. With no guests at all the answer is false, which makes every query that
// negates it true in an empty restaurant.
template <class F>
bool AnySeated(const std::vector<TPSCustomerPlace*>& seats, F test)
{
    return std::any_of(seats.begin(), seats.end(), [&test](TPSCustomerPlace* seat) {
        const TPSCustomer* customer = seat->GetCustomer();
        return customer && test(*customer, *seat);
    });
}

bool AnyInState(const std::vector<TPSCustomerPlace*>& seats, int state)
{
    return AnySeated(seats, [state](const TPSCustomer& customer, TPSCustomerPlace&) { return customer.GetState() == state; });
}

} // namespace

// Writes a plain flag, not a counter: the last call wins, whichever hook made it. Two locks on one
// object are therefore undone by a single unlock.
void TPSLevel::SetLock(TPSGameObject* object, bool lock)
{
    if (object)
        object->mLocked = lock;
}

// ---- queries ----

bool TPSLevel::IsCustomerQueueEmpty() const
{
    // A level without a queue counts as having an empty one, so here the missing object answers
    // true.
    return !mQueue || mQueue->EmptyQueue();
}

bool TPSLevel::IsCustomerGrabbed() const
{
    return mQueue && mQueue->CustomerGrabbed();
}

bool TPSLevel::IsCarAppeared() const
{
    // The car is looked up before its state, since the queue may have none. Only state 1 counts; a
    // car in another state answers false.
    return mQueue && mQueue->GetCar() && mQueue->GetCar()->GetState() == 1;
}

bool TPSLevel::IsCustomerSpawnRequiredLvl1() const
{
    const TUserData* user = TUserData::GetInstance();
    // The level time counts down, so this turns true late in the level: 16.0 is still false, 15.9
    // is true.
    return user && user->GetLevelTime() < kSecondGroupTime;
}

bool TPSLevel::IsColaPreparing() const
{
    // Only the left tap is asked. This and IsColaReady test different values of one state, so they
    // cannot both be true at once.
    return mLeftCola && mLeftCola->GetState() == 1;
}

bool TPSLevel::IsColaReady() const
{
    return mLeftCola && mLeftCola->GetState() == 2;
}

bool TPSLevel::IsCustomerSitting() const
{
    // A guest in any state counts, including kGoneDirty, so a seat with only dirty plates left
    // still answers true.
    return AnySeated(mSeats, [](const TPSCustomer&, TPSCustomerPlace&) { return true; });
}

bool TPSLevel::IsItemOrdered(int code) const
{
    // Compares the whole order code held by the seat; a dish that merely contains the code as a
    // part does not match.
    return AnySeated(mSeats, [code](const TPSCustomer&, TPSCustomerPlace& seat) { return seat.GetItem().code == code; });
}

bool TPSLevel::IsCustomerColorMatch() const
{
    return AnySeated(mSeats, [](const TPSCustomer&, TPSCustomerPlace& seat) { return seat.GetColorChain() > 1; });
}

bool TPSLevel::IsRequestingPhoto() const
{
    return AnyInState(mSeats, TPSCustomer::kPhoto);
}

bool TPSLevel::CelebrityPowerUp() const
{
    return AnySeated(mSeats, [](const TPSCustomer& customer, TPSCustomerPlace&) {
        // Both conditions must hold for the same guest: a bonus guest still eating, or a paying
        // guest without a bonus, does not count.
        return customer.mBonus != kBonusNone && customer.GetState() == TPSCustomer::kWaitPay;
    });
}

bool TPSLevel::CustomersFinishedEating() const
{
    // True as soon as nobody is in kEatDish, which includes an empty restaurant and guests who
    // have not been served yet. It tells the end of a meal only when asked after eating has begun.
    return !AnyInState(mSeats, TPSCustomer::kEatDish);
}

bool TPSLevel::CustomersPayed() const
{
    // Guests still eating hold this back as well, because they have yet to reach payment. Guests
    // in other states, such as one asking for a photo, do not.
    return !AnyInState(mSeats, TPSCustomer::kWaitPay) && !AnyInState(mSeats, TPSCustomer::kEatDish);
}

bool TPSLevel::CustomersGone() const
{
    // A guest in kGoneDirty still occupies the seat's pointer but counts as gone. One seat empty
    // and one in kGoneDirty gives true; a single guest in kWaitPay gives false.
    return !AnySeated(mSeats, [](const TPSCustomer& customer, TPSCustomerPlace&) {
        return customer.GetState() != TPSCustomer::kGoneDirty;
    });
}

// ---- single locks ----

void TPSLevel::SetLockCustomerQueue(bool lock)
{
    SetLock(mQueue, lock);
}

void TPSLevel::SetLockCookPizza(bool lock)
{
    // Locks the first raw centre supply, not the cook; the finished item on the item place has its
    // own lock in SetLockTakePizza.
    SetLock(mRawCentre[0], lock);
}

void TPSLevel::SetLockTrashbin(bool lock)
{
    SetLock(mTrash, lock);
}

void TPSLevel::SetLockRawMeat(bool lock)
{
    SetLock(mRawRight[0], lock);
}

void TPSLevel::SetLockRawRice(bool lock)
{
    SetLock(mRawLeft[0], lock);
}

void TPSLevel::SetLockBatter(bool lock)
{
    SetLock(mBatter, lock);
}

void TPSLevel::SetLockCola(bool lock)
{
    SetLock(mLeftCola, lock);
}

void TPSLevel::SetLockIce(bool lock)
{
    SetLock(mIce, lock);
}

void TPSLevel::SetLockDessert(bool lock)
{
    SetLock(mDessert, lock);
}

void TPSLevel::SetLockDishDay(bool lock)
{
    SetLock(mDishOfTheDay, lock);
}

// ---- group locks ----

void TPSLevel::SetLockAll(bool lock)
{
    // Overwrites the flag of each object in the list, so earlier single locks are lost in both
    // directions. To leave one object usable, call this with true first and then unlock that
    // object.
    for (TPSGameObject* object : mObjects)
        object->mLocked = lock;
}

void TPSLevel::SetLockCustomers(bool lock)
{
    // The lock sits on the seat, not on the guest, and seats without a guest keep the flag they
    // had, on locking and unlocking alike.
    for (TPSCustomerPlace* seat : mSeats)
        if (seat->GetCustomer())
            seat->mLocked = lock;
    // The drive-through window is switched whether or not a car stands there.
    SetLock(mCarPlace, lock);
}

void TPSLevel::SetLockPayingCustomers(bool lock)
{
    // The state is tested at the moment of the call, also when unlocking. A seat locked here whose
    // guest has since moved on to kGoneDirty is reached by SetLockDirtyPlates, not by a second
    // call of this hook.
    for (TPSCustomerPlace* seat : mSeats)
        if (seat->GetCustomer() && seat->GetCustomer()->GetState() == TPSCustomer::kWaitPay)
            seat->mLocked = lock;
}

void TPSLevel::SetLockEatingCustomers(bool lock)
{
    for (TPSCustomerPlace* seat : mSeats)
        if (seat->GetCustomer() && seat->GetCustomer()->GetState() == TPSCustomer::kEatDish)
            seat->mLocked = lock;
}

void TPSLevel::SetLockDirtyPlates(bool lock)
{
    for (TPSCustomerPlace* seat : mSeats)
        if (seat->GetCustomer() && seat->GetCustomer()->GetState() == TPSCustomer::kGoneDirty)
            seat->mLocked = lock;
}

void TPSLevel::SetLockCustomerPlaces(bool lock, int n)
{
    // Negative n is raised to 0 before the cast, since as a size_t it would become a huge number
    // and select every seat. With 6 seats, n = -1 gives 0, n = 4 gives 4 and n = 99 gives 6.
    const size_t count = std::min(mSeats.size(), size_t(std::max(n, 0)));
    for (size_t i = 0; i < count; ++i)
        mSeats[i]->mLocked = lock;
}

void TPSLevel::SetLockCustomersInQueue(bool lock, int n)
{
    if (mQueue)
        mQueue->SetLockCustomers(lock, n);
}

// ---- switches and actions ----

void TPSLevel::SetCustomersDenyOrder(bool deny)
{
    // The switch is stored on the guest, so it is not left behind on the seat for the next one.
    // Those still waiting are reached through the queue below.
    for (TPSCustomerPlace* seat : mSeats)
        if (TPSCustomer* customer = seat->GetCustomer())
            customer->mDenyOrder = deny;
    if (mQueue)
        mQueue->SetCustomersDenyOrder(deny);
}

void TPSLevel::SetCustomersDenyDecreaseMood(bool deny)
{
    for (TPSCustomerPlace* seat : mSeats)
        if (TPSCustomer* customer = seat->GetCustomer())
            customer->mDenyDecreaseMood = deny;
    if (mQueue)
        mQueue->SetCustomersDenyDecreaseMood(deny);
}

void TPSLevel::SetDessertCustomerWantDessert(bool want)
{
    // Picks guests by the order their seat shows at this moment; code 9 is the one HighLightOrder
    // answers with the dessert supply. A guest who orders it later is not affected until the hook
    // is called again.
    for (TPSCustomerPlace* seat : mSeats)
        if (TPSCustomer* customer = seat->GetCustomer(); customer && seat->GetItem().code == 9)
            customer->mDessertWaitFrozen = want;
}

void TPSLevel::ForceNextCustomer(int n)
{
    if (mQueue)
        mQueue->ForceCustomer(n);
}

void TPSLevel::ForceNextCar(int kind)
{
    if (mQueue)
        mQueue->ForceCar(kind);
}

void TPSLevel::RemovePlanks()
{
    if (mCarPlace)
        mCarPlace->RemovePlanks();
}

// ---- the galley's heroine, cook and main stations ----

int TPSLevel::ItemsTansyHas_Count(bool cleanOnly) const
{
    return mTansy ? mTansy->ItemCount(cleanOnly) : 0;
}

bool TPSLevel::IsRawRight2Taken() const
{
    return mTansy && mTansy->HasItem(16);
}

bool TPSLevel::IsIceTaken() const
{
    // Looks for the finished item 6 in her hands, the code for which HighLightOrder lights both
    // the cola tap and the ice.
    return mTansy && mTansy->HasItem(6);
}

bool TPSLevel::IsVovarCooking() const
{
    return mCook && mCook->GetState() == TPSCook::kPreparing;
}

bool TPSLevel::IsPizzaReady() const
{
    // Looks at the first item place only, where code 0 means nothing is laid out; an item on the
    // second place does not count.
    return mItemPlace[0] && mItemPlace[0]->GetItem().code != 0;
}

bool TPSLevel::IsRiceReady() const
{
    // Just the first left station is asked; the right-hand queries likewise read only
    // mRightMain[0].
    return mLeftMain[0] && mLeftMain[0]->GetState() == TPSMainSt::kReady;
}

bool TPSLevel::IsMeatReady() const
{
    return mRightMain[0] && mRightMain[0]->GetState() == TPSMainSt::kReady;
}

bool TPSLevel::IsLeftOperationRequested() const
{
    return mLeftMain[0] && mLeftMain[0]->IsRequestPending();
}

bool TPSLevel::IsRightOperationRequested() const
{
    return mRightMain[0] && mRightMain[0]->IsRequestPending();
}

bool TPSLevel::IsMainLeftEmpty() const
{
    // A missing station answers false, so false does not prove that something is on it.
    return mLeftMain[0] && mLeftMain[0]->GetItem().code == 0;
}

bool TPSLevel::IsMainRightEmpty() const
{
    return mRightMain[0] && mRightMain[0]->GetItem().code == 0;
}

void TPSLevel::SetLockTakePizza(bool lock)
{
    SetLock(mItemPlace[0], lock);
}

void TPSLevel::SetLockLeftSt(bool lock)
{
    SetLock(mLeftMain[0], lock);
}

void TPSLevel::SetLockRightSt(bool lock)
{
    SetLock(mRightMain[0], lock);
}

void TPSLevel::SetLockTansy(bool lock)
{
    SetLock(mTansy, lock);
}

void TPSLevel::SetLeftStDenyOverCook(bool deny)
{
    if (mLeftMain[0])
        mLeftMain[0]->SetDenyOverCook(deny);
}

void TPSLevel::SetRightStDenyOverCook(bool deny)
{
    if (mRightMain[0])
        mRightMain[0]->SetDenyOverCook(deny);
}

void TPSLevel::SetLeftStDenyLoseHeart(bool deny)
{
    if (mLeftMain[0])
        mLeftMain[0]->SetDenyLoseHeart(deny);
}

void TPSLevel::SetRightStDenyLoseHeart(bool deny)
{
    if (mRightMain[0])
        mRightMain[0]->SetDenyLoseHeart(deny);
}

void TPSLevel::SetDenyGrandmaHearts(bool deny)
{
    if (mCook)
        mCook->SetDenyGrandmaHearts(deny);
}
