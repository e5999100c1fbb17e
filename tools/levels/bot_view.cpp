// TBotView: the level as the screen shows it.
#include "levels/bot_view.h"

#include "restaurant/button.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/chili.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/granny.h"
#include "restaurant/help_caller.h"
#include "restaurant/holder.h"
#include "restaurant/hot_station.h"
#include "restaurant/jukebox.h"
#include "restaurant/level.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/source.h"
#include "restaurant/tansy.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// Faded in and standing in the line, not walking off angry.
bool Waiting(const TLRCustomer& member)
{
    switch (member.GetState()) {
    case TLRCustomer::kWait:
    case TLRCustomer::kGreet:
    case TLRCustomer::kGreetEnd:
    case TLRCustomer::kLineGlad:
        return true;
    // A state not listed here counts as not waiting, and one such member keeps the whole group
    // from being ready.
    default:
        return false;
    }
}

// The guest waits for the order its bubble shows, also while a noise or a glad moment interrupts
// the wait: the bubble stays up and the dish is taken then.
bool ShowsOrder(const TLRCustomer& guest)
{
    // A trial dish made of the guest's own order is offered, so the guest's own rule decides and
    // no list of states has to be kept here.
    TLRDish dish;
    dish.SetOrder(guest.GetOrder());
    return guest.WaitsFor(dish);
}

// A station's product can be taken: it is done and, on a stove or burner, not burnt.
bool Ready(const TLRStation& station, const TLRHotStation* hot)
{
    // Holds for both sorts of station: while it works, or with nothing on it, there is nothing to
    // take.
    if (station.IsWork() || station.IsEmpty())
        return false;
    // A null hot means a plain station, which has passed the test above and is ready. A hot one
    // stays ready from cooked until just before burnt.
    return !hot || hot->GetState() == TLRHotStation::kCooked || hot->GetState() == TLRHotStation::kOverCooking ||
           hot->GetState() == TLRHotStation::kAboutToBurn;
}

