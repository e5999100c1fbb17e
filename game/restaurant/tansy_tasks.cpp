// TLRTansy: the task chain. Clicks queue objects; she acts on each by its kind, with the cooking
// manager deciding which hand takes what; the forecast replays the chain on copies of her hands
// so the guests whose order she will hold blink; queued objects show numbered check marks.
#include "restaurant/tansy.h"

#include "framework/audio_manager.h"
#include "framework/fly_effects.h"
#include "framework/resource_manager.h"
#include "restaurant/blender.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/chili.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/help_caller.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/level.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/place.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/trashbin.h"

#include <algorithm>

namespace {

// Queues clicked objects and carries out each visit by changing the heroine's two hands. Action
// passes the reached target to ProcessObject, which chooses a handler by the object's kind. Most
// handlers try the change on copies of the hands and write them back at the end, so a refused
// action leaves the hands as they were. With the forecast flag they work on mForecast instead:
// UpdateOrdersBlink copies the real hands there, replays the target and then the chain, and lights
// matching orders after each step. UpdateDishes closes the gap when only hand 1 is full, and the
// next step relies on that.
bool Empty(const TLRDish& dish)
{
    return dish.GetOrder().empty();
}

// The size test matters: a dish that holds the product among others does not count.
bool IsOnly(const TLRDish& dish, eProduct product)
{
    return dish.GetOrder().size() == 1 && dish.GetOrder().FindProduct(product);
}

// A null customer, as from an empty seat, counts as not waiting.
bool Waiting(const TLRCustomer* customer)
{
    return customer &&
           (customer->GetState() == TLRCustomer::kWaitDish || customer->GetState() == TLRCustomer::kWaitDessert);
}

} // namespace

// ---- the chain ----

void TLRTansy::AddObject(TLRObject* object)
{
    // The click is dropped before the chain or the marks are touched. A null object gets past this
    // test but joins nothing; it only has the marks drawn again.
    if (mLocked && mTarget && Planned(object))
        return;
    if (object) {
        mChain.push_back(object);
        UpdateOrdersBlink();
    }
    ClearCheckMarks();
    ResetCheckMarks();
}

void TLRTansy::FalseCheckpoint()
{
    // The marks go while the chain still lists its objects. mTarget stays set, so a call from
    // Action still forecasts the current target until Action clears it.
    ClearCheckMarks();
    mChain.clear();
    UpdateOrdersBlink();
}

void TLRTansy::Action()
{
    ClearCheckMarks();
    TLRObject* target = mTarget;
    if (ProcessObject(mTarget, false)) {
        // Taking the money of a guest that a locked step lets pay is no part of the step.
        const TLRLevel* level = TLRLevel::GetInstance();
        if (!level || !level->OpenedForPaying(target))
            CompleteTutorialSteps();
    } else {
        // The hint is decided on the hands as the failed visit left them. It survives the
        // SetState(kStand) below, because only other poses start its fading.
        if (FailedForFullHands(target))
            ShowHint();
        FalseCheckpoint();
    }
    // Cleared before the last UpdateOrdersBlink, which would otherwise replay the finished visit
    // on top of its real result.
    mTarget = nullptr;
    if (mPose != kJukebox)
        SetState(kStand);
    // Setting the same position again moves the hand dishes to the offsets of the new pose, which
    // SetState alone does only on leaving the jukebox.
    SetPosition(GetPosition());
    UpdateOrdersBlink();
    ResetCheckMarks();
}

bool TLRTansy::FailedForFullHands(const TLRObject* target) const
{
    // One empty hand is enough to rule the hint out: the failure then had another cause.
    if (Empty(mHands[0]) || Empty(mHands[1]))
        return false;
    // A station still at work, or empty, had nothing for a free hand either.
    const auto* station = dynamic_cast<const TLRStation*>(target);
    return !station || (!station->IsWork() && !station->IsEmpty());
}

void TLRTansy::CompleteTutorialSteps()
{
    kitchenTutorial::Report(tutorialSteps::ePlayReport::kHeroineActed);
}

// ---- acting on one object ----

