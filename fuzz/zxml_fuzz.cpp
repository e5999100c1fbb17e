// Fuzz target: a "ZXML" container unpacked; a successful unpack must give exactly the
// declared length.
#include "fs/zxml.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string text;
    if (CV50::ZxmlUnpack(data, size, text)) {
        uint32_t declared = 0;
        for (int i = 0; i < 4; ++i)
            declared |= uint32_t(data[8 + i]) << (8 * i);
        if (text.size() != declared)
            std::abort();
    }
    return 0;
}
