// Fuzz target: the restaurant's layout files (restaurant_layouts_play.h), four seconds of play per
// input: the room, the seats and the line are built and the first guests come.
#include "restaurant_layouts_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return layoutsplay::Play(data, size, 4 * 60);
}
