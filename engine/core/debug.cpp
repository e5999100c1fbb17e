// Debug output to the standard error stream.
#include "core/debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace CV50 {

void qnWriteDbg(str const& text)
{
    // One locked write per line keeps lines from different threads apart.
    flockfile(stderr);
    std::fputs(text.get_utf8(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    funlockfile(stderr);
}

namespace {

void DebugDefaultProgrammingError(str const& text)
{
    qnWriteDbg(str("ERROR: ") + text);
#ifndef NDEBUG
    std::abort();
#endif
}

std::atomic<TProgrammingErrorHandler> gProgrammingErrorHandler{DebugDefaultProgrammingError};

} // namespace

void qnProgrammingError(str const& text)
{
    gProgrammingErrorHandler.load()(text);
}

TProgrammingErrorHandler qnSetProgrammingErrorHandler(TProgrammingErrorHandler handler)
{
    return gProgrammingErrorHandler.exchange(handler ? handler : DebugDefaultProgrammingError);
}

unsigned long qnGetTotalAllocated()
{
    return 0;
}

unsigned long qnGetMaxAllocated()
{
    return 0;
}

} // namespace CV50
