// The order tables of worlds 2 to 6, as the level files write them.
#include "restaurant/order_codes.h"

#include "framework/world_orders.h"

namespace orderCodes {

TLROrder CustomerOrder(int world, int code)
{
    TLROrder order;
    for (eProduct product : worldOrders::RestaurantProducts(world, code))
        order.AddToOrder(product);
    return order;
}

} // namespace orderCodes
