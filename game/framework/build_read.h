// buildRead: the one reader of what a level's builders take from their content files. Each read
// says whether the builder can do without the value (an Or with the default it then uses) or not,
// and what the value means (a position on the board, a click area of positive size, a speed,
// time, count or price above 0 ...). A value the builder cannot do without that is missing, or
// out of the range of its meaning, is a fault of the build (Fault): while a level is built the
// level start keeps its first one and refuses the level before its first frame in one line
// naming the file, the element and the attribute; outside a build the fault is one "ERROR: "
// line, once a run. A value with a default that is present but wrong is named as the content
// numbers name it (one line, the nearer end of its range or the default).
// The reads are the level's check: there is no list of needs beside them, and the builders
// (game/restaurant, game/pirate) read no XML but through here.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/content_number.h"
#include "framework/singleton.h"

#include <utility>
#include <vector>

class TiXmlElement;
class TIni;

namespace buildRead {

// What a value means: its range, and whether its least value is itself refused ("above 0").
struct sMeaning {
    contentNumber::sRange mRange;
    bool mAboveMin = false;
};

// The board is the 1024 by 768 pixels of the game's screen.
inline constexpr float kBoardWidth = 1024.0f;
inline constexpr float kBoardHeight = 768.0f;

inline constexpr sMeaning kBoardX{{0, kBoardWidth}};            // a place on the board, across
inline constexpr sMeaning kBoardY{{0, kBoardHeight}};           // a place on the board, down
inline constexpr sMeaning kOffset{contentNumber::kCoordinate}; // an offset from a place, or a place off the board
inline constexpr sMeaning kGridColumn{{0, 69}};                 // a cell of the 70 by 48 walk grid, across
inline constexpr sMeaning kGridRow{{0, 47}};                    // a cell of the walk grid, down
inline constexpr sMeaning kSpeed{contentNumber::kSpeed, true}; // pixels (or steps) a second, above 0
inline constexpr sMeaning kDuration{contentNumber::kSeconds, true}; // a time that must pass, above 0
inline constexpr sMeaning kSeconds{contentNumber::kSeconds};   // a time that may be 0 (a delay, a pause)
inline constexpr sMeaning kCount{{1, 100}};                    // how many of a thing, at least one
inline constexpr sMeaning kSmallCount{contentNumber::kSmallCount}; // how many, 0 allowed
inline constexpr sMeaning kPrice{{0, contentNumber::kPoints.mMax}, true}; // what a guest pays, above 0
inline constexpr sMeaning kPoints{contentNumber::kPoints};     // points given or taken
inline constexpr sMeaning kLayer{contentNumber::kLayer};       // a draw layer or layer offset
inline constexpr sMeaning kFlag{contentNumber::kFlag};         // a switch, 0 or 1
inline constexpr sMeaning kRatio{contentNumber::kRatio};       // a share or a chance, 0 to 1
inline constexpr sMeaning kFactor{contentNumber::kFactor};     // a multiplier of a time, speed or bonus
inline constexpr sMeaning kPace{contentNumber::kFactor, true}; // a multiplier that keeps what it scales going, above 0
inline constexpr sMeaning kScale{contentNumber::kScale, true}; // a picture's scale (negative mirrors it), above its least
inline constexpr sMeaning kMood{contentNumber::kMood};         // hearts
inline constexpr sMeaning kAngle{contentNumber::kAngle};       // an angle
inline constexpr sMeaning kFrame{contentNumber::kFrame};       // a frame of a picture's animation
inline constexpr sMeaning kItemCode{contentNumber::kItemCode, true}; // a ship item's code, above 0
inline constexpr sMeaning kAmount{contentNumber::kAmount};     // any other number

// The default a builder uses for a value it can do without: Or{0.5f}, Or{1}, Or{"idle"}.
template <class T>
struct Or {
    T mValue;
};
// Deduced from the value (a string literal as const char*): GCC 12 does not find the aggregate's
// own deduction beside a guide.
template <class T>
Or(T) -> Or<T>;

// ---- elements ----
// The first element of that tag at the top of a loaded configuration file (the resource
// manager's document), or null: the file, or its root, missing is a fault.
const TiXmlElement* Root(const CV50::str& file, const char* rootTag);
// Any root element of the file, whatever its name, or null (a fault when there is none).
const TiXmlElement* AnyRoot(const CV50::str& file);
// The root when the file is there with it, or null quietly: a file some levels have.
const TiXmlElement* OptionalRoot(const CV50::str& file, const char* rootTag);
// The parent's first child element of that name: missing, a fault (null parent: null, quietly,
// its own fault named already).
const TiXmlElement* Child(const TiXmlElement* parent, const CV50::str& name);
// The same, null quietly when missing: an element the builder can do without.
const TiXmlElement* OptionalChild(const TiXmlElement* parent, const CV50::str& name);
// The next sibling of that name (empty name: any), or null; the first of a parent's children
// is OptionalChild's, or FirstChild's for any name.
const TiXmlElement* Next(const TiXmlElement* element, const char* name = nullptr);
const TiXmlElement* FirstChild(const TiXmlElement* parent);
// The element's very next sibling when it is an element of that name, or null: for a list that
// ends at the first node after it that is no entry of it (another element, a comment, text).
const TiXmlElement* NextInRun(const TiXmlElement* element, const char* name);
// The element's tag ("level3", "customer01").
CV50::str Tag(const TiXmlElement* element);
// Whether the element writes the attribute (a choice between two forms of one value).
bool Has(const TiXmlElement* element, const char* name);
// The element's attributes in the order written, each its name and value: for an element whose
// attributes' names are its entries ("product", "product2" ...).
std::vector<std::pair<CV50::str, CV50::str>> Attributes(const TiXmlElement* element);

// ---- values of an element ----
// A number within its meaning: required, or the default when absent.
float Float(const TiXmlElement* element, const char* name, const sMeaning& meaning);
float Float(const TiXmlElement* element, const char* name, const sMeaning& meaning, Or<float> fallback);
int Int(const TiXmlElement* element, const char* name, const sMeaning& meaning);
int Int(const TiXmlElement* element, const char* name, const sMeaning& meaning, Or<int> fallback);
// A switch, 1 on and 0 off.
bool Flag(const TiXmlElement* element, const char* name);
bool Flag(const TiXmlElement* element, const char* name, Or<bool> fallback);
// A pair of numbers ("12 -4", "12, -4"), each within its meaning.
CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const sMeaning& x, const sMeaning& y);
CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const sMeaning& x, const sMeaning& y,
                 Or<CV50::TVec2> fallback);
