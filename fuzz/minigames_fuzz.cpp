// Fuzz target: the mini-games' data files (minigames_play.h), three seconds of play per input.
#include "minigames_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return minigameplay::Play(data, size, 3 * 60);
}