bool TLRTansy::ProcessObject(TLRObject* object, bool forecast)
{
    if (!object)
        return false;
    // Handled ahead of the rest because it alone must not end the tune. The early return also
    // skips UpdateDishes, which would draw the dishes again that SetState(kJukebox) has just
    // hidden. A forecast never starts a tune.
    if (object->GetObjectID() == kObjectJukebox) {
        auto* jukebox = dynamic_cast<TLRJukeBox*>(object);
        if (forecast || !jukebox || !jukebox->Interact())
            return false;
        SetState(kJukebox);
        return true;
    }
    // Any other object, forecast too, ends the tune she plays.
    if (mPose == kJukebox) {
        SetState(kStand);
        UpdateDishes();
    }

    bool result = false;
    if (object->IsObjectID(kObjectHelpCaller)) {
        auto* caller = dynamic_cast<TLRHelpCaller*>(object);
        if (!forecast && caller && caller->GetState() == TLRHelpCaller::kReady)
            caller->Call();
        // Visiting a caller that is not ready still succeeds, so the rest of the chain is kept.
        result = true;
    } else if (object->IsObjectID(kObjectTrigger)) {
        if (auto* trigger = dynamic_cast<TLRTrigger*>(object); trigger && !forecast)
            trigger->Interact();
        result = true;
    } else if (object->IsObjectID(kObjectChili)) {
        result = !forecast && ProcessChili(object);
    } else if (object->IsObjectID(kObjectStation)) {
        // A stove answers to kObjectStation too, so it is handled here as well.
        result = ProcessStation(dynamic_cast<TLRStation*>(object), forecast);
    } else if (object->IsObjectID(kObjectSource)) {
        // Product places and blenders first: they are sources too.
        auto* source = dynamic_cast<TLRSource*>(object);
        result = source && PickUp(object, source->GetProductType(), forecast);
    } else if (object->IsObjectID(kObjectMincedMeat)) {
        auto* tray = dynamic_cast<TLRMincedMeat*>(object);
        result = tray && tray->GetCount() > 0 && PickUp(object, tray->GetProduct(), forecast);
    } else if (object->IsObjectID(kObjectCustomerPlace)) {
        result = ProcessCustomer(dynamic_cast<TLRCustomerPlace*>(object), forecast);
    } else if (object->IsObjectID(kObjectCarPlace)) {
        result = ProcessCarPlace(dynamic_cast<TLRCarPlace*>(object), forecast);
    } else if (object->IsObjectID(kObjectTrashbin)) {
        auto* trashbin = dynamic_cast<TLRTrashbin*>(object);
        if (forecast) {
            // The forecast only empties its hands. The result stays false, which does no harm
            // because the replay ignores it.
            mForecast = {};
        } else if (trashbin) {
            result = trashbin->PutItems(mHands[0], mHands[1]);
        }
    } else if (object->IsObjectID(kObjectFoodHolder)) {
        result = ProcessHolder(object, forecast);
    } else if (object->IsObjectID(kObjectDishOfTheDay)) {
        result = ProcessDishOfTheDay(object, forecast);
    }
    // Runs after failures and in forecasts too, so a lone dish is back in hand 0 before the next
    // object is handled.
    UpdateDishes();
    return result;
}

bool TLRTansy::ProcessChili(TLRObject* object)
{
    auto* chili = dynamic_cast<TLRChili*>(object);
    if (!chili)
        return false;
    // An empty shaker refuses Take, so the action fails.
    for (TLRDish& hand : mHands)
        if (CanTakeChili(hand) && chili->Take()) {
            hand.mChili = true;
            PlayTakeSound();
            return true;
        }
    return false;
}

bool TLRTansy::PickUp(TLRObject* object, eProduct product, bool forecast)
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    if (product == kProductNone || !cooking)
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    TLRDish c0 = hands[0];
    TLRDish c1 = hands[1];
    // Tried on copies before anything is taken: if neither hand can use the product, the object
    // keeps it.
    if (!cooking->PerformAction(c0, c1, product, false))
        return false;
    if (forecast) {
        hands = {c0, c1};
        return true;
    }
    // A product place's or blender's dish keeps its quality only when taken fresh.
    bool fresh = false;
    // Freshness is read before Take, while the product is still in its place.
    if (auto* place = dynamic_cast<TLRPlace*>(object))
        fresh = place->IsFresh();
    else if (auto* blender = dynamic_cast<TLRBlender*>(object))
        fresh = blender->IsFresh();
    eProduct taken = kProductNone;
    if (auto* source = dynamic_cast<TLRSource*>(object))
        taken = source->Take();
    else if (auto* tray = dynamic_cast<TLRMincedMeat*>(object))
        taken = tray->Take();
    // If something else came out than was planned for, the copies are dropped and the hands stay
    // unchanged.
    if (taken != product)
        return false;
    if (fresh) {
        // mHands still holds the state before the pickup, so an order that differs marks the hand
        // that took the product. If a cutlet joins hand 0, only c0 gains a point. This must run
        // before the copies are written back.
        if (!mHands[0].GetOrder().Compare(c0.GetOrder()))
            ++c0.mQuality;
        if (!mHands[1].GetOrder().Compare(c1.GetOrder()))
            ++c1.mQuality;
    }
    hands = {c0, c1};
    PlayTakeSound();
    return true;
}

