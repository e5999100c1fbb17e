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

std::optional<double> Ranged(const char* text, const CV50::str& where, const sRange& range, eOutOfRange policy,
                             TFirstReport first = nullptr, const char** rest = nullptr)
{
    std::optional<double> value = Parse(text, rest);
    if (value && !Hold(*value, range, where, policy, first))
        return std::nullopt;
    return value;
}

CV50::str IniWhere(const TIni& ini, const char* section, const char* key)
{
    return CV50::str::getFormattedUnsafe("%s: [%s] %s", ini.GetFileName().get_utf8(), section, key);
}

const char* Text(const TiXmlElement* element, const char* name)
{
    return element ? element->Attribute(name) : nullptr;
}

bool InRange(double value, const sRange& range)
{
    return std::isfinite(value) && value >= range.mMin && value <= range.mMax;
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
    if (InRange(value, range))
        return true;
    const bool clamp = policy == eOutOfRange::kClamp && std::isfinite(value);
    const double kept = clamp ? std::clamp(value, range.mMin, range.mMax) : value;
    if (!first || first(where))
        CV50::qnWriteDbg(CV50::str::getFormattedUnsafe(
            "ERROR: %s is %g, out of its range %g to %g; %s", where.get_utf8(), value, range.mMin, range.mMax,
            clamp ? CV50::str::getFormattedUnsafe("%g is used", kept).get_utf8() : "the value is refused"));
    if (!clamp)
        return false;
    value = kept;
    return true;
}

// The attribute's number within its range, or nothing when it is missing, holds no number or is refused.
static std::optional<double> Attribute(const TiXmlElement* element, const char* name, const sRange& range,
                                       eOutOfRange policy, TFirstReport first)
{
    // The place is named only for a number out of its range: a walk grid alone reads thousands.
    std::optional<double> value = Parse(Text(element, name));
    if (value && !InRange(*value, range) && !Hold(*value, range, Where(element, name), policy, first))
        return std::nullopt;
    return value;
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
    return text ? Vec2(CV50::str(text), Where(element, name), range, policy, fallback) : fallback;
}

CV50::TPoint Point(const TiXmlElement* element, const char* name, const sRange& range, eOutOfRange policy)
{
    const CV50::TVec2 pair = Vec2(element, name, range, policy);
    return CV50::TPoint(ToInt(pair.x), ToInt(pair.y));
}

CV50::TVec2 Vec2(const CV50::str& text, const CV50::str& where, const sRange& range, eOutOfRange policy,
                 const CV50::TVec2& fallback)
{
    const char* rest = text.get_utf8();
    const std::optional<double> x = Ranged(rest, where, range, policy, nullptr, &rest);
    const std::optional<double> y = Ranged(rest, where, range, policy, nullptr, &rest);
    return CV50::TVec2(x ? float(*x) : fallback.x, y ? float(*y) : fallback.y);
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
    return Vec2(ini.Get(CV50::str(section), CV50::str(key)), IniWhere(ini, section, key), range, policy, fallback);
}

int ToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

} // namespace contentNumber
