// Fuzz target: the restaurant's layout files (restaurant_layouts_play.h), ten seconds of play
// per input: guests on both lines and the cars at the window come into play. Its seeds are
// restaurant_layouts'.
#include "restaurant_layouts_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return layoutsplay::Play(data, size, 10 * 60);
}
