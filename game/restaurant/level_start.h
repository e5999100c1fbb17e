// What the level makes of its data before any object exists: the level element's equipment
// grants raised into the working record, the dish of the day of each world, and the raw
// products that cooked ones are made from.
#pragma once
#include "restaurant/dish.h"

#include <cstdint>
#include <span>

class TLevelData;
class TUserData;
class TiXmlElement;

namespace levelStart {

// A level element's equipment attribute, the record's field it raises and the highest value it
// may raise it to.
struct TGrant {
    const char* mAttribute;
    int32_t TLevelData::*mField;
    uint32_t mCap;
};

// Each attribute (missing or not a number: 0) raises its field when it is above the field and
// not above the cap (compared unsigned, so negative values are ignored); never lowers it.
void GrantUpgrades(TLevelData& record, const TiXmlElement* level, std::span<const TGrant> grants);

// The equipment grants both families' kitchens read (the pirate ship adds its meat chopper, the
// restaurants their fruit and the forced chopper), and those read after them (phone, fresh box,
// bakeware).
std::span<const TGrant> KitchenGrants();
std::span<const TGrant> LateGrants();

// "apprentice_points" becomes the apprentice maximum, the progress is reset (unless it had
// reached the maximum) and the apprentice's time share zeroed.
void InitApprentice(TLevelData& record, const TiXmlElement* level);

// The start of every restaurant level (TLevelBase::BeginLevel): the player data is saved, its
// working record starts without a score and the statistics start counting this level from its
// dishes of the day; a missing level element is reported. The player data, or null (reported).
TUserData* BeginLevel();

// Reads the level's equipment (null reads as a level without attributes) into the record: each
// equipment attribute raises its field up to the field's cap, never lowers it; the meat chopper
// and its place are switched on when the chopper was off.
void InitEquipment(TLevelData& record, const TiXmlElement* level);

// Reads the level element into the working record: "apprentice_points" becomes the apprentice
// maximum, the progress is reset (unless it had reached the maximum) and the apprentice's time
// share zeroed; then the equipment (InitEquipment).
void InitLevelData(TLevelData& record, const TiXmlElement* level);

// Adds the products of the world's dish-of-the-day kind to the dish (worlds 2 to 6; another
// world or an unlisted kind adds nothing).
void ConvetrDishOfTheDay(TLRDish& dish, int kind, int world);

// Adds to the raw order the raw products of every product of the cooked one; a product with
// no raw form is added as itself.
void ConvertToRaw(TLROrder& raw, const TLROrder& cooked);

} // namespace levelStart
