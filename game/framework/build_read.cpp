// buildRead: every read is the content numbers' reading (one line for a value present but wrong),
// with the builder's need on top: a value it cannot do without, missing or out of its meaning's
// range, is a fault of the build.
#include "framework/build_read.h"

#include "assets/asset_faults.h"
#include "fs/xml.h"
#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "framework/walk_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tinyxml.h>

namespace buildRead {

// The meanings' ranges include their maximum, so the last valid index is the count less one.
// Changing the grid's size without these ranges stops the compilation here.
static_assert(kGridColumn.mRange.mMax == TWalkGrid::kColumns - 1 && kGridRow.mRange.mMax == TWalkGrid::kRows - 1);

namespace {

using CV50::str;
using contentNumber::eNaming;
using contentNumber::eOutOfRange;

str Written(double value)
{
    return str::getFormatted("%g", value);
}

// "0 to 1024", "above 0", "above 0 to 100000": the meaning's range as a line says it.
str RangeText(const sMeaning& meaning)
{
    if (meaning.mAboveMin)
        return "above " + Written(meaning.mRange.mMin) + " and at most " + Written(meaning.mRange.mMax);
    return Written(meaning.mRange.mMin) + " to " + Written(meaning.mRange.mMax);
}

bool Within(double value, const sMeaning& meaning)
{
    // The maximum belongs to the range in both cases, the minimum only without mAboveMin: for 0 to
    // 10 with the flag set, 0 fails and 10 passes. NaN and infinity fail under every meaning.
    return std::isfinite(value) && value <= meaning.mRange.mMax &&
           (meaning.mAboveMin ? value > meaning.mRange.mMin : value >= meaning.mRange.mMin);
}

// The value of a required attribute held to its meaning: the reading's value (clamped, never a
// line of its own: the fault names it), a fault when it is missing, no number or out of range.
std::optional<double> Required(const TiXmlElement* element, const char* name, const sMeaning& meaning)
{
    if (!element)
        return std::nullopt; // the element's own fault is named already
    const char* text = element->Attribute(name);
    if (!text) {
        Fault(File(element), Path(element), str("no ") + name);
        return std::nullopt;
    }
    // Read against the wide kAmount range, not the meaning's own: clamping to the meaning here
    // would hide from the check below that the file's value was out of range.
    const CV50::rangedNumber::sReading reading = CV50::rangedNumber::Read(text, contentNumber::kAmount, eOutOfRange::kClamp);
    if (!reading.mValue) {
        Fault(File(element), Path(element), str(name) + " \"" + text + "\" is no number");
        return std::nullopt;
    }
    if (!Within(*reading.mValue, meaning)) {
        Fault(File(element), Path(element), str(name) + " " + text + " is not " + RangeText(meaning));
        // The fault is recorded, yet the caller still gets a number to go on with: for a range of
        // 0 to 10, "12" is named in the fault and returned as 10.
        return std::clamp(*reading.mValue, meaning.mRange.mMin, meaning.mRange.mMax);
    }
    return reading.mValue;
}

// The words of a pair ("12 -4", "12, -4") as numbers, or nothing.
std::optional<CV50::TVec2> PairOf(const char* text)
{
    // Separators are overwritten with blanks, hence the copy. "12, -4" becomes "12  -4", and since
    // runs of blanks are skipped it yields the words "12" and "-4".
    std::string words(text);
    std::replace_if(words.begin(), words.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
    const char* at = words.c_str();
    int count = 0;
    double values[2] = {0, 0};
    for (;; ++count) {
        at += std::strspn(at, " \t\r\n");
        if (!*at)
            break;
        const char* wordEnd = at + std::strcspn(at, " \t\r\n");
        const std::string word(at, wordEnd);
        const CV50::rangedNumber::sReading reading =
            CV50::rangedNumber::Read(word.c_str(), contentNumber::kAmount, eOutOfRange::kClamp);
        // The count is tested before the value is stored: a third word must not be written past
        // the end of values. It refuses the whole text instead of being dropped.
        if (!reading.mValue || count >= 2)
            return std::nullopt;
        values[count] = *reading.mValue;
        at = wordEnd;
    }
    // Reached with fewer than two words as well: an empty text or a lone number is no pair.
    if (count != 2)
        return std::nullopt;
    return CV50::TVec2(float(values[0]), float(values[1]));
}

const TiXmlElement* DocumentRoot(const str& file, const char* rootTag, bool required)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    str fault;
    const TiXmlElement* root = resources ? resources->XmlRoot(file, fault) : nullptr;
    if (!resources)
        fault = "no resources";
    // The first element may carry another tag; then the search goes on among the top-level
    // elements after it. A null rootTag takes the first element whatever its tag is.
    if (root && rootTag && root->ValueStr() != rootTag)
        root = root->NextSiblingElement(rootTag);
    // A file that is not there is one fault, whichever of its readers meets it first.
    if (!root && required)
        Fault(file, fault.bytes() || !rootTag ? str("file") : str(rootTag), fault.bytes() ? fault : str("missing"));
    return root;
}

// Twice the signed area of the outline.
double TwiceArea(const std::vector<CV50::TVec2>& points)
{
    double sum = 0.0;
    // The shoelace sum, where the modulo joins the last corner to the first. A 10 by 5 rectangle
    // from (0,0) through (10,0), (10,5) and (0,5) gives 0 + 50 + 50 + 0 = 100, twice its area of
    // 50. The sign depends on the direction the corners run in, so callers compare the absolute
    // value.
    for (size_t i = 0; i < points.size(); ++i) {
        const CV50::TVec2& a = points[i];
        const CV50::TVec2& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

str IniWhere(const char* section)
{
    return "[" + str(section) + "]";
}

std::optional<double> RequiredIni(const TIni& ini, const char* section, const char* key, const sMeaning& meaning)
{
    const str text = ini.Get(str(section), str(key));
    // An empty text counts as missing here. The attribute reading in Required differs: there an
    // empty attribute is present and goes on to be read as a number.
    if (!text.bytes()) {
        Fault(ini.GetFileName(), IniWhere(section), str("no ") + key);
        return std::nullopt;
    }
    const CV50::rangedNumber::sReading reading =
        CV50::rangedNumber::Read(text.get_utf8(), contentNumber::kAmount, eOutOfRange::kClamp);
    if (!reading.mValue) {
        Fault(ini.GetFileName(), IniWhere(section), str(key) + " \"" + text + "\" is no number");
        return std::nullopt;
    }
    if (!Within(*reading.mValue, meaning)) {
        Fault(ini.GetFileName(), IniWhere(section), str(key) + " " + text + " is not " + RangeText(meaning));
        return std::clamp(*reading.mValue, meaning.mRange.mMin, meaning.mRange.mMax);
    }
    return reading.mValue;
}

} // namespace

// ---- elements ----

const TiXmlElement* Root(const str& file, const char* rootTag)
{
    return DocumentRoot(file, rootTag, true);
}

const TiXmlElement* AnyRoot(const str& file)
{
    // Without a tag any first element will do, but a file that yields no element is still a fault,
    // unlike in OptionalRoot.
    return DocumentRoot(file, nullptr, true);
}

const TiXmlElement* OptionalRoot(const str& file, const char* rootTag)
{
    return DocumentRoot(file, rootTag, false);
}

const TiXmlElement* Child(const TiXmlElement* parent, const str& name)
{
    const TiXmlElement* child = OptionalChild(parent, name);
    // A null parent passes through in silence: whoever returned it has named the fault, and a
    // chain of Child calls reports the first gap rather than each one after it.
    if (parent && !child) {
        // Built as Path would build it for the absent child: directly under the root it is the
        // name alone, deeper down the parent's path comes first, as in "guests/guest".
        const str path = parent->Parent() && parent->Parent()->ToDocument() ? name : Path(parent) + "/" + name;
        Fault(File(parent), path, str("missing"));
    }
    return child;
}

const TiXmlElement* OptionalChild(const TiXmlElement* parent, const str& name)
{
    return parent ? parent->FirstChildElement(name.get_utf8()) : nullptr;
}

const TiXmlElement* Next(const TiXmlElement* element, const char* name)
{
    if (!element)
        return nullptr;
    return name ? element->NextSiblingElement(name) : element->NextSiblingElement();
}

const TiXmlElement* FirstChild(const TiXmlElement* parent)
{
    return parent ? parent->FirstChildElement() : nullptr;
}

str Tag(const TiXmlElement* element)
{
    return str(element ? element->Value() : "");
}

const TiXmlElement* NextInRun(const TiXmlElement* element, const char* name)
{
    // Looks at the very next node of any kind, so another tag, a text or a comment between two
    // entries ends the run. Next, by contrast, skips ahead to a later element of the name.
    const TiXmlNode* next = element ? element->NextSibling() : nullptr;
    const TiXmlElement* entry = next ? next->ToElement() : nullptr;
    return entry && entry->ValueStr() == name ? entry : nullptr;
}

bool Has(const TiXmlElement* element, const char* name)
{
    // An attribute with an empty value counts as present, whereas Text treats it as a fault or
    // takes its fallback.
    return element && element->Attribute(name);
}

std::vector<std::pair<str, str>> Attributes(const TiXmlElement* element)
{
    std::vector<std::pair<str, str>> attributes;
    for (const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr; attribute;
         attribute = attribute->Next())
        attributes.emplace_back(str(attribute->Name()), str(attribute->Value()));
    return attributes;
}

// ---- values ----

float Float(const TiXmlElement* element, const char* name, const sMeaning& meaning)
{
    // After a fault without a number the result is 0, even where the meaning's range excludes 0.
    // Callers must not take it as proof that the value was in range.
    return float(Required(element, name, meaning).value_or(0.0));
}

float Float(const TiXmlElement* element, const char* name, const sMeaning& meaning, Or<float> fallback)
{
    // The Or argument selects this overload and makes the attribute optional: its absence yields
    // the fallback and no build fault.
    return contentNumber::Float(element, name, meaning.mRange, fallback.mValue, eOutOfRange::kClamp);
}

int Int(const TiXmlElement* element, const char* name, const sMeaning& meaning)
{
    return contentNumber::ToInt(Required(element, name, meaning).value_or(0.0));
}

int Int(const TiXmlElement* element, const char* name, const sMeaning& meaning, Or<int> fallback)
{
    return contentNumber::Int(element, name, meaning.mRange, fallback.mValue, eOutOfRange::kClamp);
}

bool Flag(const TiXmlElement* element, const char* name)
{
    // A missing flag is a fault and reads as 0, hence false.
    return Int(element, name, kFlag) == 1;
}

bool Flag(const TiXmlElement* element, const char* name, Or<bool> fallback)
{
    return contentNumber::Int(element, name, kFlag.mRange, fallback.mValue ? 1 : 0) == 1;
}

CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const sMeaning& x, const sMeaning& y)
{
    // A null element gives a zero pair without a new fault, as in the single-value readings.
    if (!element)
        return {};
    const char* text = element->Attribute(name);
    if (!text) {
        Fault(File(element), Path(element), str("no ") + name);
        return {};
    }
    const std::optional<CV50::TVec2> pair = PairOf(text);
    if (!pair) {
        Fault(File(element), Path(element), str(name) + " \"" + text + "\" is not two numbers");
        return {};
    }
    // Each coordinate is held to its own meaning, but one fault names both ranges. With x from 0
    // to 100 and y from 0 to 50, "120 20" is reported and returned as (100, 20).
    if (!Within(pair->x, x) || !Within(pair->y, y)) {
        Fault(File(element), Path(element),
              str(name) + " " + text + " is not " + RangeText(x) + " across and " + RangeText(y) + " down");
        return CV50::TVec2(float(std::clamp(double(pair->x), x.mRange.mMin, x.mRange.mMax)),
                           float(std::clamp(double(pair->y), y.mRange.mMin, y.mRange.mMax)));
    }
    return *pair;
}

CV50::TVec2 Pair(const TiXmlElement* element, const char* name, const sMeaning& x, const sMeaning& y,
                 Or<CV50::TVec2> fallback)
{
    // Vec2 takes a single range for both numbers, so they are read within kCoordinate first and
    // then clamped to their separate meanings. The fallback passes through the same clamp: one
    // outside the meanings does not come back unchanged.
    const CV50::TVec2 read = contentNumber::Vec2(element, name, contentNumber::kCoordinate, eOutOfRange::kClamp,
                                                 fallback.mValue);
    return CV50::TVec2(float(std::clamp(double(read.x), x.mRange.mMin, x.mRange.mMax)),
                       float(std::clamp(double(read.y), y.mRange.mMin, y.mRange.mMax)));
}

CV50::TVec2 BoardPlace(const TiXmlElement* element, const char* nameX, const char* nameY)
{
    // The two attributes are read independently, so each can raise its own fault and one bad
    // coordinate leaves the other intact.
    return CV50::TVec2(Float(element, nameX, kBoardX), Float(element, nameY, kBoardY));
}

CV50::TVec2 BoardPlace(const TiXmlElement* element, const char* pairName)
{
    return Pair(element, pairName, kBoardX, kBoardY);
}

CV50::TVec2 Offset(const TiXmlElement* element, const char* nameX, const char* nameY)
{
    // An offset left out means no shift: each missing part is 0 and no fault.
    return CV50::TVec2(Float(element, nameX, kOffset, Or{0.0f}), Float(element, nameY, kOffset, Or{0.0f}));
}

CV50::TPoint Cell(const TiXmlElement* element, const char* nameX, const char* nameY)
{
    return CV50::TPoint(Int(element, nameX, kGridColumn), Int(element, nameY, kGridRow));
}

CV50::TColor Color(const TiXmlElement* element, const char* name, Or<CV50::TColor> fallback)
{
    return contentNumber::Color(element, name, fallback.mValue);
}

str Text(const TiXmlElement* element, const char* name)
{
    if (!element)
        return str();
    const char* text = element->Attribute(name);
    // An empty attribute and an absent one get different wording, but both are faults and both
    // return an empty text.
    if (!text || !*text)
        Fault(File(element), Path(element), text ? "\"" + str(name) + "\" is empty" : "no " + str(name));
    return str(text ? text : "");
}

str Text(const TiXmlElement* element, const char* name, Or<const char*> fallback)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    // An empty attribute takes the fallback just as a missing one or a null element does.
    return str(text && *text ? text : fallback.mValue);
}

std::vector<CV50::TVec2> ClickArea(const TiXmlElement* element)
{
    if (!element)
        return {};
    // A corner written "x<n>" is followed by its "y<n>": a coordinate left out would pair the rest
    // wrongly.
    for (const TiXmlAttribute* x = element->FirstAttribute(); x; x = x->Next() ? x->Next()->Next() : nullptr) {
        const std::string xName = x->Name();
        // A corner is one letter followed by digits and nothing else: "x12" is one, "x" and
        // "xscale" are not.
        const bool corner = xName.size() > 1 && (xName[0] == 'x' || xName[0] == 'y') &&
                            xName.find_first_not_of("0123456789", 1) == std::string::npos;
        // Attributes are taken two at a time, and the y must bear the same number as its x. In x1
        // y1 x2 x3 y3 the step reaches x2, finds x3 instead of y2 and refuses the area with
        // "corner x2 has no y2". Arriving at a y means that its x is absent.
        if (corner && (xName[0] == 'y' || !x->Next() || std::string(x->Next()->Name()) != "y" + xName.substr(1))) {
            const char* other = xName[0] == 'y' ? " has no x" : " has no y";
            Fault(File(element), Path(element),
                  str("a click area whose corner ") + x->Name() + other + xName.substr(1).c_str());
            return {};
        }
    }
    const std::vector<CV50::TVec2> points = contentNumber::Points(element);
    // Fewer than three corners enclose nothing, and corners on one line sum to 0. The limit of 1
    // applies to twice the area, so an outline needs at least half a square unit.
    if (points.size() < 3 || std::fabs(TwiceArea(points)) < 1.0) {
        Fault(File(element), Path(element), str("a click area of no size"));
        return {};
    }
    return points;
}

std::vector<CV50::TVec2> ClickArea(const TiXmlElement* parent, const char* childName)
{
    // If the child is absent, Child names the fault and returns null, for which the other overload
    // gives an empty area without a second fault.
    return ClickArea(Child(parent, str(childName)));
}

std::vector<CV50::TVec2> BoardClickArea(const TiXmlElement* parent, const char* childName)
{
    const TiXmlElement* element = Child(parent, str(childName));
    std::vector<CV50::TVec2> points = ClickArea(element);
    // An empty area has had its fault already. It also must not go further: the minmax results
    // would be end iterators, which may not be dereferenced.
    if (points.empty())
        return points;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](const CV50::TVec2& a, const CV50::TVec2& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                                   [](const CV50::TVec2& a, const CV50::TVec2& b) { return a.y < b.y; });
    // Refuses an outline whose bounding box lies wholly outside the board, touching an edge
    // included: a right side at exactly 0 is off. An outline reaching over an edge, say from x -20
    // to 30, is returned whole, not clipped.
    if (right->x <= 0.0f || left->x >= kBoardWidth || bottom->y <= 0.0f || top->y >= kBoardHeight) {
        Fault(File(element), Path(element), str("a click area off the board"));
        return {};
    }
    return points;
}

