// The order codes of the arrival schedules of worlds 2 to 6 as orders: the products of a code
// from the level files' table (framework/world_orders.h).
#pragma once
#include "restaurant/order.h"

namespace orderCodes {

// The order of the code in world 2 to 6; empty for another world or a code not listed.
TLROrder CustomerOrder(int world, int code);

} // namespace orderCodes
