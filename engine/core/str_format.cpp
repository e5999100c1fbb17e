// Typed formatting: finding conversions in a format and turning one argument into text. Every
// conversion handed to the C formatter is rebuilt from its parts, so its length modifier always
// matches the value passed and no "*" or stray letter can make it read a missing argument.
#include "core/str_format.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace CV50 {

namespace {

// Widths and precisions above this are cut down: nothing sensible needs more.
constexpr int kStrFmtMaxWidth = 65535;

// FindFormat ends a conversion at the first of these letters. The length letters are absent, so
// "%lld" runs on to its "d".
char const kStrFmtLetters[] = "cdieEfgGosuxXpn";

enum class StrFmtLength { kNone, kShort, kLong };

// The parts of one conversion text, "%" [flags] [width] [.precision] [length] letter.
struct StrFmtParts {
    // Room for the five distinct flags and a terminator; the parser drops repeats, so this stays a
    // valid C string.
    char flags[6] = {};
    // -1 means not given, for the precision too, where 0 is a real value: "%.f" asks for no
    // decimals.
    int width = -1;
    int precision = -1;
    StrFmtLength length = StrFmtLength::kNone;
    // Tells "hh" from "h" when the length text is rebuilt.
    int shortCount = 0;
    char letter = 's';
};

int StrFmtAddDigit(int value, char digit)
{
    // The first digit replaces the -1 of an absent value. Capping after every digit keeps the
    // product far from int overflow: 99999 goes 9, 99, 999, 9999, 65535.
    value = value < 0 ? 0 : value;
    return std::min(value * 10 + (digit - '0'), kStrFmtMaxWidth);
}

// Reads the conversion leniently: any character that is no flag, digit, ".", "*" or length
// letter is dropped.
StrFmtParts StrFmtParse(str const& spec)
{
    StrFmtParts parts;
    char const* s = spec.get_utf8();
    size_t n = std::strlen(s);
    if (n < 2)
        return parts;
    parts.letter = s[n - 1];
    bool inPrecision = false;
    bool flagsDone = false;
    size_t nflags = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        char c = s[i];
        // "0" is a flag only before the width begins: "%08d" gives flag "0" and width 8, while in
        // "%10d" the "1" ends the flags and the "0" joins the width.
        if (!flagsDone && std::strchr("-+ #0", c)) {
            if (!std::strchr(parts.flags, c) && nflags < sizeof parts.flags - 1)
                parts.flags[nflags++] = c;
            continue;
        }
        if (c >= '0' && c <= '9') {
            flagsDone = true;
            if (inPrecision)
                parts.precision = StrFmtAddDigit(parts.precision, c);
            else
                parts.width = StrFmtAddDigit(parts.width, c);
        } else if (c == '.') {
            flagsDone = true;
            inPrecision = true;
            if (parts.precision < 0)
                parts.precision = 0;
        } else if (c == '*') {
            // A width or precision taken from the arguments is left out.
            flagsDone = true;
            // Also undoes the 0 set by the ".", so "%.*f" falls back to the default precision.
            if (inPrecision)
                parts.precision = -1;
            else
                parts.width = -1;
        } else if (c == 'h') {
            ++parts.shortCount;
            if (parts.length == StrFmtLength::kNone)
                parts.length = StrFmtLength::kShort;
        } else if (std::strchr("lLqjzZt", c)) {
            // A long modifier wins over "h" in either order, since "h" is stored only while no
            // length is set.
            parts.length = StrFmtLength::kLong;
        }
    }
    return parts;
}

// Writes "%", the allowed flags, width, precision, the length text and the letter into buf.
void StrFmtBuild(char (&buf)[48], StrFmtParts const& parts, char const* allowedFlags,
                 bool withPrecision, char const* length)
{
    // Flags that C leaves undefined for the letter are filtered out here. With the number caps the
    // longest result is 20 characters, well inside buf.
    char flags[6] = {};
    size_t nflags = 0;
    for (char const* f = parts.flags; *f; ++f)
        if (std::strchr(allowedFlags, *f))
            flags[nflags++] = *f;
    char width[12] = {};
    if (parts.width >= 0)
        std::snprintf(width, sizeof width, "%d", parts.width);
    char precision[13] = {};
    if (withPrecision && parts.precision >= 0)
        std::snprintf(precision, sizeof precision, ".%d", parts.precision);
    std::snprintf(buf, sizeof buf, "%%%s%s%s%s%c", flags, width, precision, length, parts.letter);
}

