// levelNeeds: what a level's builders need of their files to build a level that can be played,
// one table for both families, and the level start's record of what they missed. A builder reads
// each element below through Find, so the table is what it reads; a level start keeps a TBuild
// while the level is built, and the level is refused with its first fault before its first frame
// (TLevelLoop::LevelStart, the headless runners' LevelProblem). The level validator takes its
// judgement from the same build (tools/levels/fryhaven_judge builds every story level with every
// record a player may hold there).
// A missing element, child or attribute of these would otherwise read as nothing or 0 and leave
// the level without a stove, a seat's click area or the price of a dish; every other attribute
// still reads as 0 where it is missing.
#pragma once
#include "core/str.h"
#include "framework/build_read.h"
#include "restaurant/level_sources.h"

class TiXmlElement;

namespace levelNeeds {

// A need of a builder: the file ("{world}" the world's folder, "{object}" a kitchen object's
// name), the element the path starts from (empty: the file's root, whatever its name; else the
// root of that name or the root's first child of that name), the element's path below it ("%d"
// and "%s" filled in by the builder; empty: the start itself), and the children and attributes
// the element must have (blank-separated; an attribute's "%d" is the number the builder gives,
// and its value may not be empty).
struct sNeed {
    const char* mFile;
    const char* mFrom;
    const char* mElement;
    const char* mChildren;
    const char* mAttributes;
};

// ---- the kitchens of worlds 2 to 6 (restaurant/kitchen_plan.h lists which) ----
inline constexpr sNeed kKitchenObject{"config/{world}/{object}.xml", "", "level%d", "", ""};
inline constexpr sNeed kStove{"config/{world}/o_stove.xml", "", "%s/level%d", "", ""};
inline constexpr sNeed kCook{"config/{world}/o_granny.xml", "", "level%d", "", ""};
// Each "primus" of the cook's level element names its burners' file.
inline constexpr sNeed kBurner{"config/{world}/o_granny.xml", "", "level%d/primus", "", "file"};

// ---- both families' ----
// A seat: its layout in the six-seat set, whatever the level's seat count, with its click areas.
inline constexpr sNeed kSeat{levelSources::kSeats.mFile, "customer_places", "set6/place%d", "bbox_empty bbox_busy bbox_sitting", ""};
// A guest kind the level brings ("customer%02d" of kind + 1): its rules and its boxes.
inline constexpr sNeed kGuestKind{levelSources::kGuests.mFile, "", "customer%02d", "", ""};
inline constexpr sNeed kGuestKindBoxes{levelSources::kGuestBoxes.mFile, "", "customer%02d", "bbox_stand bbox_sit", ""};
// A place of the waiting line, numbered from 1.
inline constexpr sNeed kLinePlace{levelSources::kQueue.mFile, "", "", "", "pos_x%d pos_y%d"};
// The score table and the prices guests and cars pay.
inline constexpr sNeed kScoreTable{levelSources::kScores.mFile, "scores", "", "", "donut cola dish"};

// ---- the pirate ship's galley: each object from its element below its file's root ----
// A supply station by its name ("raw_left_1", "souse_1_single" ...), and the dish-of-the-day
// counter of a dish code with the place on the board it stands at.
inline constexpr sNeed kShipSupplyStation{levelSources::kShipSupply.mFile, levelSources::kShipSupply.mRoot, "%s", "", ""};
inline constexpr sNeed kShipDishOfTheDay{levelSources::kShipSupply.mFile, levelSources::kShipSupply.mRoot, "dish_day_sub_%d", "", ""};
inline constexpr sNeed kShipDishOfTheDayBoard{levelSources::kShipInterior.mFile, levelSources::kShipInterior.mRoot, "dish_of_the_day_on", "", ""};
// A cola tap by its variant ("level_1", "level_2_left" ...), with its glass's place.
inline constexpr sNeed kShipColaTap{levelSources::kShipCola.mFile, levelSources::kShipCola.mRoot, "%s", "cola01", ""};
// A main station by its layout id (101; 201, 202; 301 ...), and what every station of its side reads.
inline constexpr sNeed kShipLeftStation{levelSources::kShipLeft.mFile, levelSources::kShipLeft.mRoot, "station%d", "", ""};
inline constexpr sNeed kShipLeftStations{levelSources::kShipLeft.mFile, levelSources::kShipLeft.mRoot, "", "common bbox_station", ""};
inline constexpr sNeed kShipRightStation{levelSources::kShipRight.mFile, levelSources::kShipRight.mRoot, "station%d", "", ""};
inline constexpr sNeed kShipRightStations{levelSources::kShipRight.mFile, levelSources::kShipRight.mRoot, "", "common bbox_station", ""};
// The cook, an item place by its layout id (101; 201, 202), and what every item place reads.
inline constexpr sNeed kShipCook{levelSources::kShipCentre.mFile, levelSources::kShipCentre.mRoot, "cook", "", ""};
inline constexpr sNeed kShipItemPlace{levelSources::kShipCentre.mFile, levelSources::kShipCentre.mRoot, "item_place%d", "", ""};
inline constexpr sNeed kShipItemPlaces{levelSources::kShipCentre.mFile, levelSources::kShipCentre.mRoot, "", "cook bbox_item_place", ""};
// A food holder by its number (1, 2), and the table it stands on.
inline constexpr sNeed kShipHolder{levelSources::kShipHolders.mFile, levelSources::kShipHolders.mRoot, "food_holder_st_%d", "", ""};
inline constexpr sNeed kShipHolderTable{levelSources::kShipInterior.mFile, levelSources::kShipInterior.mRoot, "food_holder_table0%d", "", ""};

// The need's file with "{world}" and "{object}" filled in.
CV50::str File(const sNeed& need, const char* object = "");

// The element the need's path starts from in the file (its root, or the element the need's from
// names), quietly; null without.
const TiXmlElement* Start(const sNeed& need, const CV50::str& file);
// The element the need names in the file (from Start), at the path
// (the need's element with its numbers filled in), holding the need's children and its
// attributes (their "%d" filled with number), or null with the first thing missing named
// (Fault): "<element>: missing", or "<element>: no <attribute>".
const TiXmlElement* Find(const sNeed& need, const CV50::str& file, const CV50::str& path, int number = 0);
// The same below an element the builder found itself, named fromName in the lines (null: it is
// missing).
const TiXmlElement* Find(const sNeed& need, const CV50::str& file, const TiXmlElement* from, const CV50::str& fromName,
                         const CV50::str& path, int number = 0);

// The need's element in its file, at its path with the builder's "%s" or "%d" filled in (Find).
template <class... TFill>
const TiXmlElement* Element(const sNeed& need, const TFill&... fill)
{
    return Find(need, File(need), CV50::str::getFormatted(CV50::str(need.mElement), fill...));
}

} // namespace levelNeeds
