// Fuzz target: the restaurant's tutorial file (restaurant_tutorial_play.h), three seconds of play
// per input with a step skipped every tenth of a second.
#include "restaurant_tutorial_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return tutorialplay::Play(data, size, 3 * 60, 6);
}