// One visit can put a raw product in, take a finished one out, or do both. If a dish in hand is
// raw for a full, idle station, the finished product has to come out first, since Run expects a
// free station.
bool TLRTansy::ProcessStation(TLRStation* station, bool forecast)
{
    if (!station)
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    bool put = false;
    if (!station->IsWork()) {
        TLRDish c0 = hands[0];
        TLRDish c1 = hands[1];
        TLRDish* raw = nullptr;
        // Only a dish of exactly one product can go in, and hand 0 is looked at first.
        for (TLRDish* copy : {&c0, &c1})
            if (copy->GetOrder().size() == 1 && station->IsRawType(*copy->GetOrder().begin())) {
                raw = copy;
                break;
            }
        if (raw) {
            // Copied before the hand is cleared, to restore the dish if the station cannot be
            // emptied.
            const TLRDish rawDish = *raw;
            const eProduct rawProduct = *rawDish.GetOrder().begin();
            *raw = TLRDish();
            put = true;
            if (!station->IsEmpty()) {
                // What is in comes out into the hand she freed.
                hands = {c0, c1};
                if (TakeFromStation(station, forecast)) {
                    // TakeFromStation changed the hands directly. Without reading them back, the
                    // write-back below would restore the old copies and lose the product taken.
                    c0 = hands[0];
                    c1 = hands[1];
                } else {
                    *raw = rawDish;
                    // Nothing could come out, so the raw dish returns to its hand and the station
                    // is not started.
                    put = false;
                }
            }
            if (put && !forecast)
                station->Run(rawProduct);
        } else if (station->IsRawType(kProductNone) && station->IsEmpty() && !forecast) {
            station->Run(kProductNone);
            put = true;
        }
        hands = {c0, c1};
    }
    // Passes no cooking time and runs in the forecast as well.
    station->Update(0.0f);
    const bool taken = TakeFromStation(station, forecast);
    // Putting alone is a success: a station just set to work gives nothing back, yet the chain
    // goes on.
    return put || taken;
}

bool TLRTansy::TakeFromStation(TLRStation* station, bool forecast)
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    if (!station || !cooking || station->IsWork() || station->IsEmpty())
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    TLRDish c0 = hands[0];
    TLRDish c1 = hands[1];
    // Read while the product is still in the station. A held dish of quality 1 joined by a product
    // with the bonus ends at 2; without the bonus it stays at 1.
    const int bonus = station->IsQuality() ? 1 : 0;
    const int q0 = mHands[0].mQuality + bonus;
    const int q1 = mHands[1].mQuality + bonus;
    const eProduct product = station->GetProductType();
    if (!cooking->PerformAction(c0, c1, product, false))
        return false;
    // The forecast stops here, so the station keeps its product.
    if (forecast) {
        hands = {c0, c1};
        return true;
    }
    if (station->Take() != product)
        return false;
    // Only the hand that took the product carries the quality.
    if (q0 > 0 && !mHands[0].GetOrder().Compare(c0.GetOrder()))
        c0.mQuality = q0;
    else if (q1 > 0 && !mHands[1].GetOrder().Compare(c1.GetOrder()))
        c1.mQuality = q1;
    hands = {c0, c1};
    PlayTakeSound();
    return true;
}

