// Fuzz target: the pirate ship's files and level build (pirate_level_play.h), five seconds of play
// per input: the first guests' orders and the stations' cooking come into play. Its seeds are
// pirate_level's.
#include "pirate_level_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return pirateplay::Play(data, size, 5 * 60);
}
