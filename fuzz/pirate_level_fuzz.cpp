// Fuzz target: the pirate ship's files and level build (pirate_level_play.h), one second of play
// per input: the level is built from the files and its objects step.
#include "pirate_level_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return pirateplay::Play(data, size, 60);
}
