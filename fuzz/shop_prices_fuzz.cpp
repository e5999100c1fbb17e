// Fuzz target: the shop file that places and prices the upgrades ("config/{world}/shop.xml", or
// "shop_expert.xml" in the expert story) in the built content. The input's first byte picks the
// world and the story, the rest stands as that world's shop file. The upgrade list is made for a
// player with cash after the world's first level, then the pointer walks the strip, rolls it both
// ways and buys what it points at: no crash, no hang. The game's services are kept for the whole
// process.
#include "framework/utils.h"
#include "shop/upgrades.h"
#include "shop/shop_file.h"
#include "shop/upgrades_list.h"
#include "shop_play.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <string>

// The first byte picks one of six worlds in one of two stories.
FRYHAVEN_XML_MUTATOR(12)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const int world = 1 + data[0] % 6;
    const int mode = (data[0] / 6) % 2;
    const std::string file = std::string("config/") + WorldFolderName(world).get_utf8() +
                             (mode == 1 ? "/shop_expert.xml" : "/shop.xml");
    shopplay::Game(); // made before the file is put in place, kept for the process
    fuzzbuilt::WithFile(file, data + 1, size - 1, [world, mode] {
        shopplay::PlaceNewPlayer(world, mode, 2);
        TSHUpgrades::Init();
        shopfile::ResetReports();
        TSHUpgradesList list;
        for (int step = 0; step < 120; ++step)
            shopplay::Walk(list, step);
        list.OnMouseLeave();
        list.SaveChanges();
        shopplay::EndInput();
    });
    return 0;
}
