// Small engine thread ids: the main thread takes 0 as its first act, every engine thread
// it starts takes the next number. Strings use the id to keep their position cache private.
#pragma once
#include <cstdint>

namespace CV50 {

// Gives the calling thread the next id (0 for the first caller) and returns it.
uint32_t qnSetThreadId();

// The calling thread's id; 0 for a thread that never called qnSetThreadId.
uint32_t qnThreadId();

} // namespace CV50
