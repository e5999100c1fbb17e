// levelFiles: the level as it will be played, each rule giving the first fault it finds; nothing
// is kept. Every number of the level goes through contentNumber with the range of the table play
// reads it with (framework/level_numbers.h), silently: play names a number out of its range when
// it reads it, and the check's own line names what keeps the level from being played.
#include "framework/level_files.h"

#include "core/debug.h"
#include "framework/bezier_function_set.h"
#include "framework/content_number.h"
#include "framework/ini.h"
#include "framework/level_numbers.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "fs/file.h"
#include "fs/xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace {

using CV50::str;
using contentNumber::eOutOfRange;
using contentNumber::eNaming;

// A number of the level's guests, cars and seats as the level and its queue read it: held to the
// table's range, clamped; absent or no number is 0.
int Read(const TiXmlElement& element, const levelNumbers::sNumber& number, const char* name = nullptr)
{
    return contentNumber::Int(&element, name ? name : number.mName, number.mRange, 0, eOutOfRange::kClamp,
                              eNaming::kQuiet);
}

float ReadSeconds(const TiXmlElement& element, const levelNumbers::sNumber& number)
{
    return contentNumber::Float(&element, number.mName, number.mRange, 0.0f, eOutOfRange::kClamp, eNaming::kQuiet);
}

// The number as the file writes it, for the lines; the value read when the attribute is absent.
str Written(const TiXmlElement& element, const char* name, int value)
{
    const char* text = element.Attribute(name);
    return text ? str(text) : str::getFormatted("%d", value);
}

// The value play holds, and the text written when it reads otherwise ("1000000 (written 3000000)").
str Played(const TiXmlElement& element, const char* name, const str& held)
{
    const char* text = element.Attribute(name);
    return text && held.view() != text ? held + " (written " + str(text) + ")" : held;
}

str Played(const TiXmlElement& element, const char* name, int value)
{
    return Played(element, name, str::getFormatted("%d", value));
}

// The name of a numbered element ("line3", "customer12"): a pack has thousands, so they are
// made without the general formatter.
std::string Numbered(const char* stem, int number)
{
    return stem + std::to_string(number);
}

str GuestName(int line, int i)
{
    return str::getFormatted("line%d/customer%d", line, i);
}

constexpr const char* kOrderAttributes[] = {"order_1", "order_2", "order_3", "order_4", "order_5"};
constexpr int kCarLine = 7;

// Calls visit(line, i, guest) for the guests ("customer<i>") of lines 1 to 6 and the cars of line
// 7, as the queue reads them, until visit returns false.
template <class Visit>
void ForEachGuest(const TiXmlElement& level, Visit visit)
{
    for (int line = 1; line <= kCarLine; ++line) {
        const TiXmlElement* guests = level.FirstChildElement(Numbered("line", line).c_str());
        for (int i = 1; guests && i <= levelFiles::kGuestsPerLine; ++i) {
            const TiXmlElement* guest = guests->FirstChildElement(Numbered("customer", i).c_str());
            if (!guest)
                break;
            if (!visit(line, i, *guest))
                return;
        }
    }
}

// The first line that holds guests the queue never reads, or an empty text: it reads a line's
// guests from "customer1" on, up to the first one missing and at most the number a line brings.
str LineLengthProblem(const TiXmlElement& level)
{
    for (int line = 1; line <= kCarLine; ++line) {
        const TiXmlElement* guests = level.FirstChildElement(Numbered("line", line).c_str());
        int count = 0;
        for (const TiXmlElement* guest = guests ? guests->FirstChildElement() : nullptr; guest;
             guest = guest->NextSiblingElement())
            ++count;
        int read = 0;
        while (read < count && read < levelFiles::kGuestsPerLine &&
               guests->FirstChildElement(Numbered("customer", read + 1).c_str()))
            ++read;
        if (read < count && read < levelFiles::kGuestsPerLine)
            return GuestName(line, read + 1) + str::getFormatted(": missing, and the %d written after it would "
                                                                 "never come",
                                                                 count - read);
        if (count > levelFiles::kGuestsPerLine)
            return str::getFormatted("line%d: %d guests, more than the %d a line brings", line, count,
                                     levelFiles::kGuestsPerLine);
    }
    return str();
}

