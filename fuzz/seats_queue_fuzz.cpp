// Fuzz target: the guests' seats and waiting line on levels from random level elements
// (seats_queue_play.h), ten seconds of play per input: the first guests come, are seated and
// order.
#include "seats_queue_play.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    return seatsplay::Play(data, size, 10 * 60);
}
