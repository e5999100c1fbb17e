// contentNumber: one parse (C's strtod, so "1e30" and "2147483647" are seen as the numbers
// they are, never wrapped or cut short) and one range check for every reader.
#include "framework/content_number.h"

#include "core/debug.h"
#include "framework/ini.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tinyxml.h>

namespace contentNumber {

namespace {

// The text's first number (what comes before it, such as blanks or a bracket, is passed over as
// the game's other number readers do), or nothing when it holds none; rest, when given, is moved
// past the number.
std::optional<double> Parse(const char* text, const char** rest = nullptr)
{
    if (!text)
        return std::nullopt;
    text += std::strcspn(text, "+-.0123456789");
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text)
        return std::nullopt;
    if (rest)
        *rest = end;
    return value;
}

// Hold with the place's name made by where() only for an error line: nearly every number read is
// within its range, and naming each one cost more than reading it.
template <class Where>
bool HoldAt(double& value, const sRange& range, const Where& where, eOutOfRange policy, TFirstReport first)
{
    if (std::isfinite(value) && value >= range.mMin && value <= range.mMax)
        return true;
    const bool clamp = policy == eOutOfRange::kClamp && std::isfinite(value);
    const double kept = clamp ? std::clamp(value, range.mMin, range.mMax) : value;
    const CV50::str place = where();
    if (!first || first(place))
        CV50::qnWriteDbg(CV50::str::getFormattedUnsafe(
            "ERROR: %s is %g, out of its range %g to %g; %s", place.get_utf8(), value, range.mMin, range.mMax,
            clamp ? CV50::str::getFormattedUnsafe("%g is used", kept).get_utf8() : "the value is refused"));
    if (!clamp)
        return false;
    value = kept;
    return true;
}

template <class Where>
std::optional<double> Ranged(const char* text, const Where& where, const sRange& range, eOutOfRange policy,
                             TFirstReport first = nullptr, const char** rest = nullptr)
{
    std::optional<double> value = Parse(text, rest);
    if (value && !HoldAt(*value, range, where, policy, first))
        return std::nullopt;
    return value;
}

// A pair's two numbers, each held as Ranged holds one.
template <class Where>
CV50::TVec2 Pair(const char* text, const Where& where, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    const char* rest = text;
    const std::optional<double> x = Ranged(rest, where, range, policy, nullptr, &rest);
    const std::optional<double> y = Ranged(rest, where, range, policy, nullptr, &rest);
    return CV50::TVec2(x ? float(*x) : fallback.x, y ? float(*y) : fallback.y);
}

// The place names of an attribute and an INI key, made when called.
auto AttributeWhere(const TiXmlElement* element, const char* name)
{
    return [element, name] { return Where(element, name); };
}

auto IniWhere(const TIni& ini, const char* section, const char* key)
{
    return [&ini, section, key] {
        return CV50::str::getFormattedUnsafe("%s: [%s] %s", ini.GetFileName().get_utf8(), section, key);
    };
}

const char* Text(const TiXmlElement* element, const char* name)
{
    return element ? element->Attribute(name) : nullptr;
}

} // namespace

CV50::str Where(const TiXmlElement* element, const char* name)
{
    if (!element)
        return CV50::str(name);
    const TiXmlDocument* document = element->GetDocument();
    const char* file = document && document->Value() && *document->Value() ? document->Value() : "(text)";
    return CV50::str::getFormattedUnsafe("%s: %s %s", file, element->Value(), name);
}

bool Hold(double& value, const sRange& range, const CV50::str& where, eOutOfRange policy, TFirstReport first)
{
    return HoldAt(value, range, [&where] { return where; }, policy, first);
}

// The attribute's number within its range, or nothing when it is missing, holds no number or is refused.
static std::optional<double> Attribute(const TiXmlElement* element, const char* name, const sRange& range,
                                       eOutOfRange policy, TFirstReport first)
{
    const char* text = Text(element, name);
    return text ? Ranged(text, AttributeWhere(element, name), range, policy, first) : std::nullopt;
}

int Int(const TiXmlElement* element, const char* name, const sRange& range, int fallback, eOutOfRange policy,
        TFirstReport first)
{
    const std::optional<double> value = Attribute(element, name, range, policy, first);
    return value ? ToInt(*value) : fallback;
}

float Float(const TiXmlElement* element, const char* name, const sRange& range, float fallback, eOutOfRange policy,
            TFirstReport first)
{
    const std::optional<double> value = Attribute(element, name, range, policy, first);
    return value ? float(*value) : fallback;
}

CV50::TVec2 Vec2(const TiXmlElement* element, const char* name, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    const char* text = Text(element, name);
    return text ? Pair(text, AttributeWhere(element, name), range, policy, fallback) : fallback;
}

CV50::TPoint Point(const TiXmlElement* element, const char* name, const sRange& range, eOutOfRange policy)
{
    const CV50::TVec2 pair = Vec2(element, name, range, policy);
    return CV50::TPoint(ToInt(pair.x), ToInt(pair.y));
}

CV50::TVec2 Vec2(const CV50::str& text, const CV50::str& where, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    return Pair(text.get_utf8(), [&where] { return where; }, range, policy, fallback);
}

// The key's number within its range, or nothing as for an attribute.
static std::optional<double> Key(const TIni& ini, const char* section, const char* key, const sRange& range,
                                 eOutOfRange policy)
{
    return Ranged(ini.Get(CV50::str(section), CV50::str(key)).get_utf8(), IniWhere(ini, section, key), range, policy);
}

int Int(const TIni& ini, const char* section, const char* key, const sRange& range, int fallback, eOutOfRange policy)
{
    const std::optional<double> value = Key(ini, section, key, range, policy);
    return value ? ToInt(*value) : fallback;
}

float Float(const TIni& ini, const char* section, const char* key, const sRange& range, float fallback, eOutOfRange policy)
{
    const std::optional<double> value = Key(ini, section, key, range, policy);
    return value ? float(*value) : fallback;
}

CV50::TVec2 Vec2(const TIni& ini, const char* section, const char* key, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    const CV50::str text = ini.Get(CV50::str(section), CV50::str(key));
    return Pair(text.get_utf8(), IniWhere(ini, section, key), range, policy, fallback);
}

int ToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

} // namespace contentNumber
