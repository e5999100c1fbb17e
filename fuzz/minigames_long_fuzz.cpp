// Fuzz target: the mini-games' data files (minigames_play.h), thirty seconds of play per input:
// the tutorial's later steps and the run's later rounds come into play. Its seeds are minigames'.
#include "minigames_play.h"

FRYHAVEN_XML_MUTATOR(minigameplay::kFilePicks)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return minigameplay::Play(data, size, 30 * 60);
}
