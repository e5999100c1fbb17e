// levelFiles: the level pack and walk grid read as the player data reads them, each rule giving
// the first fault it finds; nothing is kept (the player data loads the files when the level
// starts).
#include "framework/level_files.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "fs/file.h"
#include "fs/xml.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <tinyxml.h>
#include <utility>

namespace {

using CV50::str;

// An attribute as a whole number, or false when it is absent or not a number.
bool Whole(const TiXmlElement& element, const char* name, long& value)
{
    const char* text = element.Attribute(name);
    if (!text || !*text)
        return false;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *end == '\0';
}

long WholeOr0(const TiXmlElement& element, const char* name)
{
    long value = 0;
    return Whole(element, name, value) ? value : 0;
}

// The name of a numbered element ("line3", "customer12"): a pack has thousands, so they are
// made without the general formatter.
std::string Numbered(const char* stem, int number)
{
    return stem + std::to_string(number);
}

constexpr const char* kOrderAttributes[] = {"order_1", "order_2", "order_3", "order_4", "order_5"};

// Calls visit(line, i, guest) for the guests ("customer<i>") of lines 1 to 6 and the cars of line
// 7, as the queue reads them, until visit returns false.
template <class Visit>
void ForEachGuest(const TiXmlElement& level, Visit visit)
{
    for (int line = 1; line <= 7; ++line) {
        const TiXmlElement* guests = level.FirstChildElement(Numbered("line", line).c_str());
        for (int i = 1; guests && i <= 100; ++i) {
            const TiXmlElement* guest = guests->FirstChildElement(Numbered("customer", i).c_str());
            if (!guest)
                break;
            if (!visit(line, i, *guest))
                return;
        }
    }
}

// The first guest or car whose numbers the queue cannot use, or an empty text.
str GuestProblem(const TiXmlElement& level)
{
    str problem;
    ForEachGuest(level, [&](int line, int i, const TiXmlElement& guest) {
        const auto element = [&] { return str::getFormatted("line%d/customer%d", line, i); };
        if (line == 7) {
            int orders = 0;
            for (const char* order : kOrderAttributes)
                orders += WholeOr0(guest, order) != 0;
            if (orders < 1 || orders > 3)
                problem = element() + str::getFormatted(": %d orders, not 1 to 3", orders);
            return !problem.bytes();
        }
        const long colour = WholeOr0(guest, "color");
        const long count = WholeOr0(guest, "count");
        if (colour < 1 || colour > 5)
            problem = element() + str::getFormatted(": color %ld is not 1 to 5", colour);
        else if (count < 1 || count > 2)
            problem = element() + str::getFormatted(": count %ld is not 1 or 2", count);
        return !problem.bytes();
    });
    return problem;
}

// Nobody to serve or nowhere to seat them: the level could only end by its time.
str ShortageOf(const TiXmlElement& level)
{
    const TiXmlElement* places = level.FirstChildElement("places");
    if (!places || !places->FirstChildElement())
        return str("places: no seat");
    for (int line = 1; line <= 7; ++line) {
        const TiXmlElement* guests = level.FirstChildElement(Numbered("line", line).c_str());
        if (guests && guests->FirstChildElement("customer1"))
            return str();
    }
    return str("line1: no guest on lines 1 to 6 and no car on line 7");
}

// Calls report(element, code) for each order code of the level's guests (order_1 to order_4) and
// cars (order_1 to order_5) that the world does not know, "line<n>/customer<i>/order_<k>" the
// element, until report returns false.
template <class Report>
void ForEachUnknownOrder(const TiXmlElement& level, int world, levelFiles::TOrderKnown known, Report report)
{
    ForEachGuest(level, [&](int line, int i, const TiXmlElement& guest) {
        // A guest's order_5 is the wish for a dessert after the meal, no order code.
        for (int k = 1; k <= (line == 7 ? 5 : 4); ++k) {
            const long code = WholeOr0(guest, kOrderAttributes[k - 1]);
            if (code == 0 || (code > 0 && code <= INT_MAX && known(world, int(code))))
                continue;
            if (!report(str::getFormatted("line%d/customer%d/order_%d", line, i, k), code))
                return false;
        }
        return true;
    });
}

str NoOrder(long code, int world)
{
    return str::getFormatted(": order %ld is no order of world %d", code, world);
}

str LevelProblem(const TiXmlElement& level)
{
    // The clock and the goals as play holds them (a goal beyond the scores' range is played at
    // its end), read quietly: play names them.
    using namespace contentNumber;
    if (Float(&level, "level_time", kSeconds, 0.0f, eOutOfRange::kClamp, eNaming::kQuiet) <= 0)
        return str("level_time: no time above 0");
    const int goal = Int(&level, "goal", kPoints, 0, eOutOfRange::kClamp, eNaming::kQuiet);
    if (goal <= 0)
        return str("goal: no score above 0");
    if (Int(&level, "expert", kPoints, 0, eOutOfRange::kClamp, eNaming::kQuiet) <= goal)
        return str::getFormatted("expert: not above the goal %d", goal);
    long points = 0;
    if (!Whole(level, "apprentice_points", points))
        return str("apprentice_points: missing");
    return GuestProblem(level);
}

// Whether the heroine finds a route from her start to the cell, as she looks for one in play (a
// cell off the grid has none, and the search need not say so).
bool Reached(const TWalkGrid& grid, int world, const CV50::TPoint& cell)
{
    std::list<CV50::TVec2> route;
    return TWalkGrid::Contains(cell) && grid.CalcPath(TWalkGrid::HeroineStart(world), cell, route);
}

str NoRoute(int world, long x, long y, const str& path)
{
    const CV50::TPoint start = TWalkGrid::HeroineStart(world);
    return str::getFormatted(": cell %d %d has no route from the heroine's start %d %d in %s", int(x), int(y), start.x,
                             start.y, path);
}

// The first seat whose cell the heroine cannot stand on or finds no route to, or an empty text.
str SeatProblem(const TiXmlElement& level, const TWalkGrid& grid, int world, const str& path)
{
    const TiXmlElement* places = level.FirstChildElement("places");
    int number = 0;
    for (const TiXmlElement* seat = places ? places->FirstChildElement() : nullptr; seat;
         seat = seat->NextSiblingElement()) {
        ++number;
        const long x = WholeOr0(*seat, "x"), y = WholeOr0(*seat, "y");
        const CV50::TPoint cell{int(x), int(y)};
        const auto element = [&] { return str::getFormatted("places/%s[%d]", str(seat->Value()), number); };
        if (x != cell.x || y != cell.y || !grid.IsWalkable(cell))
            return element() + str::getFormatted(": cell %d %d is not walkable in %s", int(x), int(y), path);
        if (!Reached(grid, world, cell))
            return element() + NoRoute(world, x, y, path);
    }
    return str();
}

// The control point an object file's element gives, as the objects read it: "control_pnt_x" and
// "control_pnt_y" where written, else "control_pnt" ("x, y"); false when it gives none. Read
// quietly: the object names a number out of its range when it reads it.
bool ControlPoint(const TiXmlElement& element, CV50::TPoint& cell)
{
    using namespace contentNumber;
    if (element.Attribute("control_pnt_x")) {
        cell = CV50::TPoint(Int(&element, "control_pnt_x", kCoordinate, 0, eOutOfRange::kClamp, eNaming::kQuiet),
                            Int(&element, "control_pnt_y", kCoordinate, 0, eOutOfRange::kClamp, eNaming::kQuiet));
        return true;
    }
    if (!element.Attribute("control_pnt"))
        return false;
    cell = Point(&element, "control_pnt", kCoordinate, eOutOfRange::kClamp, eNaming::kQuiet);
    return true;
}

// The first element under the element (itself included) whose control point the heroine finds
// no route to, named by its path of tags, or an empty text.
str ObjectRouteProblem(const TiXmlElement& element, const str& name, const TWalkGrid& grid, int world,
                       const str& path)
{
    CV50::TPoint cell;
    if (ControlPoint(element, cell) && !Reached(grid, world, cell))
        return name + NoRoute(world, cell.x, cell.y, path);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const str problem = ObjectRouteProblem(*child, name + "/" + str(child->Value()), grid, world, path);
        if (problem.bytes())
            return problem;
    }
    return str();
}

