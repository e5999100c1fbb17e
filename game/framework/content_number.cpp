// contentNumber: an INI key's value read as the engine reads an attribute, named by its file,
// section and key once per table; the points of outlines and lists; colours.
#include "framework/content_number.h"

#include "framework/ini.h"

#include <string>
#include <string_view>
#include <tinyxml.h>

namespace contentNumber {

namespace {

// The key's text, null when it is empty (absent).
const char* Text(const CV50::str& value)
{
    return value.bytes() ? value.get_utf8() : nullptr;
}

TPlace IniPlace(const TIni& ini, const char* section, const char* key)
{
    return TPlace(CV50::str::getFormattedUnsafe("%s: [%s] %s", ini.GetFileName().get_utf8(), section, key),
                  ini.NamedNumbers());
}

// Empty when the key has no text and when Number gives no value, so the readers below treat both
// alike and return their fallback.
std::optional<double> Key(const TIni& ini, const char* section, const char* key, const sRange& range,
                          eOutOfRange policy)
{
    const CV50::str value = ini.Get(CV50::str(section), CV50::str(key));
    const char* text = Text(value);
    return text ? Number(text, IniPlace(ini, section, key), range, policy) : std::nullopt;
}

} // namespace

int Int(const TIni& ini, const char* section, const char* key, const sRange& range, int fallback, eOutOfRange policy)
{
    // The conversion comes after the range has been applied, so the range passed in must itself
    // fit an int.
    const std::optional<double> value = Key(ini, section, key, range, policy);
    return value ? ToInt(*value) : fallback;
}

float Float(const TIni& ini, const char* section, const char* key, const sRange& range, float fallback,
            eOutOfRange policy)
{
    const std::optional<double> value = Key(ini, section, key, range, policy);
    return value ? float(*value) : fallback;
}

CV50::TVec2 Vec2(const TIni& ini, const char* section, const char* key, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    const CV50::str value = ini.Get(CV50::str(section), CV50::str(key));
    // Starts from the fallback, so a component that Numbers does not write keeps its default.
    double pair[2] = {fallback.x, fallback.y};
    if (const char* text = Text(value))
        Numbers(text, IniPlace(ini, section, key), range, policy, pair, 2);
    return CV50::TVec2(float(pair[0]), float(pair[1]));
}

// True only when each non-null name has a named fault; the first one without ends the search. The
// listed flag keeps an empty or all-null list from counting as true.
bool Named(const TiXmlElement* element, std::initializer_list<const char*> names)
{
    bool listed = false;
    for (const char* name : names) {
        if (!name)
            continue;
        if (!Named(element, name))
            return false;
        listed = true;
    }
    return listed;
}

std::vector<CV50::TVec2> Points(const TiXmlElement* element)
{
    std::vector<CV50::TVec2> points;
    if (!element)
        return points;
    // Steps two attributes at a time and needs a partner for each x: five attributes give two
    // points.
    for (const TiXmlAttribute* x = element->FirstAttribute(); x && x->Next(); x = x->Next()->Next()) {
        // Read in its own statement because C++ leaves the order of call arguments open; this way
        // x's fault is named before y's. A value that cannot be read becomes 0, so later pairs do
        // not shift.
        const float first = Float(element, x->Name(), kCoordinate, 0.0f, eOutOfRange::kClamp);
        points.emplace_back(first, Float(element, x->Next()->Name(), kCoordinate, 0.0f, eOutOfRange::kClamp));
    }
    return points;
}

std::vector<CV50::TVec2> PointList(const TiXmlElement* element, const char* name)
{
    std::vector<CV50::TVec2> points;
    const char* text = element ? element->Attribute(name) : nullptr;
    // A missing element or attribute gives an empty view, and the loop does not run. For "1 2; 3
    // 4" the first pass takes "1 2" and leaves " 3 4"; the second finds no semicolon, takes the
    // rest and ends.
    for (std::string_view rest = text ? text : ""; !rest.empty();) {
        const size_t end = rest.find(';');
        // Copied into a string because Numbers takes C text, and a view into the middle of the
        // list has no terminator at the semicolon.
        const std::string point(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (point.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        // Fresh for each point, so a missing number is 0 and not the previous point's.
        double pair[2] = {0, 0};
        Numbers(point.c_str(), TPlace(element, name), kCoordinate, eOutOfRange::kClamp, pair, 2);
        points.emplace_back(float(pair[0]), float(pair[1]));
    }
    return points;
}

CV50::TColor Color(const TiXmlElement* element, const char* name, const CV50::TColor& fallback)
{
    // Alpha starts opaque: "10 20 30" leaves the fourth channel at 255.
    double channels[4] = {0, 0, 0, 255};
    if (Numbers(element ? element->Attribute(name) : nullptr, TPlace(element, name), kChannel, eOutOfRange::kClamp,
                channels, 3) < 3)
        return fallback;
    CV50::TColor colour;
    // The clamp to kChannel matters here, since converting a negative double to unsigned is
    // undefined. Fractions are cut off: 12.9 becomes 12.
    colour.Init(unsigned(channels[0]), unsigned(channels[1]), unsigned(channels[2]), unsigned(channels[3]));
    return colour;
}

} // namespace contentNumber