void TLRTansy::ClearDirtyTable(TLRCustomerPlace* seat, std::array<TLRDish, 2>& hands)
{
    // One hand must be empty, as ProcessCustomer checks; with both full, the dish in hand 1 would
    // be overwritten. The hands passed in are the caller's copies, which it writes back
    // afterwards.
    TLRDish& free = Empty(hands[0]) ? hands[0] : hands[1];
    free = TLRDish();
    // Taking the item may grant a power-up.
    free.SetOrder(seat->GetDirtyItem());
    // Without automatic disposal, or without a bin, she carries the item herself.
    if (!mAutoTrash || !mTrashBin)
        return;
    // The pictures the table showed the dish with.
    const CV50::str picture(free.GetOrder().FindProduct(kProductDirtyPlate) ? "restaurants/common/items/dirty_plate"
                                                                             : "restaurants/common/items/dirty_glass");
    const CV50::TVec2 bin = mTrashBin->GetPosition();
    new cFxFlyPlate(picture, mPos, CV50::TVec2(bin.x, bin.y - 50.0f), CV50::str(), CV50::str(), nullptr, 0, 0.0f);
    // An empty partner goes to the bin with the dirty item, so the dish in her other hand is not
    // thrown away.
    TLRDish nothing;
    mTrashBin->PutItems(free, nothing);
    free = TLRDish();
}

bool TLRTansy::ProcessCarPlace(TLRCarPlace* window, bool forecast)
{
    if (forecast || !window)
        return false;
    // A dish taken changes the open orders, whose event compacts her hands: held until both
    // hands were offered, so the second offer is still hand 1's dish.
    mHoldDishes = true;
    bool taken = false;
    if (TLRCar* car = window->GetCar()) {
        car->mBothHands = 0;
        // Unlike at a seat, the loop goes on after a success, so one visit can hand over both
        // dishes.
        for (TLRDish& hand : mHands)
            if (!Empty(hand) && car->PutCustomerOrder(hand)) {
                hand = TLRDish();
                // The next dish shows its texts on the second row.
                car->mBothHands = 1;
                taken = true;
            }
    }
    // Released before ProcessObject calls UpdateDishes, so the compaction held back here happens
    // then.
    mHoldDishes = false;
    return taken;
}

// The branches are tried in order and only one runs. A dirty table therefore comes before
// everything else in a real visit: with both hands full the visit fails, even if a held dish would
// suit.
bool TLRTansy::ProcessCustomer(TLRCustomerPlace* seat, bool forecast)
{
    if (!seat)
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    std::array<TLRDish, 2> copies = hands;
    TLRDish& c0 = copies[0];
    TLRDish& c1 = copies[1];
    bool result = false;
    TLRCustomer* customer = seat->GetCustomer();
    if (!forecast && seat->HaveDirtyItem()) {
        // With both hands full she cannot clear the table.
        if (Empty(c0) || Empty(c1)) {
            ClearDirtyTable(seat, copies);
            result = true;
        }
    } else if (seat->IsNeedDessert() && (IsOnly(c0, kProductDessert) || IsOnly(c1, kProductDessert))) {
        TLRDish& dessert = IsOnly(c0, kProductDessert) ? c0 : c1;
        if (!forecast)
            seat->PutCustomerOrder(dessert);
        dessert = TLRDish();
        result = true;
    } else if (!forecast && seat->IsNeedGetMoney()) {
        // A guest ready to pay is given an empty dish, so nothing leaves her hands.
        seat->PutCustomerOrder(TLRDish());
        result = true;
    } else if (!forecast && customer && customer->GetState() == TLRCustomer::kPhoto) {
        customer->PhotoShot();
        result = true;
    } else if (!forecast) {
        // Stops at the first dish accepted, so one visit serves at most one.
        for (TLRDish* hand : {&c0, &c1})
            if (seat->PutCustomerOrder(*hand)) {
                *hand = TLRDish();
                result = true;
                break;
            }
    } else if (Waiting(customer)) {
        // A dish served in the forecast leaves the forecast hands.
        for (TLRDish* hand : {&c0, &c1})
            if (customer->GetOrder().Compare(hand->GetOrder())) {
                *hand = TLRDish();
                result = true;
                break;
            }
    }
    // Written back in one piece, after the seat has finished with the dishes. On a failed visit
    // the copies are unchanged.
    hands = copies;
    return result;
}

