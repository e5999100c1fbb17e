// The pictures of world 1's items: the texture of every drawable code, and the eating animation
// of every code a served plate shows.
#pragma once
#include "core/str.h"
#include "restaurant/level_sources.h"

#include <utility>

namespace PSItemPictures {
// Code and texture name of the 27 drawable codes.
extern const std::pair<int, const char*> kTextures[27];
// Code and animated texture name of the ten codes a plate eats away.
extern const std::pair<int, const char*> kPlateAnimations[10];
// The element of "config/pirate_ship/items.xml" that places the pictures.
constexpr const char* kItemsFile = levelSources::kShipItems.mFile;
constexpr const char* kItemsElement = levelSources::kShipItems.mRoot;
} // namespace PSItemPictures
