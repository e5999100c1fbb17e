// rangedNumber: one whole-value reading of a decimal number (core/decimal.h: "1e30" and
// "2147483647" are the numbers they are, never wrapped or cut short, and "0x10", "1O", "inf" or
// "NaN" are no numbers), one range check and one form of error line for every reader.
#include "fs/ranged_number.h"

#include "core/debug.h"
#include "core/decimal.h"
#include "core/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace CV50::rangedNumber {

namespace {

// What separates the numbers of a list.
constexpr const char* kSeparators = " \t\r\n,;";

// A value as a line shows it: whole numbers in full ("100000000", not "1e+08"), others as short
// as they read back.
str Written(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return str::getFormattedUnsafe("%.0f", value);
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return str(text, (unsigned long)(written.ptr - text));
}

str Quoted(const char* text)
{
    return str(QuotedText(text).c_str());
}

str NoNumber(const char* text)
{
    return str(NoNumberFault(text).c_str());
}

// The fault of a value out of its range, shown as written; kept is the value used when clamped.
str RangeFault(const str& written, const sRange& range, const std::optional<double>& kept)
{
    return str::getFormattedUnsafe("is %s, out of its range %s to %s; %s", written.get_utf8(),
                                   Written(range.mMin).get_utf8(), Written(range.mMax).get_utf8(),
                                   kept ? str::getFormattedUnsafe("%s is used", Written(*kept).get_utf8()).get_utf8()
                                        : "the value is refused");
}

// The mark of an attribute named: the address of a constant of this file, which nothing else
// sets as an attribute's user data.
const char kNamedMark = 0;

const TiXmlAttribute* FindAttribute(const TiXmlElement* element, const char* name)
{
    for (const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr; attribute;
         attribute = attribute->Next())
        if (std::strcmp(attribute->Name(), name) == 0)
            return attribute;
    return nullptr;
}

bool Within(double value, const sRange& range)
{
    return std::isfinite(value) && value >= range.mMin && value <= range.mMax;
}

// The value clamped into the range when the policy allows it (never a value that is no finite
// number), or nothing.
std::optional<double> Kept(double value, const sRange& range, eOutOfRange policy)
{
    if (policy != eOutOfRange::kClamp || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, range.mMin, range.mMax);
}

} // namespace

str Where(const TiXmlElement* element, const char* name)
{
    if (!element)
        return str(name);
    const TiXmlDocument* document = element->GetDocument();
    const char* file = document && document->Value() && *document->Value() ? document->Value() : "(text)";
    return str::getFormattedUnsafe("%s: %s %s", file, element->Value(), name);
}

bool TPlace::FirstReport() const
{
    if (mQuiet)
        return false;
    if (mNamed)
        return mNamed->insert(mWhere).second;
    if (!mElement || !mName)
        return true;
    const TiXmlAttribute* attribute = FindAttribute(mElement, mName);
    if (!attribute)
        return true;
    if (attribute->GetUserData() == &kNamedMark)
        return false;
    // The document is the readers' own, read through a const view: the mark changes no value.
    const_cast<TiXmlAttribute*>(attribute)->SetUserData(const_cast<char*>(&kNamedMark));
    return true;
}

bool Named(const TiXmlElement* element, const char* name)
{
    const TiXmlAttribute* attribute = name ? FindAttribute(element, name) : nullptr;
    return attribute && attribute->GetUserData() == &kNamedMark;
}

str TPlace::Name() const
{
    if (mElement || (mName && mWhere.bytes() == 0))
        return Where(mElement, mName);
    return mName ? str::getFormattedUnsafe("%s: %s", mWhere.get_utf8(), mName) : mWhere;
}

sReading Read(const char* text, const sRange& range, eOutOfRange policy)
{
    sReading reading;
    const std::optional<double> value = WholeDecimal(text);
    if (!value) {
        reading.mFault = NoNumber(text);
        return reading;
    }
    if (Within(*value, range)) {
        reading.mValue = value;
        return reading;
    }
    // Named as written, without the blanks around it.
    const std::string_view whole(text);
    const size_t first = whole.find_first_not_of(kNumberBlanks);
    const std::string written(whole.substr(first, whole.find_last_not_of(kNumberBlanks) - first + 1));
    reading.mValue = Kept(*value, range, policy);
    reading.mFault = RangeFault(str(written.c_str()), range, reading.mValue);
    return reading;
}

