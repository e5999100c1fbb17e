// Fuzz target: the guests' hit boxes ("config/c_customers_boxes.xml") as the pirate ship reads
// them (guest_boxes.h), on the ship's services kept for the whole process. The input's first byte
// picks a level of the ship (1 to 10) and one of the kinds its line brings, the rest stands as
// the file: no crash, no hang.
#include "framework/level_effects.h"
#include "pirate/customer.h"
#include "pirate/level_runner.h"
#include "render/draw_spec.h"
#include "shell/user_data.h"
#include "fuzz_built_world.h"
#include "kept_services.h"
#include "guest_boxes.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <iterator>

namespace {

// The kinds the ship's line brings.
constexpr int kKinds[] = {0, 1, 2, 7};

} // namespace

// One file; the first byte picks the level and the kind of guest.
FRYHAVEN_XML_MUTATOR(1)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    static TPSLevelRunner& runner = fuzzkept::Keep(std::make_unique<TPSLevelRunner>(fuzzbuilt::Resources(), 7));
    const unsigned level = 1 + data[0] % 10;
    const int kind = kKinds[data[0] / 10 % std::size(kKinds)];
    fuzzbuilt::WithFile("config/c_customers_boxes.xml", data + 1, size - 1, [level, kind] {
        runner.GetUser().SetCurrLevelNum(level);
        const CV50::TDrawSpec screen;
        guestboxes::HitGuest<TPSCustomer>(
            kind, [](TPSCustomer& guest, int colour) { guest.SetColor(colour); },
            [&screen](TPSCustomer& guest, const CV50::TPoint& point) { guest.HitTest(point, screen); });
        TLevelEffects::DestroyAll();
    });
    runner.ClearSounds();
    return 0;
}