// ---- INI ----

bool Has(const TIni& ini, const char* section)
{
    return ini.SectionExist(str(section));
}

str File(const TIni& ini)
{
    return ini.GetFileName();
}

int Int(const TIni& ini, const char* section, const char* key, const sMeaning& meaning)
{
    // As with attributes, a missing or unreadable key leaves a fault and the value 0, an
    // out-of-range one a fault and the nearest bound.
    return contentNumber::ToInt(RequiredIni(ini, section, key, meaning).value_or(0.0));
}

int Int(const TIni& ini, const char* section, const char* key, const sMeaning& meaning, Or<int> fallback)
{
    // A key that may be left out: the reading goes straight to contentNumber with the fallback and
    // does not pass through RequiredIni.
    return contentNumber::Int(ini, section, key, meaning.mRange, fallback.mValue, eOutOfRange::kClamp);
}

float Float(const TIni& ini, const char* section, const char* key, const sMeaning& meaning)
{
    return float(RequiredIni(ini, section, key, meaning).value_or(0.0));
}

float Float(const TIni& ini, const char* section, const char* key, const sMeaning& meaning, Or<float> fallback)
{
    return contentNumber::Float(ini, section, key, meaning.mRange, fallback.mValue, eOutOfRange::kClamp);
}

CV50::TVec2 Pair(const TIni& ini, const char* section, const char* key, const sMeaning& meaning)
{
    const str text = ini.Get(str(section), str(key));
    if (!text.bytes()) {
        Fault(ini.GetFileName(), IniWhere(section), str("no ") + key);
        return {};
    }
    const std::optional<CV50::TVec2> pair = PairOf(text.get_utf8());
    // The test for no pair must come first, as the other two read through it. One meaning covers
    // both numbers, and a value out of range gives a zero pair here, where the attribute version
    // clamps it.
    if (!pair || !Within(pair->x, meaning) || !Within(pair->y, meaning)) {
        Fault(ini.GetFileName(), IniWhere(section), str(key) + " " + text + " is not two numbers " + RangeText(meaning));
        return {};
    }
    return *pair;
}

