// Debug output and the memory statistics hooks of the engine core.
#pragma once
#include "core/str.h"

namespace CV50 {

// Writes the text and a line end to stderr and flushes it. Failures are reported with texts
// that begin with "ERROR: ".
void qnWriteDbg(str const& text);

// Memory statistics for the renderer's overlay; allocations are not tracked on this platform.
unsigned long qnGetTotalAllocated();
unsigned long qnGetMaxAllocated();

} // namespace CV50
