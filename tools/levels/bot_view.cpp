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
    default:
        return false;
    }
}

// A station's product can be taken: it is done and, on a stove or burner, not burnt.
bool Ready(const TLRStation& station)
{
    if (station.IsWork() || station.IsEmpty())
        return false;
    const auto* hot = dynamic_cast<const TLRHotStation*>(&station);
    return !hot || hot->GetState() == TLRHotStation::kCooked || hot->GetState() == TLRHotStation::kOverCooking ||
           hot->GetState() == TLRHotStation::kAboutToBurn;
}

void LookAtKitchen(const TLRLevel& level, TBotView& view)
{
    for (TLRObject* object : level.GetObjects()) {
        if (object->mLocked)
            continue;
        TBotKitchenView seen;
        seen.object = object;
        if (auto* trigger = dynamic_cast<TLRTrigger*>(object)) {
            if (!trigger->Active())
                continue;
            // A trigger that gives nothing is a stove's quality request; the others are tickets.
            seen.product = trigger->GetProductType();
            seen.role = seen.product == kProductNone ? TBotKitchenView::kRequest : TBotKitchenView::kTrigger;
        } else if (auto* button = dynamic_cast<TLRButton*>(object)) {
            if (!button->Active())
                continue;
            seen.role = TBotKitchenView::kRequest; // a burner's request, answered by the click
            seen.atOnce = true;
        } else if (auto* source = dynamic_cast<TLRSource*>(object)) {
            seen.role = TBotKitchenView::kSource;
            seen.product = source->GetProductType();
        } else if (auto* station = dynamic_cast<TLRStation*>(object)) {
            seen.role = TBotKitchenView::kStation;
            const auto* hot = dynamic_cast<const TLRHotStation*>(station);
            seen.working = station->IsWork() || (hot && hot->GetState() == TLRHotStation::kCooking);
            seen.product = seen.working ? station->WhatCook(station->GetProductType()) : station->GetProductType();
            seen.ready = Ready(*station);
            seen.burnt = hot && hot->GetState() == TLRHotStation::kBurnt && !station->IsEmpty();
        } else if (auto* tray = dynamic_cast<TLRMincedMeat*>(object)) {
            seen.role = TBotKitchenView::kTray;
            seen.product = tray->GetProduct();
            seen.portions = tray->GetCount();
        } else if (object->GetObjectID() == kObjectTrashbin) {
            seen.role = TBotKitchenView::kTrashbin;
        } else if (auto* holder = dynamic_cast<TLRHolder*>(object)) {
            seen.role = TBotKitchenView::kHolder;
            seen.dish = *holder->GetDish();
        } else if (auto* board = dynamic_cast<TLRDishOfTheDay*>(object)) {
            seen.role = TBotKitchenView::kDishOfTheDay;
            seen.dish = *board->GetDish();
            seen.portions = int(board->GetPortions());
        } else if (auto* caller = dynamic_cast<TLRHelpCaller*>(object)) {
            if (caller->GetState() != TLRHelpCaller::kReady)
                continue;
            seen.role = TBotKitchenView::kHelpCaller;
        } else if (auto* jukebox = dynamic_cast<TLRJukeBox*>(object)) {
            if (jukebox->GetState() != TLRJukeBox::kReady)
                continue;
            seen.role = TBotKitchenView::kJukebox;
        } else if (auto* chili = dynamic_cast<TLRChili*>(object)) {
            if (!chili->mReady)
                continue;
            seen.role = TBotKitchenView::kChili;
        } else {
            continue;
        }
        view.kitchen.push_back(seen);
    }
    // A cook's tickets, and the soup she is making, count for her order buttons.
    for (TLRObject* object : level.GetObjects()) {
        const auto* cook = dynamic_cast<const TLRGrannyBase*>(object);
        if (!cook)
            continue;
        const auto* granny = dynamic_cast<const TLRGranny*>(cook);
        const bool making = granny && granny->GetWorkState() >= TLRGranny::kPreparing &&
                            granny->GetWorkState() <= TLRGranny::kInstalling;
        for (TBotKitchenView& seen : view.kitchen)
            for (const auto& button : cook->GetOrderButtons())
                if (seen.role == TBotKitchenView::kTrigger && button.trigger.get() == seen.object)
                    seen.queued = int(std::count(cook->GetTickets().begin(), cook->GetTickets().end(), seen.product)) +
                                  (making ? 1 : 0);
    }
}

} // namespace

TBotView TBotView::Look(const TLRLevel& level)
{
    TBotView view;
    if (const TLRCustomerQueue* queue = level.GetQueue())
        for (int place = 0; place < queue->GetPlaceCount(); ++place) {
            TLRCustomerGroup* group = queue->GetGroup(place);
            if (!group || group->GetCustomers().empty())
                continue;
            TBotGroupView seen;
            seen.group = group;
            seen.place = place;
            seen.size = int(group->GetCustomers().size());
            seen.colour = group->GetCustomers().front()->GetColor();
            seen.ready = true;
            for (const TLRCustomer* member : group->GetCustomers())
                seen.ready = seen.ready && Waiting(*member);
            view.line.push_back(seen);
        }
    for (TLRCustomerPlace* seat : level.GetSeats()) {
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
            seen.hearts = seen.guest->GetMood();
            if (seen.state == TLRCustomer::kWaitDish || seen.state == TLRCustomer::kWaitDessert)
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
                view.orders.insert(view.orders.begin(), {window, order, car->GetMood()});
    LookAtKitchen(level, view);
    if (const TLRTansy* tansy = level.GetTansy()) {
        view.heroine = true;
        view.hands[0] = tansy->GetHand(0);
        view.hands[1] = tansy->GetHand(1);
        view.busy = tansy->GetTarget() || !tansy->GetChain().empty();
    }
    if (const TUserData* user = TUserData::GetInstance()) {
        view.timeLeft = user->GetLevelTime();
        view.score = user->GetLevelScore();
        view.goal = user->GetLevelGoal();
        view.expert = user->GetLevelExpert();
    }
    return view;
}

const TBotSeatView* TBotView::Seat(int number) const
{
    for (const TBotSeatView& seat : seats)
        if (seat.number == number)
            return &seat;
    return nullptr;
}