CV50::TVec2 Pair(const TIni& ini, const char* section, const char* key, const sMeaning& meaning, Or<CV50::TVec2> fallback)
{
    return contentNumber::Vec2(ini, section, key, meaning.mRange, eOutOfRange::kClamp, fallback.mValue);
}

str Text(const TIni& ini, const char* section, const char* key)
{
    const str text = ini.Get(str(section), str(key));
    if (!text.bytes())
        Fault(ini.GetFileName(), IniWhere(section), str("no ") + key);
    return text;
}

str Text(const TIni& ini, const char* section, const char* key, Or<const char*> fallback)
{
    const str text = ini.Get(str(section), str(key));
    // An entry without text counts as not written and takes the fallback.
    return text.bytes() ? text : str(fallback.mValue);
}

// ---- faults ----

str Path(const TiXmlElement* element)
{
    if (!element)
        return str();
    // Built from the element upwards, each ancestor's tag put in front. For a root "level" holding
    // "guests" holding "guest" the result is "guests/guest"; the root asked for itself gives
    // "level", as its parent is no element and the loop does not run.
    str path(element->Value());
    for (const TiXmlNode* parent = element->Parent(); parent && parent->ToElement(); parent = parent->Parent()) {
        if (!parent->Parent() || parent->Parent()->ToDocument())
            break; // the root itself is not named in a path below it
        path = str(parent->Value()) + "/" + path;
    }
    return path;
}

