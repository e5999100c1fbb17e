// WholeDecimal: a scan of the decimal grammar first (so no hexadecimal, infinity, NaN or locale
// form gets in), then std::from_chars on exactly the scanned characters, which reads a point as
// the decimal point whatever the C locale says.
#include "core/decimal.h"

#include "core/debug.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace CV50 {

namespace {

// A text that is no number is shown up to this many bytes in its error line.
constexpr size_t kShownBytes = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view text, size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// The power of ten just above the first significant digit of "<integer>.<fraction>e<exponent>"
// (digits only, the exponent with its sign): above 0 for a value of 1 or more. Only its sign
// matters, for a value beyond double's range either way, so the exponent saturates.
long long Magnitude(std::string_view integer, std::string_view fraction, std::string_view exponent)
{
    long long power = 0;
    const size_t lead = integer.find_first_not_of('0');
    if (lead != std::string_view::npos) {
        power = (long long)(integer.size() - lead);
    } else {
        const size_t first = fraction.find_first_not_of('0');
        power = first == std::string_view::npos ? 0 : -(long long)first;
    }
    const bool negative = !exponent.empty() && exponent[0] == '-';
    long long shift = 0;
    for (const char c : exponent)
        if (IsDigit(c))
            shift = std::min(shift * 10 + (c - '0'), (long long)INT_MAX);
    return power + (negative ? -shift : shift);
}

} // namespace

std::optional<double> WholeDecimal(std::string_view text)
{
    const size_t first = text.find_first_not_of(kNumberBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kNumberBlanks) - first + 1);

    size_t at = 0;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-')
        ++at;
    // from_chars takes no '+': it reads from after the sign, which is put back below.
    const size_t unsignedStart = at;
    at = SkipDigits(text, at);
    const std::string_view integer = text.substr(unsignedStart, at - unsignedStart);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        const size_t start = at + 1;
        at = SkipDigits(text, start);
        fraction = text.substr(start, at - start);
    }
    if (integer.empty() && fraction.empty())
        return std::nullopt;
    std::string_view exponent;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t digits = at + 1;
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        const size_t end = SkipDigits(text, digits);
        if (end == digits)
            return std::nullopt;
        exponent = text.substr(at + 1, end - at - 1);
        at = end;
    }
    if (at != text.size())
        return std::nullopt;

    double value = 0.0;
    const char* begin = text.data() + unsignedStart;
    const std::from_chars_result read = std::from_chars(begin, text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond double's range: infinite when large (for the caller's range to refuse), zero
        // when too small to tell from it.
        value = Magnitude(integer, fraction, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int> WholeInt(std::string_view text)
{
    const std::optional<double> value = WholeDecimal(text);
    if (!value || !(std::trunc(*value) >= double(INT_MIN) && std::trunc(*value) <= double(INT_MAX)))
        return std::nullopt;
    return int(std::trunc(*value));
}

std::string QuotedText(std::string_view text)
{
    const bool cut = text.size() > kShownBytes;
    if (cut) {
        size_t length = kShownBytes;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
            --length;
        text = text.substr(0, length);
    }
    return "\"" + std::string(text) + (cut ? "...\"" : "\"");
}

std::string NoNumberFault(std::string_view text)
{
    return "is " + QuotedText(text) + ", no number; the value is refused";
}

std::optional<double> StoredNumber(std::string_view text, const std::string& where,
                                   std::map<std::string, std::string>& named)
{
    if (text.empty())
        return std::nullopt;
    const std::optional<double> value = WholeDecimal(text);
    if (value)
        return value;
    const auto [place, first] = named.try_emplace(where, text);
    if (first || place->second != text) {
        place->second = std::string(text);
        qnWriteDbg(str(("ERROR: " + where + " " + NoNumberFault(text)).c_str()));
    }
    return std::nullopt;
}

} // namespace CV50
