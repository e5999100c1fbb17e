// TBotSight: what a player sees of each family's level, thing by thing, as a summary of how each
// looks (the door times a reaction from the frame a look changes). Only what the screen shows
// counts: a group's readiness, a seat's guest, pose, bubble, money and dirty dishes, a kitchen
// object's product and whether it cooks, is done or burnt, a request's bubble, the car's plates,
// the heroine's hands and whether she stands. Hearts and cooking progress tick on without a
// player having to look again.
#include "levels/bot_view.h"
#include "levels/mouse_door.h"
#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/cola_st.h"
#include "pirate/cook.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/main_st.h"
#include "pirate/tansy.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/level.h"

#include <memory>

namespace {

// Folds one more value into a look.
void Mix(uint64_t& look, uint64_t value)
{
    look ^= value + 0x9e3779b97f4a7c15ull + (look << 6) + (look >> 2);
}

void MixOrder(uint64_t& look, const TLROrder& order)
{
    Mix(look, order.size());
    for (const eProduct product : order)
        Mix(look, uint64_t(product));
}

} // namespace

std::function<TBotSight()> TBotSight::Of(const TLRLevel& level)
{
    auto kinds = std::make_shared<TBotKinds>();
    return [&level, kinds] {
        const TBotView view = TBotView::Look(level, kinds.get());
        TBotSight sight;
        for (const TBotGroupView& group : view.line) {
            uint64_t& look = sight.things[group.group];
            Mix(look, group.ready);
            Mix(look, uint64_t(group.size));
        }
        for (const TBotSeatView& seat : view.seats) {
            uint64_t& look = sight.things[seat.seat];
            Mix(look, uint64_t(uintptr_t(seat.guest)));
            Mix(look, uint64_t(seat.state + 1));
            Mix(look, seat.dirty);
            Mix(look, seat.waitPay);
            MixOrder(look, seat.order);
        }
        if (const TLRCarPlace* window = level.GetCarPlace()) {
            uint64_t& look = sight.things[window];
            if (const TLRCar* car = window->GetCar()) {
                Mix(look, uint64_t(car->GetState()) + 1);
                for (const TLROrder& order : car->GetOrders())
                    MixOrder(look, order);
            }
        }
        // An object may show twice (a station and its request's bubble): both looks fold into one.
        for (const TBotKitchenView& seen : view.kitchen) {
            uint64_t& look = sight.things[seen.object];
            Mix(look, uint64_t(seen.role) + 1);
            Mix(look, uint64_t(seen.product));
            Mix(look, seen.working);
            Mix(look, seen.ready);
            Mix(look, seen.burnt);
            Mix(look, uint64_t(seen.portions));
            Mix(look, uint64_t(seen.queued));
            MixOrder(look, seen.dish.GetOrder());
        }
        if (view.heroine) {
            sight.heroine = level.GetTansy();
            uint64_t& look = sight.things[sight.heroine];
            MixOrder(look, view.hands[0].GetOrder());
            MixOrder(look, view.hands[1].GetOrder());
            sight.heroineIdle = !view.busy;
        }
        return sight;
    };
}

std::function<TBotSight()> TBotSight::Of(TPSLevel& level)
{
    return [&level] {
        TBotSight sight;
        if (TPSCustomerQueue* queue = level.GetQueue())
            for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
                if (TPSCustomerGroup* group = queue->GetSlot(slot)) {
                    // Standing in line, whether or not one greets the pointer over it.
                    uint64_t& look = sight.things[group];
                    Mix(look, group->GetCustomers().size());
                    for (const TPSCustomer* member : group->GetCustomers())
                        Mix(look, member->GetState() >= TPSCustomer::kWait && member->GetState() <= TPSCustomer::kGreetEnd);
                    Mix(look, queue->mLocked);
                }
        for (TPSGameObject* object : level.GetObjects()) {
            uint64_t& look = sight.things[object];
            Mix(look, uint64_t(object->GetObjectID()));
            Mix(look, uint64_t(object->GetItem().code));
            Mix(look, object->mLocked);
            switch (object->GetObjectID()) {
            case kPSCustomerPlace: {
                auto* seat = static_cast<TPSCustomerPlace*>(object);
                if (const TPSCustomer* guest = seat->GetCustomer()) {
                    Mix(look, uint64_t(uintptr_t(guest)));
                    Mix(look, uint64_t(guest->GetState()));
                }
                break;
            }
            case kPSCarPlace:
                if (const TPSCar* car = static_cast<TPSCarPlace*>(object)->GetCar()) {
                    Mix(look, uint64_t(car->GetState()) + 1);
                    for (const int order : car->GetOrders())
                        Mix(look, uint64_t(order));
                }
                break;
            case kPSMainStation: {
                const auto* station = static_cast<TPSMainSt*>(object);
                Mix(look, uint64_t(station->GetState()));
                Mix(look, station->IsRequestPending());
                break;
            }
            case kPSCola:
                Mix(look, uint64_t(static_cast<TPSColaSt*>(object)->GetState()));
                break;
            case kPSCook:
                for (const int order : static_cast<TPSCook*>(object)->GetOrders())
                    Mix(look, uint64_t(order));
                break;
            default:
                break;
            }
        }
        if (const TPSTansy* tansy = level.GetTansy()) {
            sight.heroine = tansy;
            uint64_t& look = sight.things[tansy];
            Mix(look, uint64_t(tansy->GetItem(0).code));
            Mix(look, uint64_t(tansy->GetItem(1).code));
            sight.heroineIdle = tansy->GetChain().empty() && !tansy->GetTarget() && tansy->GetPath().empty();
        }
        return sight;
    };
}

std::function<TBotSight()> TBotSight::WithHint(std::function<TBotSight()> sight, const void* hint,
                                               std::function<uint64_t()> look)
{
    return [sight = std::move(sight), hint, look = std::move(look)] {
        TBotSight seen = sight();
        if (const uint64_t now = look()) {
            seen.things[hint] = now;
            seen.hint = hint;
        }
        return seen;
    };
}