void Report(const TPlace& place, const str& fault)
{
    if (place.FirstReport())
        qnWriteDbg(str::getFormattedUnsafe("ERROR: %s %s", place.Name().get_utf8(), fault.get_utf8()));
}

std::optional<double> Number(const char* text, const TPlace& place, const sRange& range, eOutOfRange policy)
{
    if (!text)
        return std::nullopt;
    const sReading reading = Read(text, range, policy);
    if (reading.mFault.bytes())
        Report(place, reading.mFault);
    return reading.mValue;
}

size_t Numbers(const char* text, const TPlace& place, const sRange& range, eOutOfRange policy,
               std::span<double> values, size_t required)
{
    if (!text)
        return 0;
    size_t found = 0;
    bool named = false;
    const char* at = text + std::strspn(text, kSeparators);
    for (; *at && found < values.size(); at += std::strspn(at, kSeparators), ++found) {
        const size_t length = std::strcspn(at, kSeparators);
        const std::string word(at, length);
        at += length;
        const sReading reading = Read(word.c_str(), range, policy);
        if (reading.mValue)
            values[found] = *reading.mValue;
        if (reading.mFault.bytes()) {
            Report(place, reading.mFault);
            named = true;
        }
    }
    // A list already named for a word of its own is not named again for its length.
    if (named)
        return found;
    if (found == 0 && required > 0)
        Report(place, NoNumber(text));
    else if (found < required)
        Report(place,
               str::getFormattedUnsafe("is %s, %zu of its %zu numbers; the missing ones are refused",
                                       Quoted(text).get_utf8(), found, required));
    else if (*at)
        Report(place, str::getFormattedUnsafe("is %s, more than its %zu numbers; the rest is ignored",
                                              Quoted(text).get_utf8(), values.size()));
    return found;
}

bool Hold(double& value, const sRange& range, const TPlace& place, eOutOfRange policy)
{
    if (Within(value, range))
        return true;
    const std::optional<double> kept = Kept(value, range, policy);
    Report(place, RangeFault(Written(value), range, kept));
    if (!kept)
        return false;
    value = *kept;
    return true;
}

int Int(const TiXmlElement* element, const char* name, const sRange& range, int fallback, eOutOfRange policy,
        eNaming naming)
{
    const std::optional<double> value =
        Number(element ? element->Attribute(name) : nullptr, TPlace(element, name, naming), range, policy);
    return value ? ToInt(*value) : fallback;
}

float Float(const TiXmlElement* element, const char* name, const sRange& range, float fallback, eOutOfRange policy,
            eNaming naming)
{
    const std::optional<double> value =
        Number(element ? element->Attribute(name) : nullptr, TPlace(element, name, naming), range, policy);
    return value ? float(*value) : fallback;
}

namespace {

TVec2 Pair(const char* text, const TPlace& place, const sRange& range, eOutOfRange policy, const TVec2& fallback)
{
    double pair[2] = {fallback.x, fallback.y};
    if (text)
        Numbers(text, place, range, policy, pair, 2);
    return TVec2(float(pair[0]), float(pair[1]));
}

} // namespace

TVec2 Vec2(const TiXmlElement* element, const char* name, const sRange& range, eOutOfRange policy,
           const TVec2& fallback, eNaming naming)
{
    return Pair(element ? element->Attribute(name) : nullptr, TPlace(element, name, naming), range, policy,
                fallback);
}

TPoint Point(const TiXmlElement* element, const char* name, const sRange& range, eOutOfRange policy,
             eNaming naming)
{
    const TVec2 pair = Vec2(element, name, range, policy, {}, naming);
    return TPoint(ToInt(pair.x), ToInt(pair.y));
}

int SettingInt(const char* key, const sRange& range, int fallback, std::set<str>& named)
{
    const str value = TPlatform::GetConfig(str(key));
    if (value.bytes() == 0)
        return fallback;
    const std::optional<double> number =
        Number(value.get_utf8(), TPlace(str("setting ") + key, named), range, eOutOfRange::kRefuse);
    return number ? ToInt(*number) : fallback;
}

int ToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

} // namespace CV50::rangedNumber
