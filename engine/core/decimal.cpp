// WholeDecimal: a scan of the decimal grammar first (so no hexadecimal, infinity, NaN or locale
// form gets in), then strtod on exactly the scanned characters.
#include "core/decimal.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace CV50 {

namespace {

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

} // namespace

std::optional<double> WholeDecimal(std::string_view text)
{
    const size_t first = text.find_first_not_of(kNumberBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kNumberBlanks) - first + 1);

    size_t at = 0;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    const size_t integer = at;
    at = SkipDigits(text, at);
    bool digits = at > integer;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = at + 1;
        at = SkipDigits(text, fraction);
        digits = digits || at > fraction;
    }
    if (!digits)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t end = SkipDigits(text, exponent);
        if (end == exponent)
            return std::nullopt;
        at = end;
    }
    if (at != text.size())
        return std::nullopt;
    // Exactly a plain decimal number, which strtod reads whole (beyond double: infinite).
    const std::string written(text);
    return std::strtod(written.c_str(), nullptr);
}

std::optional<int> WholeInt(std::string_view text)
{
    const std::optional<double> value = WholeDecimal(text);
    if (!value || !(std::trunc(*value) >= double(INT_MIN) && std::trunc(*value) <= double(INT_MAX)))
        return std::nullopt;
    return int(std::trunc(*value));
}

} // namespace CV50
