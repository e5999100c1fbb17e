// Debug output and the memory statistics hooks of the engine core.
#pragma once
#include "core/str.h"

namespace CV50 {

// Writes the text and a line end to stderr and flushes it. Failures are reported with texts
// that begin with "ERROR: ".
void qnWriteDbg(str const& text);

// A broken rule of the engine's own code rather than bad data (a lock given up by a thread that
// does not hold it, a GL call without the GL lock): goes to the handler, which by default writes
// the text as an "ERROR: " line and, in a debug build, aborts. The tests install one that always
// aborts, so that such a fault fails the test that meets it.
void qnProgrammingError(str const& text);
using TProgrammingErrorHandler = void (*)(str const& text);
// Installs a handler (null: the default) and returns the one it replaces.
TProgrammingErrorHandler qnSetProgrammingErrorHandler(TProgrammingErrorHandler handler);

// Memory statistics for the renderer's overlay; allocations are not tracked on this platform.
unsigned long qnGetTotalAllocated();
unsigned long qnGetMaxAllocated();

} // namespace CV50
