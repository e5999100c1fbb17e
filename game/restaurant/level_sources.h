// levelSources: the configuration files a level is built from beside its pack and walk grid, and
// the check every level start makes of them. Each reader takes its file (and the root element
// it needs) from the table below, the kitchens of worlds 2 to 6 from their plan
// (restaurant/kitchen_plan.h), and the files named inside those files as the readers follow the
// names, so the files the start checks are the files the level reads: a missing, unparsable,
// oversized or rootless one, or a folder in its place, refuses the level with one line naming it,
// before anything is built.
#pragma once
#include "core/str.h"
#include "framework/level_files.h"

#include <vector>

class TLevelData;
class TiXmlElement;

namespace levelSources {

using levelFiles::sSource;

// ---- every world's ("{world}" its folder) ----
inline constexpr sSource kHeroine{"config/{world}/c_tansy.xml"}; // the heroine and her apprentice
inline constexpr sSource kGuests{"config/{world}/c_customers.xml"};
inline constexpr sSource kQueue{"config/{world}/c_customers_queue.xml"};
inline constexpr sSource kSeats{"config/{world}/c_customer_tables.xml"};
inline constexpr sSource kWindow{"config/{world}/c_car_window.xml", "c_car_window"}; // the drive-through's
inline constexpr sSource kInterior{"config/{world}/interior.xml"};
inline constexpr sSource kItems{"config/{world}/items.xml"};
inline constexpr sSource kScores{"config/{world}/scores.xml"};
inline constexpr sSource kGuestBoxes{"config/c_customers_boxes.xml"};
inline constexpr sSource kRollercoaster{"config/{world}/rollercoaster.ini"}; // the scenery's cars

// ---- worlds 2 to 6's ----
inline constexpr sSource kRecipes{"config/{world}/recipes.xml"};

// ---- the pirate ship's, whose readers each need their root element ----
inline constexpr sSource kShipHeroine{kHeroine.mFile, "tansy"};
inline constexpr sSource kShipGuests{kGuests.mFile, "customers"};
inline constexpr sSource kShipQueue{kQueue.mFile, "customers_queue"};
inline constexpr sSource kShipSeats{kSeats.mFile, "customer_places"};
inline constexpr sSource kShipWindow{kWindow.mFile, "c_car_window"};
inline constexpr sSource kShipInterior{"config/pirate_ship/interior.xml", "interior"};
inline constexpr sSource kShipItems{"config/pirate_ship/items.xml", "items"};
inline constexpr sSource kShipScores{"config/pirate_ship/scores.xml"};
inline constexpr sSource kShipGuestBoxes{kGuestBoxes.mFile, "customers_boxes"};
inline constexpr sSource kShipSupply{"config/pirate_ship/o_supply_st.xml", "supply_st"};
inline constexpr sSource kShipCola{"config/pirate_ship/o_cola_st.xml", "cola_st"};
inline constexpr sSource kShipCoffee{"config/pirate_ship/o_coffee_st.xml", "coffee_st"};
inline constexpr sSource kShipTrash{"config/pirate_ship/o_trashbin.xml", "trashbin"};
inline constexpr sSource kShipHolders{"config/pirate_ship/o_food_holder_st.xml", "food_holders"};
inline constexpr sSource kShipCentre{"config/pirate_ship/o_main_center.xml", "main_center"};
inline constexpr sSource kShipLeft{"config/pirate_ship/o_main_left.xml", "main_left"};
inline constexpr sSource kShipRight{"config/pirate_ship/o_main_right.xml", "main_right"};
inline constexpr sSource kShipRollercoaster{kRollercoaster.mFile};

// ---- named inside the files above, each read with its root element ----
// A curve set, as the rollercoaster's CAR "curve" and the drive-through window's "curve" name it.
inline constexpr const char* kCurvesRoot = "Curves";
// The burners, as each "primus" of the element the cook at the burners is built from names its
// file (any root: its first element is read).
inline constexpr const char* kBurnerElement = "primus";

// The files the world's level reads with the working record (before the level's own grants):
// the pirate ship's every file above, whatever its upgrades; worlds 2 to 6 their world's files
// and the kitchen objects their plan builds once the level element's grants are added; then the
// files those name: the rollercoaster's curve set, in worlds 2 to 6 the drive-through's, and the
// burners of the cook at the burners. A file that names others is listed before them, so a broken
// one is refused for itself. Each file once, in reading order.
std::vector<levelFiles::sSourceFile> Files(int world, const TLevelData& record, const TiXmlElement* level);

// The "ERROR: " line that keeps the player data's current level from being played with these
// files (TUserData::CurrentLevelProblem), or an empty text; without player data, the line
// saying so.
CV50::str CurrentLevelProblem(levelFiles::TOrderKnown known);

// The world's mini-game that leads to the current level (TUtils::ToMiniGame), unless that level
// would be refused: then the refusal the level start gives, and no mini-game played first.
void ToMiniGameBeforeLevel();

} // namespace levelSources
