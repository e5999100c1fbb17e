/*
 * Numbers threads by handing each caller a process-wide counter's next value and keeping it per
 * thread.
 */
#include "core/thread_id.h"

#include <atomic>

namespace CV50 {

namespace {
std::atomic<uint32_t> gNextThreadId{0};
thread_local uint32_t tThreadId = 0;
} // namespace

uint32_t qnSetThreadId()
{
    tThreadId = gNextThreadId.fetch_add(1, std::memory_order_relaxed);
    return tThreadId;
}

uint32_t qnThreadId()
{
    return tThreadId;
}

} // namespace CV50