// A place on the board, two attributes ("pos_x", "pos_y") or one pair.
CV50::TVec2 BoardPlace(const TiXmlElement* element, const char* nameX, const char* nameY);
CV50::TVec2 BoardPlace(const TiXmlElement* element, const char* pairName);
// An offset from a place in two attributes ("off_x", "off_y"), each 0 when absent.
CV50::TVec2 Offset(const TiXmlElement* element, const char* nameX, const char* nameY);
// A cell of the walk grid in two attributes ("control_pnt_x", "control_pnt_y"): required.
CV50::TPoint Cell(const TiXmlElement* element, const char* nameX, const char* nameY);
// A colour "red green blue [alpha]" (0 to 255 each, alpha 255 when left out); the default when
// absent or fewer than three numbers.
CV50::TColor Color(const TiXmlElement* element, const char* name, Or<CV50::TColor> fallback);
// A text that is not empty (a file, a picture, a product's name): required, or the default when
// absent or empty.
CV50::str Text(const TiXmlElement* element, const char* name);
CV50::str Text(const TiXmlElement* element, const char* name, Or<const char*> fallback);
// A click area: the element's points (contentNumber::Points: "x1", "y1", "x2", "y2" ...), at least
// three, on the board, enclosing a positive area. Empty (and a fault) otherwise.
std::vector<CV50::TVec2> ClickArea(const TiXmlElement* element);
// The same for a child element of that name.
std::vector<CV50::TVec2> ClickArea(const TiXmlElement* parent, const char* childName);
// A click area written in places on the board rather than relative to an object: a ClickArea
// that also reaches onto the board (an edge may stand off it). Empty (and a fault) otherwise.
std::vector<CV50::TVec2> BoardClickArea(const TiXmlElement* parent, const char* childName);

// ---- values of an INI file (the decorations' scenes) ----
// Whether the file has the section; the file's name, as its faults name it.
bool Has(const TIni& ini, const char* section);
CV50::str File(const TIni& ini);
int Int(const TIni& ini, const char* section, const char* key, const sMeaning& meaning);
int Int(const TIni& ini, const char* section, const char* key, const sMeaning& meaning, Or<int> fallback);
float Float(const TIni& ini, const char* section, const char* key, const sMeaning& meaning);
float Float(const TIni& ini, const char* section, const char* key, const sMeaning& meaning, Or<float> fallback);
CV50::TVec2 Pair(const TIni& ini, const char* section, const char* key, const sMeaning& meaning);
CV50::TVec2 Pair(const TIni& ini, const char* section, const char* key, const sMeaning& meaning,
                 Or<CV50::TVec2> fallback);
CV50::str Text(const TIni& ini, const char* section, const char* key);
CV50::str Text(const TIni& ini, const char* section, const char* key, Or<const char*> fallback);

// ---- faults ----
// Where an element stands in its file: its path from below the root ("center/level1"), the
// root's tag for the root itself.
CV50::str Path(const TiXmlElement* element);
// The same from the root, the root named too and each step below it with its place among its
// namesakes ("recipes/recipe[3]/stage[2]"): an element of a list, told apart from its neighbours.
CV50::str NumberedPath(const TiXmlElement* element);
// The element's file, as the resource manager names it (its document's name).
CV50::str File(const TiXmlElement* element);

// A fault of the build: kept by the level start's record while one stands (the first only), else
// named in an "ERROR: <file>: <element>: <problem>" line, once a run ("{world}" in the file is the
// world's folder).
void Fault(const CV50::str& file, const CV50::str& element, const CV50::str& problem);

// The level start's record while the level is built: the builders' faults are kept here, not
// written, so a level is refused in one line however many seats or guests meet one fault.
class TBuild : public Singleton<TBuild> {
public:
    explicit TBuild(int levelInWorld) : mLevelInWorld(levelInWorld) {}
    // The refusal: "ERROR: <file>: level <n>: <element>: <problem>" of the first fault; empty when
    // the builders missed nothing.
    CV50::str Problem() const;
    // Keeps the fault unless one is kept already (Fault calls it).
    void Keep(const CV50::str& file, const CV50::str& element, const CV50::str& problem);

private:
    int mLevelInWorld;
    CV50::str mFile;
    CV50::str mElement;
    CV50::str mProblem;
};

// Every level start's judgement: the level made by make (into level) while a TBuild keeps what
// its builders miss, then its first order that its guests may place and its kitchen cannot make
// (the level's CheckOrders); the refusal of the built level, or an empty text.
template <class TLevelPtr, class TMake>
CV50::str BuildJudged(TLevelPtr& level, int levelInWorld, TMake make)
{
    TBuild build(levelInWorld);
    level = make();
    if (level)
        level->CheckOrders();
    return build.Problem();
}

} // namespace buildRead
