// Fuzz target: the mini-games' data files (minigames_play.h), one second of play per input: the
// run and its tutorial are built from the files and take their first clicks.
#include "minigames_play.h"

FRYHAVEN_XML_MUTATOR(minigameplay::kFilePicks)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return minigameplay::Play(data, size, 60);
}
