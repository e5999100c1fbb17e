// Fuzz target: the restaurant's tutorial file (restaurant_tutorial_play.h), a second and a half of
// play per input with a step skipped every twentieth of a second.
#include "restaurant_tutorial_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return tutorialplay::Play(data, size, 90, 3);
}