// The number as written when it lies beyond the values its reader knows, "<name> <written> is not
// <min> to <max>", or an empty text: play would bring a guest of another kind, or a seat without
// colour, than written.
str Unknown(const TiXmlElement& element, const levelNumbers::sNumber& number, const contentNumber::sRange& known)
{
    const int value = contentNumber::Int(&element, number.mName, contentNumber::kAmount, 0, eOutOfRange::kClamp,
                                         eNaming::kQuiet);
    if (value >= known.mMin && value <= known.mMax)
        return str();
    return str(number.mName) + " " + Written(element, number.mName, value) +
           str::getFormatted(" is not %g to %g", known.mMin, known.mMax);
}

// The first guest or car whose numbers the queue cannot use, or an empty text.
str GuestProblem(const TiXmlElement& level)
{
    str problem;
    ForEachGuest(level, [&](int line, int i, const TiXmlElement& guest) {
        if (line == kCarLine) {
            if (const str type = Unknown(guest, levelNumbers::kGuestType, levelNumbers::kGuestTypes); type.bytes()) {
                problem = GuestName(line, i) + ": " + type;
                return false;
            }
            int orders = 0;
            for (const char* order : kOrderAttributes)
                orders += Read(guest, levelNumbers::kGuestOrder, order) != 0;
            if (orders < 1 || orders > 3)
                problem = GuestName(line, i) + str::getFormatted(": %d orders, not 1 to 3", orders);
            return !problem.bytes();
        }
        const int colour = Read(guest, levelNumbers::kGuestColour);
        const int count = Read(guest, levelNumbers::kGuestCount);
        if (const str type = Unknown(guest, levelNumbers::kGuestType, levelNumbers::kGuestTypes); type.bytes())
            problem = GuestName(line, i) + ": " + type;
        else if (colour < 1 || colour > 5)
            problem = GuestName(line, i) + ": color " + Played(guest, "color", colour) + " is not 1 to 5";
        else if (count < 1 || count > 2)
            problem = GuestName(line, i) + ": count " + Played(guest, "count", count) + " is not 1 or 2";
        return !problem.bytes();
    });
    return problem;
}

// One entry of an arrival schedule: the wait before it once it is the next, and how many entries
// its group takes.
struct sArrival {
    float mAbsTime;
    float mWait;
    int mCount;
    str mName;
};

// The entries of the lines in the order the queue takes them: by "abs_time", equal keys in file
// order.
std::vector<sArrival> Schedule(const TiXmlElement& level, bool cars)
{
    std::vector<sArrival> entries;
    ForEachGuest(level, [&](int line, int i, const TiXmlElement& guest) {
        if ((line == kCarLine) == cars)
            entries.push_back({ReadSeconds(guest, levelNumbers::kGuestAbsTime), ReadSeconds(guest, levelNumbers::kGuestTime),
                               cars ? 1 : Read(guest, levelNumbers::kGuestCount), GuestName(line, i)});
        return true;
    });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const sArrival& a, const sArrival& b) { return a.mAbsTime < b.mAbsTime; });
    return entries;
}

// The first group or car that cannot come before the level's time is up, or an empty text. Each
// waits its own time from the moment the one before it came (a full line or a car at the window
// only make it later); in worlds 2 to 6 the first group comes a second after the start, whatever
// its time, and on the pirate ship after its own. A group takes its members' entries with it.
str ArrivalProblem(const TiXmlElement& level, int world, float levelTime)
{
    for (const bool cars : {false, true}) {
        const std::vector<sArrival> entries = Schedule(level, cars);
        double clock = 0.0;
        for (size_t i = 0; i < entries.size(); i += size_t(std::max(entries[i].mCount, 1))) {
            const bool firstGroup = i == 0 && !cars && world != 1;
            clock = firstGroup ? 1.0 : clock + std::max(double(entries[i].mWait), 0.0);
            if (clock >= double(levelTime))
                return entries[i].mName + str::getFormatted(": arrives at %g s%s, not before the level's %g s are up",
                                                            clock, str(cars ? " at the earliest" : ""),
                                                            double(levelTime));
        }
    }
    return str();
}

