// Fuzz target: the shop's line table ("config/shop_lines.xml") read for each world, every step of
// every line (and the one past the last) asked whether it is owned and can be bought over an
// empty record: no crash, no hang.
#include "shell/level_data.h"
#include "shop/upgrade_lines.h"
#include "fuzz_resource_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    WithFuzzResource(shoplines::kFileName, data, size, [] {
        TLevelData empty{};
        for (int world = 1; world <= 6; ++world)
            for (const TSHLine& line : shoplines::Load(world))
                for (size_t n = 0; n <= line.mSteps.size(); ++n) {
                    line.IsReachable(n, empty);
                    if (n < line.mSteps.size())
                        line.mSteps[n].IsOwned(empty);
                }
    });
    return 0;
}
