// The hearts of every guest of a running ship level, in the line, at the tables and at the car
// window, for tests that watch the guests' patience from frame to frame.
#pragma once
#include "pirate/car.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"

#include <map>

inline std::map<const void*, int> GuestHearts(const TPSLevel& level)
{
    std::map<const void*, int> hearts;
    for (const TPSCustomerPlace* seat : level.GetSeats())
        if (const TPSCustomer* guest = seat->GetCustomer())
            hearts[guest] = guest->GetHearts();
    if (const TPSCustomerQueue* queue = level.GetQueue()) {
        for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
            if (const TPSCustomerGroup* group = queue->GetSlot(slot))
                for (const TPSCustomer* guest : group->GetCustomers())
                    hearts[guest] = guest->GetHearts();
        if (const auto* car = queue->GetCar())
            hearts[car] = car->GetHearts();
    }
    return hearts;
}
