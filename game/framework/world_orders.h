// The order codes the level files of every world may use, and what each stands for: the
// ship's table in world 1 (a code to the ship's item code), the restaurants' in worlds 2 to 6 (a
// code to the products of the order). The loader refuses a level with any other code; each
// family turns a code into its own order.
#pragma once
#include "framework/game_tags.h"

#include <span>

namespace worldOrders {

// The ship's item code of an order code; 0 outside 1 to 25.
int ShipItem(int code);
// The products of an order code in world 2 to 6; none for another world or a code not listed.
std::span<const eProduct> RestaurantProducts(int world, int code);
// Whether the code is an order of the world (1 to 6).
bool IsOrderOfWorld(int world, int code);

} // namespace worldOrders