// Nobody to serve or nowhere to seat them: the level could only end by its time. A seat of a type
// the seats do not know would be read as one without colour.
str ShortageOf(const TiXmlElement& level)
{
    const TiXmlElement* places = level.FirstChildElement("places");
    if (!places || !places->FirstChildElement())
        return str("places: no seat");
    int number = 0;
    for (const TiXmlElement* seat = places->FirstChildElement(); seat; seat = seat->NextSiblingElement()) {
        ++number;
        if (const str type = Unknown(*seat, levelNumbers::kSeatType, levelNumbers::kSeatTypes); type.bytes())
            return str::getFormatted("places/%s[%d]: ", str(seat->Value()), number) + type;
    }
    // The seats are the walking guests': cars alone would leave them empty all day.
    for (int line = 1; line < kCarLine; ++line) {
        const TiXmlElement* guests = level.FirstChildElement(Numbered("line", line).c_str());
        if (guests && guests->FirstChildElement("customer1"))
            return str();
    }
    return str("line1: no guest on lines 1 to 6 to take the seats");
}

// Calls report(element, code) for each order code of the level's guests (order_1 to order_4) and
// cars (order_1 to order_5) that the world does not know, "line<n>/customer<i>/order_<k>" the
// element and code the text as written, until report returns false.
template <class Report>
void ForEachUnknownOrder(const TiXmlElement& level, int world, levelFiles::TOrderKnown known, Report report)
{
    ForEachGuest(level, [&](int line, int i, const TiXmlElement& guest) {
        // A guest's order_5 is the wish for a dessert after the meal, no order code.
        for (int k = 1; k <= (line == kCarLine ? 5 : 4); ++k) {
            const char* attribute = kOrderAttributes[k - 1];
            // Read wide: a code beyond the orders' range (which play holds as none) is no order.
            const int code = contentNumber::Int(&guest, attribute, contentNumber::kAmount, 0, eOutOfRange::kClamp,
                                                eNaming::kQuiet);
            const contentNumber::sRange& codes = levelNumbers::kGuestOrder.mRange;
            if (code == 0 || (code >= codes.mMin && code <= codes.mMax && known(world, code)))
                continue;
            if (!report(GuestName(line, i) + str::getFormatted("/order_%d", k), Written(guest, attribute, code)))
                return false;
        }
        return true;
    });
}

str NoOrder(const str& code, int world)
{
    return ": order " + code + str::getFormatted(" is no order of world %d", world);
}

// The first rule the level's clock and goals break, as the level check names it, and the numbers
// its line shows as written; no problem when they keep them all.
struct sClockProblem {
    str mProblem;
    std::vector<const levelNumbers::sNumber*> mShown;
};

// "<attribute>: <held> (written <text>) is <rule>", or "<attribute>: <rule>" when not written.
str Breaks(const TiXmlElement& level, const levelNumbers::sNumber& number, const str& held, const char* rule)
{
    const str shown = level.Attribute(number.mName) ? Played(level, number.mName, held) + " is " : str();
    return str(number.mName) + ": " + shown + rule;
}

sClockProblem ClockProblem(const TiXmlElement& level, const levelFiles::sClockAndGoals& numbers)
{
    using namespace levelNumbers;
    if (numbers.mTime <= 0.0f)
        return {Breaks(level, kLevelTime, str::getFormatted("%g", double(numbers.mTime)), "no time above 0"),
                {&kLevelTime}};
    if (numbers.mGoal <= 0)
        return {Breaks(level, kGoal, str::getFormatted("%d", numbers.mGoal), "no score above 0"), {&kGoal}};
    if (numbers.mExpert <= numbers.mGoal)
        return {"expert: " + Played(level, kExpert.mName, numbers.mExpert) + " is not above the goal " +
                    Played(level, kGoal.mName, numbers.mGoal),
                {&kExpert, &kGoal}};
    return {};
}

