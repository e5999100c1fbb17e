// TSHUpgrades: each world's catalogue is the common table below with that world's differences;
// the six are built once, at their first use, and never change afterwards.
#include "shop/upgrades.h"

#include "framework/utils.h"
#include "shell/user_data.h"

#include <array>
#include <string>

using CV50::str;

namespace {

// Must match the number of catalogues built in Catalogues(), as InitWorld uses it as the upper
// bound of its index.
constexpr int kWorlds = 6;
// The picture name put wherever a row or a world has nothing to show.
constexpr const char* kEmpty = "ui/empty";

// One id as worlds 2 to 6 have it: "" stands for no picture; the icon is a stem under the
// world's (or, when common, the shared) icon folder.
struct TCatalogueRow {
    const char* mTag;
    const char* mBase;
    const char* mUpgrade;
    const char* mIcon;
    // Picks "shop/common/icons/" over the world's own icon folder when the path is built.
    bool mCommonIcon = false;
};

// The position of a row is its upgrade id: the numbers in BuildCatalogue and IsDecorative, and the
// ids in the shop lines, all count from here, with "tansy_speed_up" as 0 and "floor" as 13. A row
// inserted in the middle would shift all of them. A decoration's two variants must directly follow
// its base row.
constexpr TCatalogueRow kRows[TSHUpgrades::kUpgrades] = {
    {"tansy_speed_up", "shop/common/objects/tansy/upg01", "shop/common/objects/tansy/upg02", "tansy/upg02", true},
    {"vovar_speed_up", "shop/{world}/objects/vovar/upg01", "shop/{world}/objects/vovar/upg02", "vovar/upg02"},
    {"coffee_power_up", "shop/{world}/objects/coffee_st/upg02", "shop/{world}/objects/coffee_st/upg03", "coffee_st/upg02"},
    {"mc_two_places", "restaurants/{world}/interior/center_table_w1", "restaurants/{world}/interior/center_table_w2",
     "main_center/upg02"},
    {"ml_double", "", "shop/{world}/objects/main_right/upg02", "main_right/upg02"},
    {"ml_speed_up", "", "shop/{world}/objects/main_right/upg03", "main_right/upg03"},
    // Each stove stands at its own place: the second and third are nothing there until bought.
    {"mr_double", "", "shop/{world}/objects/main_right/upg01", "main_right/upg02"},
    {"mr_triple", "", "shop/{world}/objects/main_right/upg01", "main_right/upg03"},
    {"mr_speed_up", "shop/{world}/objects/main_right/upg01", "shop/{world}/objects/main_right/upg04", "main_right/upg04"},
    {"counters", "", "", ""},
    {"jukebox", "", "shop/{world}/objects/jukebox/jukebox01", "jukebox/upg01"},
    {"chili", "", "restaurants/{world}/chili", "chili_st/upg01"},
    {"coffee", "", "shop/{world}/objects/coffee_st/upg02", "coffee_st/upg01"},
    {"floor", "restaurants/{world}/interior/floor01", "restaurants/{world}/interior/floor01", "interior/floor"},
    {"floor1", "", "restaurants/{world}/interior/floor02", "interior/floor01"},
    {"floor2", "", "restaurants/{world}/interior/floor03", "interior/floor02"},
    {"wall", "restaurants/{world}/interior/wall01", "restaurants/{world}/interior/wall01", "interior/wall"},
    {"wall1", "", "restaurants/{world}/interior/wall02", "interior/wall01"},
    {"wall2", "", "restaurants/{world}/interior/wall03", "interior/wall02"},
    {"floor_kitchen", "", "", "interior/floor_kitchen"},
    {"floor_kitchen1", "", "restaurants/{world}/interior/floor_kitchen01", "interior/floor_kitchen01"},
    {"floor_kitchen2", "", "restaurants/{world}/interior/floor_kitchen02", "interior/floor_kitchen02"},
    {"floor_decor", "", "", "interior/floor_decor"},
    {"floor_decor1", "", "restaurants/{world}/interior/floor_decor01", "interior/floor_decor01"},
    {"floor_decor2", "", "restaurants/{world}/interior/floor_decor02", "interior/floor_decor02"},
    {"chili_power_up", "restaurants/{world}/chili", "restaurants/{world}/chili", "chili_st/upg02"},
    {"jukebox_power_up", "shop/{world}/objects/jukebox/jukebox01", "shop/{world}/objects/jukebox/jukebox02",
     "jukebox/upg02"},
    {"meat_grinder_speed", "", "", ""},
    {"meat_grinder_plate", "", "", ""},
    {"heater_two_places", "", "shop/{world}/objects/food_holder_st/food_holder02", "food_holder_st/upg02"},
    {"apprentice_time", "shop/common/objects/apprentice/upg01", "shop/common/objects/apprentice/upg02",
     "apprentice/upg02", true},
    {"heater", "", "shop/{world}/objects/food_holder_st/food_holder01", "food_holder_st/upg01"},
    {"mc_fresh_box", "", "", "main_center/upg03"},
    {"mc_heart_keep", "", "shop/{world}/objects/fresh_box/fresh_box", "main_center/upg04"},
    {"stove_safe_flames", "shop/{world}/objects/main_right/upg04", "shop/{world}/objects/main_right/upg05",
     "main_right/upg05"},
    {"mr_bakeware", "restaurants/{world}/objects/main_right/bakeware01",
     "restaurants/{world}/objects/main_right/bakeware02", "main_right/bakeware"},
    {"tansy_juggler", "shop/common/objects/tansy/upg01", "shop/common/objects/tansy/upg02", "tansy/upg01", true},
    {"cola_double", "shop/{world}/objects/cola_st/cola01", "shop/{world}/objects/cola_st/cola02", "cola_st/cola02"},
    {"interior01", "", "", "interior/decor100"},
    {"interior01_1", "", "restaurants/{world}/interior/decor101", "interior/decor101"},
    {"interior01_2", "", "restaurants/{world}/interior/decor102", "interior/decor102"},
    {"interior02", "", "", "interior/decor200"},
    {"interior02_1", "", "restaurants/{world}/interior/decor201", "interior/decor201"},
    {"interior02_2", "", "restaurants/{world}/interior/decor202", "interior/decor202"},
    {"interior03", "", "", "interior/decor300"},
    {"interior03_1", "", "restaurants/{world}/interior/decor301", "interior/decor301"},
    {"interior03_2", "", "restaurants/{world}/interior/decor302", "interior/decor302"},
    {"cola_speed_up", "shop/{world}/objects/cola_st/cola02", "shop/{world}/objects/cola_st/cola03", "cola_st/cola03"},
};

// One world's six arrays.
struct TWorldCatalogue {
    str mTag[TSHUpgrades::kUpgrades];
    str mBase[TSHUpgrades::kUpgrades];
    // Same as mUpgrade for every id except 4 and 5 in world 5.
    str mBlink[TSHUpgrades::kUpgrades];
    str mUpgrade[TSHUpgrades::kUpgrades];
    str mIcon[TSHUpgrades::kUpgrades];
    str mIconDis[TSHUpgrades::kUpgrades];
};

// Reads the first character, so the name may be empty but not null.
str Picture(const char* name)
{
    return *name ? str(name) : str(kEmpty);
}

// "{world}" written out as the folder.
str WithFolder(str const& name, str const& folder)
{
    std::string text(name.view());
    const std::string placeholder = "{world}";
    // Replaces every occurrence, going on from the place of the last one: with the folder
    // "pirate_ship", "restaurants/{world}/chili" becomes "restaurants/pirate_ship/chili".
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), folder.view());
    return str(text.c_str());
}

