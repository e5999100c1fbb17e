// The files a level of any world (the ship's or a restaurant's) is played from, checked before
// the level is built: the world's level pack of the mode ("config/levels/pack<w>.xml" or
// "pack_expert<w>.xml") must parse and hold the level's element, the world's walk grid
// ("config/levels/path<w>.xml") must parse and hold walkable cells, and the level element must
// keep the rules the game leans on: a time above 0, 0 < goal < expert, "apprentice_points"
// written, guests of a type 0 to 5 and colour 1 to 5 in groups of 1 or 2, cars of a type 0 to 5
// and 1 to 3 orders, every guest and car arriving before the level's time is up, every seat of a
// type 0 to 7 on a walkable cell. The heroine must
// find a route on the walk grid from her start to every seat and to every control point of the
// world's kitchen objects ("config/<world>/o_*.xml") and drive-through window
// ("c_car_window.xml"). A level needs a seat, a guest or car, and orders its world knows: without
// them it could never end but by its time, or a tutorial would wait for a step that cannot come.
// Every number is read as play reads it (contentNumber, the same ranges), so the check judges
// the level that would be played: a goal and an expert score clamped to the same value are not
// one below the other. The build's level validator checks the rest (what the kitchen makes, the
// walks between objects, seat kinds).
#pragma once
#include "core/str.h"

#include <vector>

class TiXmlElement;

namespace levelFiles {

// Whether the code is an order of the world; each restaurant family knows its own table.
using TOrderKnown = bool (*)(int world, int code);

// The level's clock and goals as play holds them: "level_time" in seconds, "goal", "min_goal"
// and "expert" in points, each clamped to its range; absent or no number: 0.
struct sClockAndGoals {
    float mTime = 0.0f;
    int mGoal = 0;
    int mMinGoal = 0;
    int mExpert = 0;
};
// With report, a number read otherwise than written (out of its range, or no number) is named in
// an "ERROR: " line, unless it keeps the level from being played: the level check's refusal
// (Problem) names that one as written, in its one line.
sClockAndGoals ReadClockAndGoals(const TiXmlElement* level, bool report);

// A configuration file a level is built from beside its pack and walk grid ("{world}" stands for
// the world's folder), and the root element its reader needs (null: any; an INI file has none),
// as the readers' tables name it.
struct sSource {
    const char* mFile;
    const char* mRoot = nullptr;
};
// The same as a level lists it, its name kept.
struct sSourceFile {
    CV50::str mFile;
    const char* mRoot = nullptr;
};

// A level as the game is about to play it: the elements and files it is built from.
struct sLevelToPlay {
    int mWorld = 0;
    int mMode = 0; // 0 the casual pack, else the expert pack
    int mLevelInWorld = 0;
    CV50::str mPackFault;                 // why the pack gives no "levels"; empty: it does
    const TiXmlElement* mLevel = nullptr; // the level's element of the pack; null: missing
    CV50::str mPathFault;                 // why the walk grid gives no "path"; empty: it does
    const TiXmlElement* mPath = nullptr;  // the world's walk grid ("path")
    // The files its builders read through the resource manager, judged as they will read them.
    std::vector<sSourceFile> mSources;
};

// The most guests (or cars) a line of a level brings: the queue reads no more.
inline constexpr int kGuestsPerLine = 100;

// The first fault as one "ERROR: <file>: level <n>: <element>: <problem>" line (the file is the
// pack, the walk grid, a source or the object file at fault; "file" the element when the file
// itself is missing or broken), or an empty text when the level can be played. The order codes
// are checked against known; without it the level is refused, as no order could be trusted.
CV50::str Problem(const sLevelToPlay& level, TOrderKnown known);
// The same for the level of the files themselves, read as the player data reads them (without
// sources). levelInWorld counts from 1; mode 0 is the casual pack.
CV50::str Problem(int world, int mode, int levelInWorld, TOrderKnown known);

// The level pack of the world and mode: the casual pack for mode 0, else the expert pack.
CV50::str PackFile(int world, int mode);
// The walk grid of the world.
CV50::str PathFile(int world);

// Why the source is not there for its reader, as the resource manager holds it (its fault,
// "has no <root>", or "has no curves" for a curve set without any; of an INI file, that it is
// missing or was refused, a folder or a FIFO in its place), quietly; empty when it is.
CV50::str SourceFault(const sSourceFile& source);

// Names each order code of the level's guests (order_1 to order_4) and cars (order_1 to order_5)
// that the world does not know, one "ERROR: " line each; the schedule readers call it, as the
// order tables live with the restaurants. Returns the number of such codes.
int ReportUnknownOrders(const TiXmlElement* level, int world, int mode, int levelInWorld, TOrderKnown known);

} // namespace levelFiles
