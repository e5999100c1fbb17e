// Fuzz target: the guests' seats and waiting line on levels from random level elements
// (seats_queue_play.h), sixty seconds of play per input: the whole schedule of the lines comes in.
// Its seeds are seats_queue's.
#include "seats_queue_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return seatsplay::Play(data, size, 60 * 60);
}
