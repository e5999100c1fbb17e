// Fuzz target: the pirate ship's files and level build (pirate_level_play.h), two seconds of play
// per input.
#include "pirate_level_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return pirateplay::Play(data, size, 2 * 60);
}