// Copies fmt's characters [from, from + count) with every "%%" turned into "%".
str StrFmtLiteral(str const& fmt, int from, int count)
{
    str text = fmt.substr(from, count);
    if (text.find('%') >= 0)
        text.replace("%%", "%", str::kAll);
    return text;
}

} // namespace

bool qnStrFormat::FindFormat(TFormatInfo* info, str const& fmt, int from)
{
    for (;;) {
        int pos = fmt.find('%', 0, from);
        if (pos < 0)
            return false;
        // Indexing past the end yields 0, so a "%" closing the format matches neither test below
        // and ends up as literal text.
        unsigned next = fmt[pos + 1];
        if (next == '%') {
            from = pos + 2;
            continue;
        }
        // A positional marker such as "%2%": argument 2, three characters long, always converted
        // as plain text.
        if (qn_utf8::is_digit(next) && fmt[pos + 2] == '%') {
            info->mPos = pos;
            info->mArgIndex = static_cast<int32_t>(next - '0');
            info->mEnd = pos + 2;
            info->mSpec = "%s";
            info->mKind = kText;
            return true;
        }
        // Whatever lies between "%" and the letter is accepted, so "5% off" holds the conversion
        // "% o" and takes an argument; a literal percent sign has to be doubled.
        int end = fmt.find_first_of(kStrFmtLetters, pos);
        if (end < 0)
            return false;
        info->mPos = pos;
        // Marks a conversion without a position; ProcessFormat gives it the next argument number.
        info->mArgIndex = -1;
        info->mEnd = end;
        info->mSpec = fmt.substr(pos, end - pos + 1);
        unsigned letter = fmt[end];
        if (letter == 's')
            info->mKind = kText;
        else if (letter == 'c')
            info->mKind = kChar;
        else if (std::strchr("eEfgG", static_cast<int>(letter)))
            info->mKind = fmt[end - 1] == 'L' ? kLongFloating : kFloating;
        else
            info->mKind = kInteger;
        return true;
    }
}

bool qnStrFormat::ProcessFormat(TFormatInfo* info, str const& fmt)
{
    // Saved first because FindFormat overwrites mPos with the position of the "%". For "a%d b" the
    // first call appends "a" and leaves mPos at 3; the second appends " b" and returns false.
    int from = info->mPos;
    int len = fmt.length_u();
    if (!FindFormat(info, fmt, from)) {
        if (from < len)
            info->mOut += StrFmtLiteral(fmt, from, -1);
        info->mPos = len;
        return false;
    }
    if (info->mPos > from)
        info->mOut += StrFmtLiteral(fmt, from, info->mPos - from);
    // Positional markers leave mNextArg alone, so in "%2% %d" the "%d" still takes argument 1.
    if (info->mArgIndex < 0)
        info->mArgIndex = info->mNextArg++;
    info->mPos = info->mEnd + 1;
    return true;
}

