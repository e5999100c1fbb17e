// Fuzz target: a ".dae" (COLLADA) document read as the container reads it, so every array,
// accessor, input offset and index is checked against what it refers to.
#include "model3d/dae_file.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <string_view>

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    CV50::TDaeFile file(CV50::str("fuzz.dae"));
    file.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
