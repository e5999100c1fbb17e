// Fuzz target: the shop file that places and prices the upgrades ("config/{world}/shop.xml", or
// "shop_expert.xml" in the expert story) in the built content. The input's first byte picks the
// world and the story, the rest stands as that world's shop file. The upgrade list is made for a
// player with cash after the world's first level, then the pointer walks the strip, rolls it both
// ways and buys what it points at: no crash, no hang. The game's services are kept for the whole
// process.
#include "framework/fly_text.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "shell/headless_game.h"
#include "shell/user_data.h"
#include "shop/upgrades.h"
#include "shop/shop_file.h"
#include "shop/upgrades_list.h"
#include "fuzz_built_world.h"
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
    static THeadlessGame game(fuzzbuilt::Resources(), 7);
    fuzzbuilt::WithFile(file, data + 1, size - 1, [world, mode] {
        // A new player for each input: nothing bought before carries over.
        TUserData& player = *TUserData::Create(nullptr);
        player.mGameMode = mode;
        player.mModeIndex = mode;
        const unsigned first = unsigned(10 * (world - 1) + 1);
        player.mModes[mode].mLevels[first].mLevelHighScore = 5000;
        player.mModes[mode].mHighLevel = first + 1;
        player.SetCurrLevelNum(first + 1);
        TSHUpgrades::Init();
        shopfile::ResetReports();
        TSHUpgradesList list;
        for (int step = 0; step < 120; ++step) {
            const CV50::TPoint at((step * 41) % 1024, 560 + (step * 7) % 200);
            list.OnMouseMove(at);
            if (step % 3 == 0) {
                list.OnMouseDown(at);
                list.OnMouseUp(at);
                list.Upgrade();
            }
            if (step % 20 == 10)
                step % 40 == 10 ? list.RollLeft() : list.RollRight();
            list.Update(1.0f / 60.0f);
        }
        list.OnMouseLeave();
        list.SaveChanges();
        // The shop's loop clears the messages it showed when it goes; here the list plays alone.
        TStorage<TFHFlyText>::DestroyAll();
    });
    return 0;
}
