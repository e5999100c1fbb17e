// Fuzz target: the restaurant's tutorial file (restaurant_tutorial_play.h), twenty seconds of play
// per input with a step skipped every three quarters of a second, so that steps that wait for the
// guests run as they come. Its seeds are restaurant_tutorial's.
#include "restaurant_tutorial_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return tutorialplay::Play(data, size, 20 * 60, 45);
}