bool TLRTansy::ProcessHolder(TLRObject* object, bool forecast)
{
    auto* holder = dynamic_cast<TLRHolder*>(object);
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    if (!holder || !cooking)
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    TLRDish c0 = hands[0];
    TLRDish c1 = hands[1];
    bool result = true;
    if (holder->IsEmpty()) {
        // With an empty warmer, hand 0's dish goes in before hand 1's; with nothing in either hand
        // the visit fails.
        TLRDish* full = !Empty(c0) ? &c0 : !Empty(c1) ? &c1 : nullptr;
        if (full) {
            if (!forecast)
                holder->PutItem(*full);
            *full = TLRDish();
        } else {
            result = false;
        }
    } else {
        // The combination is tried on a second pair of copies, so a refused attempt cannot alter
        // c0 and c1, which the other cases still use.
        TLRDish t0 = c0;
        TLRDish t1 = c1;
        if (cooking->PerformAction(t0, t1, *holder->GetDish())) {
            // The warmer's whole dish joins a hand.
            c0 = t0;
            c1 = t1;
            if (!forecast) {
                TLRDish scratch;
                // Called only to empty the warmer; its dish has already been combined into a hand.
                holder->GetItem(scratch);
            }
        } else if (Empty(c0) || Empty(c1)) {
            TLRDish& free = Empty(c0) ? c0 : c1;
            if (forecast) {
                free = *holder->GetDish();
            } else {
                holder->GetItem(free);
                PlayTakeSound();
            }
        } else {
            // Both hands full: hand 0's dish goes in, hand 1's moves to hand 0, the warmer's to hand 1.
            TLRDish warmed = *holder->GetDish();
            // The warmer is emptied before it is filled. With A and B in her hands and C inside,
            // she leaves with B and C, and A stays in the warmer. The forecast makes the same
            // exchange on its hands alone.
            if (!forecast) {
                holder->GetItem(warmed);
                holder->PutItem(c0);
            }
            c0 = c1;
            c1 = warmed;
        }
    }
    hands = {c0, c1};
    return result;
}

bool TLRTansy::ProcessDishOfTheDay(TLRObject* object, bool forecast)
{
    auto* counter = dynamic_cast<TLRDishOfTheDay*>(object);
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    if (!counter || !cooking)
        return false;
    std::array<TLRDish, 2>& hands = Hands(forecast);
    TLRDish c0 = hands[0];
    TLRDish c1 = hands[1];
    TLRDish t0 = c0;
    TLRDish t1 = c1;
    bool result = true;
    // As at the warmer, combining comes before filling an empty hand. Nothing can be put down
    // here, so two full hands that cannot combine with the dish make the visit fail.
    if (cooking->PerformAction(t0, t1, *counter->GetDish())) {
        c0 = t0;
        c1 = t1;
        if (!forecast) {
            TLRDish scratch;
            counter->GetItem(scratch);
        }
    } else if (Empty(c0) || Empty(c1)) {
        TLRDish& free = Empty(c0) ? c0 : c1;
        if (forecast) {
            free = *counter->GetDish();
        } else {
            counter->GetItem(free);
            PlayTakeSound();
        }
    } else {
        result = false;
    }
    hands = {c0, c1};
    return result;
}

bool TLRTansy::CanTakeChili(const TLRDish& dish) const
{
    const TLROrder& order = dish.GetOrder();
    if (order.empty() || dish.mChili)
        return false;
    static constexpr eProduct kNever[] = {kProductCoffee,  kProductCola,       kProductIce,       kProductDessert,
                                          kProductSnack,   kProductDirtyPlate, kProductDirtyGlass};
    // One product from this list rules out the whole dish: meat with cola is refused although meat
    // can be spiced.
    for (eProduct product : kNever)
        if (order.FindProduct(product))
            return false;
    static constexpr eProduct kSpicy[] = {kProductSouseWhite,  kProductSouseRed,   kProductPotato,     kProductMeat,
                                          kProductCutlet,      kProductSoupClam,   kProductSoupTomato, kProductSpaghetti,
                                          kProductMeatballs,   kProductBrownEyes,  kProductGreenEyes,  kProductSaladGreen,
                                          kProductSaladRed,    kProductWhiteBread, kProductBrownBread, kProductRice,
                                          kProductDicedPork,   kProductKebab};
    // At least one of these must be present; a dish made only of products in neither list is
    // refused.
    for (eProduct product : kSpicy)
        if (order.FindProduct(product))
            return true;
    return false;
}

// ---- hands ----