str LevelProblem(const TiXmlElement& level, int world)
{
    const levelFiles::sClockAndGoals numbers = levelFiles::ReadClockAndGoals(&level, false);
    if (const sClockProblem clock = ClockProblem(level, numbers); clock.mProblem.bytes())
        return clock.mProblem;
    // Only an absent or unreadable number falls back to the NaN asked for.
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    if (std::isnan(contentNumber::Float(&level, levelNumbers::kApprenticePoints.mName,
                                        levelNumbers::kApprenticePoints.mRange, kNone, eOutOfRange::kClamp,
                                        eNaming::kQuiet)))
        return str("apprentice_points: missing or no number");
    str problem = LineLengthProblem(level);
    if (!problem.bytes())
        problem = GuestProblem(level);
    if (!problem.bytes())
        problem = ShortageOf(level);
    if (!problem.bytes())
        problem = ArrivalProblem(level, world, numbers.mTime);
    return problem;
}

// Whether the heroine finds a route from her start to the cell, as she looks for one in play (a
// cell off the grid has none, and the search need not say so).
bool Reached(const TWalkGrid& grid, int world, const CV50::TPoint& cell)
{
    std::list<CV50::TVec2> route;
    return TWalkGrid::Contains(cell) && grid.CalcPath(TWalkGrid::HeroineStart(world), cell, route);
}

str NoRoute(int world, const CV50::TPoint& cell, const str& path)
{
    const CV50::TPoint start = TWalkGrid::HeroineStart(world);
    return str::getFormatted(": cell %d %d has no route from the heroine's start %d %d in %s", cell.x, cell.y, start.x,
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
        const CV50::TPoint cell(Read(*seat, levelNumbers::kSeatX), Read(*seat, levelNumbers::kSeatY));
        const str element = str::getFormatted("places/%s[%d]", str(seat->Value()), number);
        if (!grid.IsWalkable(cell))
            return element + str::getFormatted(": cell %d %d is not walkable in %s", cell.x, cell.y, path);
        if (!Reached(grid, world, cell))
            return element + NoRoute(world, cell, path);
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
        return name + NoRoute(world, cell, path);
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

// The root itself when it has the name, else its first child of that name; null without.
const TiXmlElement* Named(const CV50::TXmlDocument& document, const char* name)
{
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), name) == 0)
        return root;
    return root->FirstChildElement(name);
}

// The document of a level file read as the player data reads it: within the content's size,
// quietly; the named element, or null with why not in fault.
const TiXmlElement* ReadLevelFile(CV50::TXmlDocument& document, const str& file, const char* element, str& fault)
{
    document.SetMaxBytes(contentNumber::kFileMaxBytes);
    document.SetQuiet(true);
    if (!document.LoadFile(file)) {
        fault = str(document.GetFault().c_str());
        return nullptr;
    }
    const TiXmlElement* named = Named(document, element);
    if (!named)
        fault = str::getFormatted("has no <%s>", str(element));
    return named;
}

} // namespace

