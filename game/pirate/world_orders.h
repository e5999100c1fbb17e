// The order codes the level files of every world may use: the ship's own table in world 1, the
// restaurants' in worlds 2 to 6. The loader refuses a level with any other.
#pragma once

namespace worldOrders {

// Whether the code is an order of the world (1 to 6).
bool IsOrderOfWorld(int world, int code);

} // namespace worldOrders
