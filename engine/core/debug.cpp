// Debug output to the standard error stream.
#include "core/debug.h"

#include <cstdio>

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

unsigned long qnGetTotalAllocated()
{
    return 0;
}

unsigned long qnGetMaxAllocated()
{
    return 0;
}

} // namespace CV50