void LookAtKitchen(const TLRLevel& level, TBotView& view, TBotKinds& kinds)
{
    // Cooks are only gathered in this pass. Their buttons may come later in the object list, so
    // the tickets are counted once view.kitchen is complete.
    std::vector<const TLRGrannyBase*> cooks;
    for (TLRObject* object : level.GetObjects()) {
        const TBotKinds::eKind kind = kinds.Of(*object);
        if (kind == TBotKinds::kCook)
            cooks.push_back(static_cast<const TLRGrannyBase*>(object));
        // Comes after the cook is noted, so a locked cook's tickets still count, while a locked
        // object gets no entry of its own.
        if (object->mLocked)
            continue;
        TBotKitchenView seen;
        seen.object = object;
        if (kind == TBotKinds::kTrigger) {
            const auto* trigger = static_cast<const TLRTrigger*>(object);
            if (!trigger->Active())
                continue;
            // A trigger that gives nothing is a stove's quality request; the others are tickets.
            seen.product = trigger->GetProductType();
            seen.role = seen.product == kProductNone ? TBotKitchenView::kRequest : TBotKitchenView::kTrigger;
        } else if (kind == TBotKinds::kButton) {
            if (!static_cast<const TLRButton*>(object)->Active())
                continue;
            seen.role = TBotKitchenView::kRequest; // a burner's request, answered by the click
            seen.atOnce = true;
        } else if (kind == TBotKinds::kSource) {
            seen.role = TBotKitchenView::kSource;
            seen.product = static_cast<const TLRSource*>(object)->GetProductType();
        } else if (kind == TBotKinds::kHotStation || kind == TBotKinds::kStation) {
            // The static casts in these branches rest on the kind, which TBotKinds::Of found by
            // dynamic_cast. A new kind needs its test there before it is cast here.
            const auto* station = static_cast<const TLRStation*>(object);
            const auto* hot = kind == TBotKinds::kHotStation ? static_cast<const TLRHotStation*>(station) : nullptr;
            seen.role = TBotKitchenView::kStation;
            seen.working = station->IsWork() || (hot && hot->GetState() == TLRHotStation::kCooking);
            // While it works, the entry names what WhatCook gives for the product put in;
            // otherwise it names the product lying there.
            seen.product = seen.working ? station->WhatCook(station->GetProductType()) : station->GetProductType();
            seen.ready = Ready(*station, hot);
            // The state alone is not enough: a burner with nothing on it is not shown as burnt,
            // even in the burnt state.
            seen.burnt = hot && hot->GetState() == TLRHotStation::kBurnt && !station->IsEmpty();
        } else if (kind == TBotKinds::kTray) {
            const auto* tray = static_cast<const TLRMincedMeat*>(object);
            seen.role = TBotKitchenView::kTray;
            seen.product = tray->GetProduct();
            seen.portions = tray->GetCount();
        } else if (object->GetObjectID() == kObjectTrashbin) {
            // The bin is told by its object id, not by its class, and is tested before the holder,
            // so an object that is both is listed as a bin.
            seen.role = TBotKitchenView::kTrashbin;
        } else if (kind == TBotKinds::kHolder) {
            seen.role = TBotKitchenView::kHolder;
            seen.dish = *static_cast<const TLRHolder*>(object)->GetDish();
        } else if (kind == TBotKinds::kDishOfTheDay) {
            const auto* board = static_cast<const TLRDishOfTheDay*>(object);
            seen.role = TBotKitchenView::kDishOfTheDay;
            seen.dish = *board->GetDish();
            seen.portions = int(board->GetPortions());
        } else if (kind == TBotKinds::kHelpCaller) {
            if (static_cast<const TLRHelpCaller*>(object)->GetState() != TLRHelpCaller::kReady)
                continue;
            seen.role = TBotKitchenView::kHelpCaller;
        } else if (kind == TBotKinds::kJukebox) {
            if (static_cast<const TLRJukeBox*>(object)->GetState() != TLRJukeBox::kReady)
                continue;
            seen.role = TBotKitchenView::kJukebox;
        } else if (kind == TBotKinds::kChili) {
            if (!static_cast<const TLRChili*>(object)->mReady)
                continue;
            seen.role = TBotKitchenView::kChili;
        } else {
            // Cooks and objects of no listed kind end here, as do the inactive or unready ones
            // above, without an entry in the view.
            continue;
        }
        view.kitchen.push_back(seen);
    }
    // A cook's tickets, and the soup she is making, count for her order buttons.
    for (const TLRGrannyBase* cook : cooks) {
        // The list holds the base class; a cook that is not a TLRGranny has no work state to read
        // here and counts by her tickets alone.
        const auto* granny = dynamic_cast<const TLRGranny*>(cook);
        // A range test, so it relies on the order of the work states: one added between these two
        // counts as making.
        const bool making = granny && granny->GetWorkState() >= TLRGranny::kPreparing &&
                            granny->GetWorkState() <= TLRGranny::kInstalling;
        // Buttons are matched to entries by address, so only those listed above, unlocked and
        // active, get a count. Two tickets for the button's product while she is making give 3.
        for (TBotKitchenView& seen : view.kitchen)
            for (const auto& button : cook->GetOrderButtons())
                if (seen.role == TBotKitchenView::kTrigger && button.trigger.get() == seen.object)
                    seen.queued = int(std::count(cook->GetTickets().begin(), cook->GetTickets().end(), seen.product)) +
                                  (making ? 1 : 0);
    }
}

} // namespace

TBotKinds::eKind TBotKinds::Of(const TLRObject& object)
{
    // The key is the object's dynamic class, so the chain of casts below runs once for each class
    // and later objects of it are a single lookup.
    const auto known = mKinds.find(&typeid(object));
    if (known != mKinds.end())
        return known->second;
    const TLRObject* at = &object;
    // The first match wins, so a derived class must stand before its base: a hot station is also a
    // station, and tested the other way round it would lose its cooking and burnt states.
    const eKind kind = dynamic_cast<const TLRTrigger*>(at)          ? kTrigger
                       : dynamic_cast<const TLRButton*>(at)         ? kButton
                       : dynamic_cast<const TLRSource*>(at)         ? kSource
                       : dynamic_cast<const TLRHotStation*>(at)     ? kHotStation
                       : dynamic_cast<const TLRStation*>(at)        ? kStation
                       : dynamic_cast<const TLRMincedMeat*>(at)     ? kTray
                       : dynamic_cast<const TLRHolder*>(at)         ? kHolder
                       : dynamic_cast<const TLRDishOfTheDay*>(at)   ? kDishOfTheDay
                       : dynamic_cast<const TLRHelpCaller*>(at)     ? kHelpCaller
                       : dynamic_cast<const TLRJukeBox*>(at)        ? kJukebox
                       : dynamic_cast<const TLRChili*>(at)          ? kChili
                       : dynamic_cast<const TLRGrannyBase*>(at)     ? kCook
                                                                    : kOther;
    mKinds.emplace(&typeid(object), kind);
    return kind;
}