void TLRTansy::UpdateDishes()
{
    if (mHoldDishes)
        return;
    // Both pairs are treated alike, so the forecast looks for dishes in the same hands as a real
    // visit. An empty hand 0 beside soup in hand 1 becomes soup and empty. Only the real hands are
    // drawn.
    for (std::array<TLRDish, 2>* hands : {&mHands, &mForecast})
        if (Empty((*hands)[0]) && !Empty((*hands)[1])) {
            (*hands)[0] = (*hands)[1];
            (*hands)[1] = TLRDish();
        }
    mHandVisuals[0].Setup(mHands[0]);
    mHandVisuals[1].Setup(mHands[1]);
}

bool TLRTansy::HaveDirtyItems() const
{
    for (const TLRDish& hand : mHands)
        if (IsOnly(hand, kProductDirtyPlate) || IsOnly(hand, kProductDirtyGlass))
            return true;
    return false;
}

void TLRTansy::FilterProducts(TLROrder& order) const
{
    // Collects what stays instead of erasing from the order while walking through it. For meat,
    // rice and cola with rice in a hand, meat and cola remain. Held products are not counted off
    // one for one: a single held rice removes rice however often it is listed.
    TLROrder kept;
    for (eProduct product : order)
        if (!mHands[0].GetOrder().FindProduct(product) && !mHands[1].GetOrder().FindProduct(product))
            kept.AddToOrder(product);
    order = kept;
}

void TLRTansy::PlayTakeSound()
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(kTakeSound));
}

// ---- order blinking and check marks ----

void TLRTansy::AddCustomerPlace(TLRObject* place)
{
    // The list keeps plain pointers that are used later without a test, so null is kept out here.
    if (place)
        mOrderHolders.push_back(place);
}

void TLRTansy::ResetOrdersBlink()
{
    // The exact ID is compared before each static_cast, and a place without a guest or car is
    // passed over.
    for (TLRObject* place : mOrderHolders)
        if (place->GetObjectID() == kObjectCustomerPlace) {
            if (TLRCustomer* customer = static_cast<TLRCustomerPlace*>(place)->GetCustomer())
                customer->SetOrderBlink(false);
        } else if (place->GetObjectID() == kObjectCarPlace) {
            if (TLRCar* car = static_cast<TLRCarPlace*>(place)->GetCar())
                car->SetOrderBlink(false);
        }
}

void TLRTansy::Blink(const TLROrder& order)
{
    // An empty hand must not be compared with any order. Blink only switches blinking on, so calls
    // for several hands add up until ResetOrdersBlink clears them.
    if (order.empty())
        return;
    for (TLRObject* place : mOrderHolders)
        if (place->GetObjectID() == kObjectCustomerPlace) {
            TLRCustomer* customer = static_cast<TLRCustomerPlace*>(place)->GetCustomer();
            if (Waiting(customer) && customer->GetOrder().Compare(order))
                customer->SetOrderBlink(true);
        } else if (place->GetObjectID() == kObjectCarPlace) {
            // A car at the window blinks for any of its orders.
            TLRCar* car = static_cast<TLRCarPlace*>(place)->GetCar();
            if (car && car->GetState() == TLRCar::kAtWindow)
                for (const TLROrder& wanted : car->GetOrders())
                    if (!wanted.empty() && wanted.Compare(order))
                        car->SetOrderBlink(true);
        }
}

void TLRTansy::UpdateOrdersBlink()
{
    ResetOrdersBlink();
    Blink(mHands[0].GetOrder());
    Blink(mHands[1].GetOrder());
    // Starts from the real hands each time, so nothing from an earlier forecast is carried over.
    mForecast = mHands;
    // Blinks after each object and not just at the end: a dish picked up at one stop and served at
    // the next would otherwise never show. The result is ignored, so an object that fails does not
    // stop the forecast.
    const auto replay = [this](TLRObject* object) {
        ProcessObject(object, true);
        Blink(mForecast[0].GetOrder());
        Blink(mForecast[1].GetOrder());
    };
    // The target comes before the chain because she will act on it first, and its effect on the
    // hands decides what the later stops can do.
    if (mTarget)
        replay(mTarget);
    // A copy: the replay must not depend on what the objects do meanwhile.
    const std::list<TLRObject*> chain = mChain;
    for (TLRObject* object : chain)
        replay(object);
}

