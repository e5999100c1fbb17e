// Fuzz target: the binary ".anm" form of an animated texture's description, whose counts and
// string lengths must all be checked against the file before use.
#include "render/animation_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    TAnimationDescription description;
    str fault;
    qnParseAnimationAnmBytes(data, size, str("fuzz.anm"), description, fault);
    return 0;
}
