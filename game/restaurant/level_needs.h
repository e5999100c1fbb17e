// levelNeeds: what a level's builders need of their files to build a level that can be played,
// one table for both families, and the level start's record of what they missed. A builder reads
// each element below through Find, so the table is what it reads; a level start keeps a TBuild
// while the level is built, and the level is refused with its first fault before its first frame
// (TLevelLoop::LevelStart, the headless runners' LevelProblem). The level validator reads the
// same lines (tools/levels/level_needs.py): keep one need to a line,
// "k<Name>{<file>, "<from>", "<element>", "<children>", "<attributes>"}".
// A missing element, child or attribute of these would otherwise read as nothing or 0 and leave
// the level without a stove, a seat's click area or the price of a dish; every other attribute
// still reads as 0 where it is missing.
#pragma once
#include "core/str.h"
#include "framework/singleton.h"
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

// What a builder missed: kept by the level start's record while one stands (the first only),
// else named in an "ERROR: <file>: <element>: <problem>" line, once a run.
void Fault(const CV50::str& file, const CV50::str& element, const CV50::str& problem);

// The level start's record while the level is built: the builders' faults are kept here, not
// written, so a level is refused in one line however many seats or guests meet one fault.
class TBuild : public Singleton<TBuild> {
public:
    // The refusal: "ERROR: <file>: level <n>: <element>: <problem>" of the first fault, the level
    // the player data's current one; empty when the builders missed nothing.
    CV50::str Problem() const;
    // Keeps the fault unless one is kept already (Fault calls it).
    void Keep(const CV50::str& file, const CV50::str& element, const CV50::str& problem);

private:
    CV50::str mFile;
    CV50::str mElement;
    CV50::str mProblem;
};

} // namespace levelNeeds