namespace levelFiles {

sClockAndGoals ReadClockAndGoals(const TiXmlElement* level, bool report)
{
    // The clock and the goals are shown and compared with sums of points: held to their ranges.
    using namespace contentNumber;
    sClockAndGoals numbers;
    using namespace levelNumbers;
    const auto read = [&](const sNumber& number) {
        return Int(level, number.mName, number.mRange, 0, eOutOfRange::kClamp, eNaming::kQuiet);
    };
    numbers.mTime = Float(level, kLevelTime.mName, kLevelTime.mRange, 0.0f, eOutOfRange::kClamp, eNaming::kQuiet);
    numbers.mGoal = read(kGoal);
    numbers.mMinGoal = read(kMinGoal);
    numbers.mExpert = read(kExpert);
    if (!report || !level)
        return numbers;
    // A number that keeps the level from being played is named by the check's refusal, as written.
    const std::vector<const sNumber*> shown = ClockProblem(*level, numbers).mShown;
    for (const sNumber* number : {&kLevelTime, &kGoal, &kMinGoal, &kExpert})
        if (std::find(shown.begin(), shown.end(), number) == shown.end())
            Number(level->Attribute(number->mName), TPlace(level, number->mName), number->mRange, eOutOfRange::kClamp);
    return numbers;
}

str PackFile(int world, int mode)
{
    // As the player data reads them: every mode but the casual story plays the expert pack.
    return str::getFormatted(mode != 0 ? "config/levels/pack_expert%d.xml" : "config/levels/pack%d.xml", world);
}

str PathFile(int world)
{
    return str::getFormatted("config/levels/path%d.xml", world);
}

int ReportUnknownOrders(const TiXmlElement* level, int world, int mode, int levelInWorld, TOrderKnown known)
{
    int unknown = 0;
    if (level)
        ForEachUnknownOrder(*level, world, known, [&](const str& element, const str& code) {
            ++unknown;
            CV50::qnWriteDbg(str::getFormatted("ERROR: %s: level %d: ", PackFile(world, mode), levelInWorld) + element +
                             NoOrder(code, world));
            return true;
        });
    return unknown;
}

str SourceFault(const sSourceFile& source)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return str("no resource manager holds it");
    if (source.mFile.view().ends_with(".ini"))
        return resources->IniFault(source.mFile);
    str fault;
    const TiXmlElement* root = resources->XmlRoot(source.mFile, fault);
    if (!root)
        return fault;
    if (source.mRoot && std::strcmp(root->Value(), source.mRoot) != 0)
        return str::getFormatted("has no <%s>", str(source.mRoot));
    // A curve set's readers play its curves: one without any would play nothing.
    const TBezierFunctionSet* curves = resources->GetBSet(source.mFile);
    return curves && curves->Empty() ? str("has no curves") : str();
}

str Problem(const sLevelToPlay& play, TOrderKnown known)
{
    const str where = str::getFormatted("ERROR: %s: level %d: ", PackFile(play.mWorld, play.mMode), play.mLevelInWorld);
    if (!known)
        return where + "orders: no order table is installed to check them against";
    if (play.mPackFault.bytes())
        return where + "levels: " + play.mPackFault;
    const str name = str::getFormatted("level%d", play.mLevelInWorld);
    if (!play.mLevel)
        return where + name + ": missing";
    str problem = LevelProblem(*play.mLevel, play.mWorld);
    if (!problem.bytes())
        ForEachUnknownOrder(*play.mLevel, play.mWorld, known, [&](const str& element, const str& code) {
            problem = element + NoOrder(code, play.mWorld);
            return false; // the first is enough
        });
    if (problem.bytes())
        return where + name + "/" + problem;

    const str path = PathFile(play.mWorld);
    const str pathFault = play.mPathFault.bytes()                                 ? play.mPathFault
                          : !play.mPath || !play.mPath->FirstChildElement() ? str("has no cell")
                                                                            : str();
    if (pathFault.bytes())
        return str::getFormatted("ERROR: %s: level %d: path: ", path, play.mLevelInWorld) + pathFault;
    for (const sSourceFile& source : play.mSources)
        if (const str fault = SourceFault(source); fault.bytes()) {
            str file(source.mFile);
            TResourceManager::ReplaceWorldName(file);
            return str::getFormatted("ERROR: %s: level %d: file: ", file, play.mLevelInWorld) + fault;
        }
    TWalkGrid grid;
    grid.Load(play.mPath);
    const str seat = SeatProblem(*play.mLevel, grid, play.mWorld, path);
    if (seat.bytes())
        return where + name + "/" + seat;
    const str object = ObjectFilesRouteProblem(play.mWorld, play.mLevelInWorld, grid, path);
    return object.bytes() ? str("ERROR: ") + object : str();
}

str Problem(int world, int mode, int levelInWorld, TOrderKnown known)
{
    CV50::TXmlDocument pack, path;
    sLevelToPlay play;
    play.mWorld = world;
    play.mMode = mode;
    play.mLevelInWorld = levelInWorld;
    const TiXmlElement* levels = ReadLevelFile(pack, PackFile(world, mode), "levels", play.mPackFault);
    play.mLevel = levels ? levels->FirstChildElement(Numbered("level", levelInWorld).c_str()) : nullptr;
    play.mPath = ReadLevelFile(path, PathFile(world), "path", play.mPathFault);
    return Problem(play, known);
}

} // namespace levelFiles
