// Fuzz target: the files the upgrade shop's still scene reads (shop/shop_level.h,
// shop/shop_rooms.h) in the built content: the room's interior, the cook's file, the seats'
// tables, the level pack that holds the seats of the level just played, and the files of the
// sources, stations, bins and supply boxes the player owned then. The input's first byte picks
// the world, one of its files and the upgrade level owned (1 to 3, the level just played the
// same number); the rest stands as that file. The scene is built as the shop builds it and drawn
// for a few frames, then taken down: no crash, no hang.
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "shop/shop_file.h"
#include "shop/shop_level.h"
#include "shop_play.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Under "config/<world folder>/", or "config/levels/" for the level pack.
const std::vector<std::string> kFiles[6] = {
    {"interior.xml", "o_trashbin.xml", "o_supply_st.xml", "c_customer_tables.xml", "pack1.xml"},
    {"interior.xml", "o_granny.xml", "c_customer_tables.xml", "pack2.xml", "o_ice.xml", "o_snack_bottom.xml",
     "o_dessert.xml", "o_souse_1.xml", "o_souse_2.xml", "o_potato.xml", "o_meat.xml", "o_breadbin1.xml",
     "o_breadbin2.xml", "o_trashbin.xml"},
    {"interior.xml", "c_customer_tables.xml", "pack3.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_spaghetti.xml", "o_meatballs.xml", "o_brown_eyes.xml", "o_pink_eyes.xml",
     "o_trashbin.xml"},
    {"interior.xml", "c_customer_tables.xml", "pack4.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_meat.xml", "o_ham.xml", "o_greenbin1.xml", "o_greenbin2.xml",
     "o_breadbin1.xml", "o_breadbin2.xml", "o_trashbin.xml"},
    {"interior.xml", "c_customer_tables.xml", "pack5.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_rice.xml", "o_meat.xml", "o_batter.xml", "o_trashbin.xml"},
    {"interior.xml", "o_granny.xml", "c_customer_tables.xml", "pack6.xml", "o_ice.xml", "o_snack_bottom.xml",
     "o_dessert.xml", "o_souse_1.xml", "o_souse_2.xml", "o_egg.xml", "o_meat.xml", "o_breadbin.xml",
     "o_trashbin.xml"},
};

constexpr int kFrames = 3;

// Every upgrade of the level just played at that level; the sauces of the ship alone at the
// second (its single sauce box), the cook's second work place (owned or not) from the second on.
void Own(TLevelData& record, int level)
{
    for (int32_t TLevelData::*field :
         {&TLevelData::mUpgDonut, &TLevelData::mUpgYoghurt2, &TLevelData::mUpgDessert, &TLevelData::mUpgSouse1,
          &TLevelData::mUpgVegetProd1, &TLevelData::mUpgVegetProd2, &TLevelData::mUpgGarnishProd1,
          &TLevelData::mUpgGarnishProd2, &TLevelData::mUpgGarnishProd3, &TLevelData::mUpgMeatProd1,
          &TLevelData::mUpgMeatProd2, &TLevelData::mUpgMeatProd3})
        record.*field = level;
    record.mUpgSouse2 = level == 2 ? 0 : level;
    record.mUpgVegetPlace = level > 1 ? 1 : 0;
}

} // namespace

// The first byte picks the world, its file and the upgrades' level together, no plain remainder of
// it: the mutator leaves it as it is (libFuzzer's own steps still change it).
FRYHAVEN_XML_MUTATOR(256)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const int world = 1 + data[0] % 6;
    const std::vector<std::string>& files = kFiles[world - 1];
    const unsigned pick = data[0] / 6u;
    const std::string& name = files[pick % files.size()];
    const int owned = 1 + int(pick / files.size()) % 3;
    const bool levelFile = name.rfind("pack", 0) == 0;
    const std::string folder = levelFile ? "levels" : WorldFolderName(world).get_utf8();
    const std::string file = "config/" + folder + "/" + name;
    THeadlessGame& game = shopplay::Game();
    game.SetDrawEvery(1);
    fuzzbuilt::WithFile(file, data + 1, size - 1, [world, owned, &game] {
        // The level just played is the one before the player's.
        TUserData& player = shopplay::PlaceNewPlayer(world, 0, unsigned(owned) + 1);
        Own(player.mPreviousRecord, owned);
        shopfile::ResetReports();
        TSpriteHolder* holder = TSpriteHolder::GetInstance();
        holder->RemoveChildren();
        std::unique_ptr<TSHLevel> scene = MakeShopLevel(world);
        for (int frame = 0; frame < kFrames; ++frame) {
            scene->Update(game.Frame());
            game.EndFrame();
        }
        scene.reset();
        holder->RemoveChildren();
    });
    return 0;
}
