// levelSources: the configuration files a level is built from beside its pack and walk grid, and
// the check every level start makes of them. Each reader takes its file (and the root element
// it needs) from the table below, the kitchens of worlds 2 to 6 from their plan
// (restaurant/kitchen_plan.h), and the files named inside those files by the rules of the table's
// named sources, so the files the start checks are the files the level reads: a missing,
// unparsable, oversized or rootless one, a curve set without curves, or a folder or FIFO in its
// place, refuses the level with one line naming it, before anything is built.
// The content tools read this header as data (tools/content/level_sources.py): an entry's name
// says whose it is ("Ship": the pirate ship's; "Every": every world's; else worlds 2 to 6's), and
// each row keeps to the shapes below.
#pragma once
#include "core/str.h"
#include "framework/level_files.h"

#include <vector>

class TLevelData;
class TiXmlElement;

namespace levelSources {

using levelFiles::sSource;

// The root of a curve set, as every reader of curves needs it.
inline constexpr const char* kCurvesRoot = "Curves";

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
inline constexpr sSource kShipCarCurves{"config/curves/fx_car.xml", kCurvesRoot};
inline constexpr sSource kShipCarPlanksCurves{"config/curves/fx_car_planks.xml", kCurvesRoot};
inline constexpr sSource kShipCarBellCurves{"config/curves/fx_car_bell.xml", kCurvesRoot};
inline constexpr sSource kShipStoveGlowCurves{"config/curves/fx_stove_bright.xml", kCurvesRoot};
inline constexpr sSource kShipFlameCurves{"config/curves/fx_flame_blink.xml", kCurvesRoot};

// ---- worlds 2 to 6's curve sets ----
inline constexpr sSource kPulseCurves{"config/curves/fx_blink.xml", kCurvesRoot};
inline constexpr sSource kScoreLeftCurves{"config/curves/fx_message_left.xml", kCurvesRoot};
inline constexpr sSource kScoreCentreCurves{"config/curves/fx_message_center.xml", kCurvesRoot};
inline constexpr sSource kScoreRightCurves{"config/curves/fx_message_right.xml", kCurvesRoot};

// ---- every world's curve sets, as the objects and effects of a level start them ----
inline constexpr sSource kEveryBonusCurves{"config/curves/fx_bonus.xml", kCurvesRoot};
inline constexpr sSource kEveryBigBonusCurves{"config/curves/fx_bonus_big.xml", kCurvesRoot};
inline constexpr sSource kEveryItemBlinkCurves{"config/curves/fx_item_blink.xml", kCurvesRoot};
inline constexpr sSource kEveryProgressBlinkCurves{"config/curves/fx_progress_blink.xml", kCurvesRoot};
inline constexpr sSource kEveryWaveCurves{"config/curves/fx_wave.xml", kCurvesRoot};
inline constexpr sSource kEveryPowerUpCurves{"config/curves/fx_message_powerup.xml", kCurvesRoot};
// The effects' own (framework/fx_particles.cpp, framework/fly_text.cpp).
inline constexpr sSource kEveryNoiseCurves{"config/curves/fx_noise.xml", kCurvesRoot};
inline constexpr sSource kEveryNoteCurves{"config/curves/fx_note.xml", kCurvesRoot};
inline constexpr sSource kEveryTreeTopNoteCurves{"config/curves/fx_note_tt.xml", kCurvesRoot};
inline constexpr sSource kEverySnowflakeCurves{"config/curves/fx_snowflake.xml", kCurvesRoot};
inline constexpr sSource kEveryMessageCurves{"config/curves/fx_message.xml", kCurvesRoot};
// Sets of which an effect draws one at random.
inline constexpr sSource kEveryWorkSnowCurves[] = {{"config/curves/fx_work_snow1.xml", kCurvesRoot},
                                                   {"config/curves/fx_work_snow2.xml", kCurvesRoot},
                                                   {"config/curves/fx_work_snow3.xml", kCurvesRoot}};
inline constexpr sSource kEveryHeartCurves[] = {{"config/curves/fx_hippie_heart1.xml", kCurvesRoot},
                                                {"config/curves/fx_hippie_heart2.xml", kCurvesRoot},
                                                {"config/curves/fx_hippie_heart3.xml", kCurvesRoot}};

// ---- the lessons ----
// Not among the files that refuse a level: a lesson file that cannot be read is one line, and the
// level starts without its lesson. The validators name it as the world's lessons' file.
inline constexpr sSource kShipLessons{"config/levels/tutorial.xml"};
inline constexpr sSource kLessons{"config/levels/tutorial2.xml"};

// ---- named inside the files above ----
// Where a file names another: in the naming file (an INI file's section and key; an XML file's
// element, by its path of element names below the root, "" the root itself, and its attribute:
// every element of the path's last name counts, of the names before it the first), and the root
// the named file's reader needs (null: any). "{cook}" stands for the element the cook at the
// burners is built from ("level<n>" of her upgrade): a rule with it holds only in a kitchen whose
// cook cooks at burners. An empty name names nothing: its reader names that.
struct sNamedSource {
    const char* mFile;
    const char* mElement;
    const char* mAttribute;
    const char* mRoot = nullptr;
};
// The rollercoaster's car curve set, the drive-through window's, and the cook's burners.
inline constexpr sNamedSource kCarCurveRule{kRollercoaster.mFile, "CAR", "curve", kCurvesRoot};
inline constexpr sNamedSource kWindowCurveRule{kWindow.mFile, "", "curve", kCurvesRoot};
inline constexpr sNamedSource kBurnerRule{"config/{world}/o_granny.xml", "{cook}/primus", "file"};
inline constexpr sNamedSource kShipCarCurveRule{kCarCurveRule};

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
// would be refused: then the refusal the level start gives, and no mini-game played first. The
// level is judged by its files, then built and judged as built by the check the game installs
// (TShellLinks::BuiltCheck), which knows every world's level.
void ToMiniGameBeforeLevel();

} // namespace levelSources
