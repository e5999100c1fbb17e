// The order codes of the arrival schedules: each world's table from a code of the level files
// to the order it stands for.
#pragma once
#include "restaurant/order.h"

namespace orderCodes {

// The order of the code in world 2 to 6; empty for another world or a code not listed.
TLROrder CustomerOrder(int world, int code);

} // namespace orderCodes