// A row's three scene pictures (blink = upgrade) and its icon stem, then the world's differences.
TWorldCatalogue BuildCatalogue(int world)
{
    TWorldCatalogue c;
    const str folder = WorldFolderName(world);
    // Icons stay as stem and flag until the last loop, so a world can still swap either before the
    // full path is put together.
    struct TIcon {
        str mStem;
        bool mCommon = false;
    } icons[TSHUpgrades::kUpgrades];
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id) {
        const TCatalogueRow& row = kRows[id];
        c.mTag[id] = str(row.mTag);
        c.mBase[id] = Picture(row.mBase);
        c.mUpgrade[id] = Picture(row.mUpgrade);
        // The default; a world that wants a different blink picture has to change it after this
        // loop.
        c.mBlink[id] = c.mUpgrade[id];
        icons[id] = {str(row.mIcon), row.mCommonIcon};
    }
    // A null pointer leaves the picture as the row has it, while "" replaces it with the empty
    // one. The upgrade picture takes the blink picture along, so a separate blink has to be
    // assigned directly.
    auto set = [&](int id, const char* base, const char* upgrade) {
        if (base)
            c.mBase[id] = Picture(base);
        if (upgrade)
            c.mBlink[id] = c.mUpgrade[id] = Picture(upgrade);
    };
    // Sets the flag together with the stem: unless common is passed, the icon moves to the world's
    // folder even when the row used the shared one.
    auto icon = [&](int id, const char* stem, bool common = false) { icons[id] = {str(stem), common}; };
    switch (world) {
    case 1:
        set(4, "shop/{world}/objects/main_left/upg01", "shop/{world}/objects/main_left/upg02");
        // Both main_left upgrades get their pictures and icons here, since the common rows point
        // at main_right.
        icon(4, "main_left/upg02");
        set(5, "shop/{world}/objects/main_left/upg02", "shop/{world}/objects/main_left/upg03");
        icon(5, "main_left/upg03");
        // Clears only the scene pictures; the icons of these three ids stay as the rows give them.
        for (int id : {6, 7, 8})
            set(id, "", "");
        set(10, nullptr, "");
        // An empty stem makes the last loop use the empty picture for both icon states.
        icon(10, "");
        set(11, nullptr, "");
        // The stem is the row's own; the call is there to take the icon from the shared folder.
        icon(11, "chili_st/upg01", true);
        set(25, "", "");
        icon(25, "chili_st/upg02", true);
        set(26, "", "");
        icon(26, "jukebox/upg02", true);
        set(32, nullptr, "restaurants/{world}/objects/main_center/fresh_box01");
        set(34, "shop/{world}/objects/main_left/upg03", "shop/{world}/objects/main_left/upg04");
        icon(34, "main_left/bakeware");
        break;
    // These two worlds share the change to id 3 and the loss of ids 4 and 5, and part ways below.
    case 2:
    case 6:
        set(3, "shop/{world}/objects/primus/primus01", "shop/{world}/objects/primus/primus02");
        // The rows give these ids no base picture either, so nothing of them is left to see in
        // these worlds.
        for (int id : {4, 5}) {
            set(id, nullptr, "");
            icon(id, "");
        }
        // World 6 gets nothing for ids 27 and 28, so they keep the rows' empty pictures and icons.
        // Both worlds change the holder pictures, each to its own folder.
        if (world == 2) {
            set(27, nullptr, "shop/{world}/objects/meat_chopper/chopper_upg02");
            icon(27, "meat_chopper/chopper_upg02");
            set(28, nullptr, "shop/{world}/objects/meat_chopper/place_upg02");
            icon(28, "meat_chopper/place_upg02");
            set(29, nullptr, "restaurants/{world}/objects/food_holder_st/food_holder02");
            set(31, nullptr, "restaurants/{world}/objects/food_holder_st/food_holder01");
        } else {
            set(29, nullptr, "shop/{world}/objects/food_holder/food_holder02");
            set(31, nullptr, "shop/{world}/objects/food_holder/food_holder01");
        }
        break;
    case 3:
    // Only the icon changes; the scene pictures of id 34 stay as in the row.
    case 4: icon(34, "main_right/bakeware"); break;
    case 5:
        // Assigned directly because set() would change the upgrade picture too: ids 4 and 5 blink
        // with the main_left pictures here but keep the rows' main_right ones as upgrades.
        c.mBlink[4] = str("shop/{world}/objects/main_left/upg02");
        c.mBlink[5] = str("shop/{world}/objects/main_left/upg03");
        set(27, "shop/{world}/objects/meat_chopper/chopper_upg01", "shop/{world}/objects/meat_chopper/chopper_upg02");
        icon(27, "meat_chopper/chopper_upg02");
        set(28, "shop/{world}/objects/meat_chopper/place_upg01", "shop/{world}/objects/meat_chopper/place_upg02");
        icon(28, "meat_chopper/place_upg02");
        set(29, nullptr, "restaurants/{world}/objects/food_holder_st/food_holder02");
        set(31, nullptr, "restaurants/{world}/objects/food_holder_st/food_holder01");
        // Id 35 changes its icon folder only; its scene pictures stay on main_right.
        icon(35, "main_left/bakeware");
        break;
    default: break;
    }
    // Has to follow the switch, since it turns the final stems into paths and would miss any later
    // change.
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id) {
        // World 1 keeps its names with its folder written out.
        if (world == 1)
            for (str* name : {&c.mBase[id], &c.mBlink[id], &c.mUpgrade[id]})
                *name = WithFolder(*name, folder);
        // Both states get the plain empty picture here; otherwise the path would end at the icon
        // folder, with "_d" added to it for the disabled state.
        if (icons[id].mStem.bytes() == 0) {
            c.mIcon[id] = c.mIconDis[id] = str(kEmpty);
            continue;
        }
        // Icon paths have their folder written out for every world, unlike the scene pictures,
        // which keep "{world}" outside world 1. Id 0 becomes "shop/common/icons/tansy/upg02", and
        // its disabled icon adds "_d".
        c.mIcon[id] = str("shop/") + (icons[id].mCommon ? str("common") : folder) + str("/icons/") + icons[id].mStem;
        c.mIconDis[id] = c.mIcon[id] + str("_d");
    }
    return c;
}