str NumberedPath(const TiXmlElement* element)
{
    std::string path;
    for (const TiXmlElement* step = element; step; step = step->Parent() ? step->Parent()->ToElement() : nullptr) {
        std::string name = step->ValueStr();
        // The root has no element above it and stays without a number, but unlike in Path it is
        // part of the result.
        if (step->Parent() && step->Parent()->ToElement()) {
            // Places count from 1 among earlier siblings of the same tag, other tags not counted.
            // The third guest in the first guests element becomes "level/guests[1]/guest[3]",
            // which tells apart elements that share one Path.
            int place = 1;
            for (const TiXmlNode* node = step->PreviousSibling(); node; node = node->PreviousSibling())
                if (node->ToElement() && node->ValueStr() == step->ValueStr())
                    ++place;
            name += "[" + std::to_string(place) + "]";
        }
        path = path.empty() ? name : name + "/" + path;
    }
    return str(path.c_str());
}

str File(const TiXmlElement* element)
{
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    // TinyXML keeps a loaded document's file name as its value. A document parsed from memory has
    // none unless one was set, and is named "(text)" so that the fault still has a place.
    return str(document && document->Value() && *document->Value() ? document->Value() : "(text)");
}

void Fault(const str& file, const str& element, const str& problem)
{
    // A copy, because ReplaceWorldName changes the text it is given and the caller's is const.
    str named = file;
    TResourceManager::ReplaceWorldName(named);
    // While a TBuild exists the fault is held in it for Problem to report; otherwise it is written
    // out at once.
    if (TBuild* build = TBuild::GetInstance())
        build->Keep(named, element, problem);
    else // met again by every guest, car or dish built from the file: named once
        CV50::qnWriteFaultOnce("ERROR: " + named + ": " + element + ": " + problem);
}

void TBuild::Keep(const str& file, const str& element, const str& problem)
{
    // The first fault is kept and later ones are dropped, since reading goes on with zeros and
    // clamped values that can cause further faults. mProblem also serves as the mark that a fault
    // is held, so it must not be empty.
    if (mProblem.bytes())
        return;
    mFile = file;
    mElement = element;
    mProblem = problem;
}

str TBuild::Problem() const
{
    // An empty result means that the build has met no fault. Otherwise the line runs file, level,
    // element, problem, for example "ERROR: a.xml: level 3: guests/guest: no x".
    if (!mProblem.bytes())
        return str();
    return str::getFormatted("ERROR: %s: level %d: %s: %s", mFile, mLevelInWorld, mElement, mProblem);
}

} // namespace buildRead