// The first control point of the world's kitchen objects ("o_*.xml") and drive-through window
// ("c_car_window.xml") that the heroine finds no route to, as "<file>: level <n>: <element>: ..."
// or an empty text. A file that does not parse is its reader's to report.
str ObjectFilesRouteProblem(int world, int levelInWorld, const TWalkGrid& grid, const str& path)
{
    const str folder = str("config/") + WorldFolderName(world) + "/";
    str file;
    while (CV50::TFile::GetNextFile(folder, &file, false)) {
        const std::string_view name = file.view().substr(folder.view().size());
        if (name.rfind("o_", 0) != 0 && name != "c_car_window.xml")
            continue;
        CV50::TXmlDocument document;
        const TiXmlElement* root = document.LoadFile(file) ? document.RootElement() : nullptr;
        const str problem = root ? ObjectRouteProblem(*root, str(root->Value()), grid, world, path) : str();
        if (problem.bytes())
            return str::getFormatted("%s: level %d: ", file, levelInWorld) + problem;
    }
    return str();
}

} // namespace

namespace levelFiles {

str PackFile(int world, int mode)
{
    // As the player data reads them: every mode but the casual story plays the expert pack.
    return str::getFormatted(mode != 0 ? "config/levels/pack_expert%d.xml" : "config/levels/pack%d.xml", world);
}

int ReportUnknownOrders(const TiXmlElement* level, int world, int mode, int levelInWorld, TOrderKnown known)
{
    int unknown = 0;
    if (level)
        ForEachUnknownOrder(*level, world, known, [&](const str& element, long code) {
            ++unknown;
            CV50::qnWriteDbg(str::getFormatted("ERROR: %s: level %d: ", PackFile(world, mode), levelInWorld) + element +
                             NoOrder(code, world));
            return true;
        });
    return unknown;
}

str Problem(int world, int mode, int levelInWorld, TOrderKnown known)
{
    const str pack = PackFile(world, mode);
    const str where = str::getFormatted("ERROR: %s: level %d: ", pack, levelInWorld);
    CV50::TXmlDocument packDocument;
    const TiXmlElement* levels = packDocument.LoadFile(pack) ? packDocument.RootElement() : nullptr;
    if (!levels || std::strcmp(levels->Value(), "levels") != 0)
        return where + "levels: the pack is missing, does not parse or has no <levels>";
    const str name = str::getFormatted("level%d", levelInWorld);
    const TiXmlElement* level = levels->FirstChildElement(name.get_utf8());
    if (!level)
        return where + name + ": missing";
    str problem = LevelProblem(*level);
    if (!problem.bytes())
        problem = ShortageOf(*level);
    if (!problem.bytes())
        ForEachUnknownOrder(*level, world, known, [&](const str& element, long code) {
            problem = element + NoOrder(code, world);
            return false; // the first is enough
        });
    if (problem.bytes())
        return where + name + "/" + problem;

    const str path = str::getFormatted("config/levels/path%d.xml", world);
    CV50::TXmlDocument pathDocument;
    const TiXmlElement* cells = pathDocument.LoadFile(path) ? pathDocument.RootElement() : nullptr;
    if (!cells || std::strcmp(cells->Value(), "path") != 0 || !cells->FirstChildElement())
        return str::getFormatted("ERROR: %s: level %d: path: the walk grid is missing, does not parse or has no cell",
                                 path, levelInWorld);
    TWalkGrid grid;
    grid.Load(cells);
    const str seat = SeatProblem(*level, grid, world, path);
    if (seat.bytes())
        return where + name + "/" + seat;
    const str object = ObjectFilesRouteProblem(world, levelInWorld, grid, path);
    return object.bytes() ? str("ERROR: ") + object : str();
}

} // namespace levelFiles