const std::array<TWorldCatalogue, kWorlds>& Catalogues()
{
    // A local static, so the first call builds all six worlds at once and later calls return the
    // same array. World n stands at index n - 1, so the order of the calls matters.
    static const std::array<TWorldCatalogue, kWorlds> catalogues = {BuildCatalogue(1), BuildCatalogue(2),
                                                                     BuildCatalogue(3), BuildCatalogue(4),
                                                                     BuildCatalogue(5), BuildCatalogue(6)};
    return catalogues;
}

} // namespace

// These arrays hold one world at a time and stay empty until InitWorld first succeeds; a change of
// world needs another call before they are read.
str TSHUpgrades::msXmlTag[kUpgrades];
str TSHUpgrades::msBaseTextures[kUpgrades];
str TSHUpgrades::msBlinkTextures[kUpgrades];
str TSHUpgrades::msUpgradeTextures[kUpgrades];
str TSHUpgrades::msIconTextures[kUpgrades];
str TSHUpgrades::msIconDisTextures[kUpgrades];

// Without a player nothing is copied, and the arrays keep whatever they held before.
void TSHUpgrades::Init()
{
    if (TUserData* player = TUserData::GetInstance())
        InitWorld(player->mWorld);
}

void TSHUpgrades::InitWorld(int world)
{
    // A number outside 1 to 6 leaves the previous world's names in place, and the check keeps the
    // index below within the array.
    if (world < 1 || world > kWorlds)
        return;
    const TWorldCatalogue& c = Catalogues()[size_t(world - 1)];
    Copy(msXmlTag, c.mTag);
    Copy(msBaseTextures, c.mBase);
    Copy(msBlinkTextures, c.mBlink);
    Copy(msUpgradeTextures, c.mUpgrade);
    Copy(msIconTextures, c.mIcon);
    Copy(msIconDisTextures, c.mIconDis);
}

// Both pointers must lead to kUpgrades entries, as their sizes are not passed along.
void TSHUpgrades::Copy(str* destination, const str* source)
{
    for (int id = 0; id < kUpgrades; ++id)
        destination[id] = source[id];
}

bool TSHUpgrades::IsDecorative(int id)
{
    // Follows the row order of kRows: "counters", then four groups of a base and two variants (13
    // to 24), then the three "interior" groups (38 to 46). Ids outside the table give false. If
    // the rows move, these bounds have to move with them.
    return id == 9 || (id >= 13 && id <= 24) || (id >= 38 && id <= 46);
}
