// What the level makes of its data before any object exists: the level element's equipment
// grants raised into the working record, the dish of the day of each world, and the raw
// products that cooked ones are made from.
#pragma once
#include "restaurant/dish.h"

class TLevelData;
class TiXmlElement;

namespace levelStart {

// Reads the level element (null reads as one without attributes) into the working record:
// "apprentice_points" becomes the apprentice maximum, the progress is reset (unless it had
// reached the maximum) and the apprentice's time share zeroed; each equipment attribute
// raises its field up to the field's cap, never lowers it; the meat chopper and its place are
// switched on when the chopper was off.
void InitLevelData(TLevelData& record, const TiXmlElement* level);

// Adds the products of the world's dish-of-the-day kind to the dish (worlds 2 to 6; another
// world or an unlisted kind adds nothing).
void ConvetrDishOfTheDay(TLRDish& dish, int kind, int world);

// Adds to the raw order the raw products of every product of the cooked one; a product with
// no raw form is added as itself.
void ConvertToRaw(TLROrder& raw, const TLROrder& cooked);

} // namespace levelStart
