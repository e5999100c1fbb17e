// PSItemPictures: the names follow the item code table.
#include "pirate/item_pictures.h"

namespace PSItemPictures {

// Two tables tie item codes to texture names. TPSItem::Init copies the first into its map, where
// SetSimpleItem looks codes up. The keys are single components, never sums: a dish 11100 is drawn
// from the rows 10000, 1000 and 100. The array sizes are repeated in the header and must change
// with the rows; a row too few would leave a pair with code 0 and a null name.
const std::pair<int, const char*> kTextures[27] = {
    {2, "restaurants/pirate_ship/items/dirty_glass01"},
    {3, "restaurants/pirate_ship/items/dirty_plate01"},
    {4, "restaurants/pirate_ship/items/snack_bottom01"},
    {5, "restaurants/pirate_ship/items/cola01"},
    {6, "restaurants/pirate_ship/items/cola_ice01"},
    {7, "restaurants/pirate_ship/items/coffee01"},
    {9, "restaurants/pirate_ship/items/dessert01"},
    {10, "restaurants/pirate_ship/items/cola_empty"},
    {12, "restaurants/pirate_ship/items/ml_item_raw01"},
    {15, "restaurants/pirate_ship/items/mr_item_raw01"},
    {16, "restaurants/pirate_ship/items/mr_item_raw02"},
    {19, "restaurants/pirate_ship/items/ml_item_bad01"},
    {22, "restaurants/pirate_ship/items/mr_item_bad01"},
    {23, "restaurants/pirate_ship/items/mr_item_bad02"},
    {36, "restaurants/common/items/photo"},
    {50, "restaurants/common/salt"},
    {51, "restaurants/common/pepper"},
    {52, "restaurants/common/strainer"},
    {53, "restaurants/common/paddle"},
    {100, "restaurants/pirate_ship/items/empty_plate01"},
    {1000, "restaurants/pirate_ship/items/ml_item01"},
    {10000, "restaurants/pirate_ship/items/mr_item01"},
    {20000, "restaurants/pirate_ship/items/mr_item02"},
    {100000, "restaurants/pirate_ship/items/mc_item01"},
    {200000, "restaurants/pirate_ship/items/mc_item02"},
    {1000000, "restaurants/pirate_ship/items/souse01"},
    {2000000, "restaurants/pirate_ship/items/souse02"},
};

// Each code here also has a still picture in the first table. Drinks, snack and dessert have no
// row, so a lookup by code has to allow for a miss.
const std::pair<int, const char*> kPlateAnimations[10] = {
    {2, "restaurants/pirate_ship/items/dirty_glass_anim01"},
    {3, "restaurants/pirate_ship/items/dirty_plate_anim01"},
    {100, "restaurants/pirate_ship/items/empty_plate_anim01"},
    {1000, "restaurants/pirate_ship/items/ml_item_anim01"},
    {10000, "restaurants/pirate_ship/items/mr_item_anim01"},
    {20000, "restaurants/pirate_ship/items/mr_item_anim02"},
    {100000, "restaurants/pirate_ship/items/mc_item_anim01"},
    {200000, "restaurants/pirate_ship/items/mc_item_anim02"},
    {1000000, "restaurants/pirate_ship/items/souse_anim01"},
    {2000000, "restaurants/pirate_ship/items/souse_anim02"},
};

} // namespace PSItemPictures