TBotView TBotView::Look(const TLRLevel& level, TBotKinds* kinds)
{
    // Used when the caller passes no kinds: it is empty at each call, so the classes are worked
    // out anew. A caller that looks every frame saves this by keeping its own.
    TBotKinds once;
    TBotView view;
    if (const TLRCustomerQueue* queue = level.GetQueue())
        for (int place = 0; place < queue->GetSlotCount(); ++place) {
            TLRCustomerGroup* group = queue->GetSlot(place);
            // Free slots are skipped, yet place keeps the slot's number, so the numbers in the
            // line can have gaps. The test for an empty group also makes front() below valid.
            if (!group || group->GetCustomers().empty())
                continue;
            TBotGroupView seen;
            seen.group = group;
            seen.place = place;
            seen.size = int(group->GetCustomers().size());
            seen.colour = group->GetCustomers().front()->GetColor();
            // Starts true and falls with the first member that is not waiting; the loop cannot
            // raise it again.
            seen.ready = true;
            for (const TLRCustomer* member : group->GetCustomers())
                seen.ready = seen.ready && Waiting(*member);
            view.line.push_back(seen);
        }
    for (TLRCustomerPlace* seat : level.GetSeats()) {
        // An unusable seat is left out altogether, so Seat returns null for its number.
        if (!seat->IsUsable())
            continue;
        TBotSeatView seen;
        seen.seat = seat;
        seen.number = seat->GetNumber();
        seen.colour = seat->GetColor();
        seen.guest = seat->GetCustomer();
        seen.dirty = seat->HaveDirtyItem();
        seen.waitPay = seat->IsNeedGetMoney();
        seen.free = !seen.guest;
        if (seen.guest) {
            seen.state = seen.guest->GetState();
            seen.hearts = seen.guest->GetHearts();
            // Otherwise the order stays empty, and a guest who shows none adds nothing to
            // view.orders below. A guest waiting for dessert is let through by state, without the
            // trial dish.
            if (seen.state == TLRCustomer::kWaitDessert || ShowsOrder(*seen.guest))
                seen.order = seen.guest->GetOrder();
        }
        view.seats.push_back(seen);
        if (!seen.order.empty())
            view.orders.push_back({seat, seen.order, seen.hearts});
    }
    // The car's plates while it waits at the window, first: a car that waits too long drives
    // off with none of its plates paid.
    if (TLRCarPlace* window = level.GetCarPlace())
        if (const TLRCar* car = window->GetCar(); car && car->GetState() == TLRCar::kAtWindow)
            for (const TLROrder& order : car->GetOrders())
                view.orders.insert(view.orders.begin(), {window, order, car->GetHearts()});
    LookAtKitchen(level, view, kinds ? *kinds : once);
    if (const TLRTansy* tansy = level.GetTansy()) {
        view.heroine = true;
        view.hands[0] = tansy->GetHand(0);
        view.hands[1] = tansy->GetHand(1);
        // Either one is enough: she may still be on her way to a target with nothing left in the
        // chain.
        view.busy = tansy->GetTarget() || !tansy->GetChain().empty();
    }
    // Without user data the clock and the scores keep the values a new view starts with.
    if (const TUserData* user = TUserData::GetInstance()) {
        view.timeLeft = user->GetLevelTime();
        view.score = user->GetLevelScore();
        view.goal = user->GetLevelGoal();
        view.expert = user->GetLevelExpert();
    }
    // The view holds plain pointers to groups, seats, guests and kitchen objects of the level, so
    // it must not be used after they are gone.
    return view;
}

const TBotSeatView* TBotView::Seat(int number) const
{
    // Searched by the seat's own number, since the skipped seats make it differ from the index.
    // The result points into seats and is good only while this view lives and the list is
    // unchanged.
    for (const TBotSeatView& seat : seats)
        if (seat.number == number)
            return &seat;
    return nullptr;
}
