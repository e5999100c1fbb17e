// Fuzz target: the pirate ship's files and level build (pirate_level_play.h), ten seconds of play
// per input: the guests' orders, the stations' cooking and the car come into play. Its seeds are
// pirate_level's.
#include "pirate_level_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return pirateplay::Play(data, size, 10 * 60);
}
