// Fuzz target: the binary ".anm" form of an animated texture's description, whose counts and
// string lengths must all be checked against the file before use.
#include "assets/asset_faults.h"
#include "render/animation_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    TAnimationDescription description;
    str fault;
    // Named as the animated texture names a description it cannot read.
    if (!qnParseAnimationAnmBytes(data, size, str("fuzz.anm"), description, fault) && fault.bytes())
        qnReportAssetFault(str("fuzz"), "picture", "its description \"fuzz.anm\": " + fault);
    return 0;
}