str qnStrFormat::ConvertParamToStr(void const* pointer)
{
    if (!pointer)
        return str("[null]");
    // The cast makes the argument match "%llx" whatever the pointer size; address 0x1A becomes
    // "[1a]".
    return str::getFormattedUnsafe("[%llx]",
                                   static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
}

long double qnStrFormat::ConvertParamToLongDouble(char const* text)
{
    return str(text).to_float();
}

str qnStrFormat::FormatChar(long long codePoint)
{
    // Checked before narrowing, so an out-of-range value gives an empty string instead of wrapping
    // to another character.
    if (codePoint < 0 || codePoint > INT_MAX)
        return str();
    return str(static_cast<int>(codePoint));
}

str qnStrFormat::FormatInteger(TFormatInfo const& info, long long value)
{
    StrFmtParts parts = StrFmtParse(info.mSpec);
    char spec[48];
    switch (parts.letter) {
    case 'n': // writes nothing, through the argument or into the text
        return str();
    case 'p':
        StrFmtBuild(spec, parts, "-", false, "");
        return str::getFormattedUnsafe(spec, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
    default:
        break;
    }
    bool isUnsigned = std::strchr("ouxX", parts.letter) != nullptr;
    // "#" is defined for "o", "x" and "X" but not for the decimal letters, so only those three
    // keep it.
    char const* flags = parts.letter == 'u' ? "-+ 0" : isUnsigned ? "-+ #0" : "-+ 0";
    // The value is a long long here, so each long modifier, "l" or "z" alike, is rebuilt as "ll".
    if (parts.length == StrFmtLength::kLong) {
        StrFmtBuild(spec, parts, flags, true, "ll");
        if (isUnsigned)
            return str::getFormattedUnsafe(spec, static_cast<unsigned long long>(value));
        return str::getFormattedUnsafe(spec, value);
    }
    char const* length = parts.length == StrFmtLength::kNone ? "" : parts.shortCount > 1 ? "hh" : "h";
    StrFmtBuild(spec, parts, flags, true, length);
    // Without a long length modifier the value travels as a 32-bit integer.
    auto value32 = static_cast<int32_t>(value);
    // The low 32 bits are reread as unsigned: -1 under "%x" prints ffffffff, under "%llx" sixteen
    // f's.
    if (isUnsigned)
        return str::getFormattedUnsafe(spec, static_cast<unsigned>(static_cast<uint32_t>(value32)));
    return str::getFormattedUnsafe(spec, static_cast<int>(value32));
}

str qnStrFormat::FormatFloating(TFormatInfo const& info, long double value)
{
    StrFmtParts parts = StrFmtParse(info.mSpec);
    char spec[48];
    if (info.mKind == kLongFloating) {
        StrFmtBuild(spec, parts, "-+ #0", true, "L");
        return str::getFormattedUnsafe(spec, value);
    }
    StrFmtBuild(spec, parts, "-+ #0", true, "");
    // Converting a long double beyond double's range is undefined, so such values become
    // infinities first. NaN fails both comparisons and passes through the cast.
    double d = value > DBL_MAX ? HUGE_VAL : value < -DBL_MAX ? -HUGE_VAL : static_cast<double>(value);
    return str::getFormattedUnsafe(spec, d);
}

str qnStrFormat::FormatText(TFormatInfo const& info, char const* text)
{
    // Positional markers always come this way, as FindFormat gives them the spec "%s"; the text is
    // copied without the C formatter.
    if (std::strcmp(info.mSpec.get_utf8(), "%s") == 0)
        return str(text);
    StrFmtParts parts = StrFmtParse(info.mSpec);
    parts.letter = 's';
    char spec[48];
    StrFmtBuild(spec, parts, "-", true, "");
    return str::getFormattedUnsafe(spec, text);
}

str qnStrFormat::SignedText(long long value)
{
    return str::getFormattedUnsafe("%lld", value);
}

str qnStrFormat::UnsignedText(unsigned long long value)
{
    return str::getFormattedUnsafe("%llu", value);
}

str qnStrFormat::FloatText(long double value)
{
    // "%Lf" prints six decimals, so 1.5 under "%s" reads "1.500000".
    return str::getFormattedUnsafe("%Lf", value);
}

long long qnStrFormat::FloatToInteger(long double value)
{
    if (std::isnan(value))
        return 0;
    // Out-of-range values saturate, since casting them would be undefined. ">=" matters where long
    // double rounds LLONG_MAX up to 2^63, which no longer fits.
    if (value >= static_cast<long double>(LLONG_MAX))
        return LLONG_MAX;
    if (value <= static_cast<long double>(LLONG_MIN))
        return LLONG_MIN;
    return static_cast<long long>(value);
}

long long qnStrFormat::CodePointFromFloat(long double value)
{
    // Written as a negation so that NaN also lands here, along with zero and negatives.
    if (!(value > 0))
        return 0;
    // This result exceeds INT_MAX, so FormatChar turns it into an empty string.
    if (value >= 4294967296.0L)
        return 0xFFFFFFFFll;
    return static_cast<long long>(value);
}

str str::getFormatted(str const& fmt)
{
    // With no arguments conversions stay as written and only "%%" collapses: "5%% %d" becomes "5%
    // %d".
    return StrFmtLiteral(fmt, 0, -1);
}

} // namespace CV50
