// TBotView: the level as the screen shows it.
#include "levels/bot_view.h"

#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "shell/user_data.h"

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
