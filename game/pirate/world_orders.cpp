/*
 * An order code counts as known when its lookup yields a nonzero item or a nonempty order.
 */
#include "pirate/world_orders.h"

#include "pirate/customer_queue.h"
#include "restaurant/order_codes.h"

namespace worldOrders {

bool IsOrderOfWorld(int world, int code)
{
    return world == 1 ? TPSCustomerQueue::GetItem(code) != 0 : !orderCodes::CustomerOrder(world, code).empty();
}

} // namespace worldOrders
