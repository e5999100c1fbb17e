// The one reading of a number written as text: the whole text is one decimal number or none,
// beyond double's range an infinity (or 0 when too small), cut into an int only within its
// range; and it reads the same under a locale whose decimal point is a comma.
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using CV50::WholeDecimal;
using CV50::WholeInt;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DecimalCase {
    std::string text;
    std::optional<double> value; // nothing: no number
};

const DecimalCase kDecimalCases[] = {
    {"0", 0.0},
    {"12", 12.0},
    {"1.5", 1.5},
    {"-2.25", -2.25},
    {"+.5", 0.5},
    {"5.", 5.0},
    {"2.5e3", 2500.0},
    {"2.5E-1", 0.25},
    {"1e+2", 100.0},
    {" 1", 1.0},
    {"1 ", 1.0},
    {"\t-7\r\n", -7.0},
    {"007", 7.0},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    // Beyond double's range: infinite when large, whether by its exponent or its digits; 0 when
    // too small, whatever digits come before the exponent.
    {"1e400", kInf},
    {"-1e400", -kInf},
    {std::string(400, '9'), kInf},
    {"1000e-400", 0.0},
    {"0.0001e-320", 0.0},
    {"1e99999999999999999999", kInf},
    {"1e-99999999999999999999", 0.0},
    {"0e99999", 0.0},
    // No number: a separator, a second number, a suffix, nothing, a lone sign or point, another
    // base, an infinity or NaN written out, a blank the reader does not allow around a number.
    {"1,5", std::nullopt},
    {"1 5", std::nullopt},
    {"1.5x", std::nullopt},
    {"1.5f", std::nullopt},
    {"1.2.3", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+-1", std::nullopt},
    {"- 1", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"0x1F", std::nullopt},
    {"inf", std::nullopt},
    {"NaN", std::nullopt},
    {"\v1", std::nullopt},
    {"1O", std::nullopt},
};

void ExpectTheTable()
{
    for (const DecimalCase& c : kDecimalCases) {
        const std::optional<double> read = WholeDecimal(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << "\"" << c.text << "\"";
        if (read) {
            EXPECT_EQ(*read, *c.value) << "\"" << c.text << "\"";
            EXPECT_EQ(std::signbit(*read), std::signbit(*c.value)) << "\"" << c.text << "\"";
        }
    }
}

// Sets LC_NUMERIC to the first locale installed whose decimal point is a comma, and puts the one
// before back.
class CommaLocale {
public:
    CommaLocale() : mBefore(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
                mSet = true;
                return;
            }
        std::setlocale(LC_NUMERIC, mBefore.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, mBefore.c_str()); }
    bool Set() const { return mSet; }

private:
    std::string mBefore;
    bool mSet = false;
};

} // namespace

TEST(WholeDecimalTest, TheWholeTextIsOneDecimalNumberOrNone)
{
    ExpectTheTable();
}

TEST(WholeDecimalTest, AnIntIsTheNumberCutTowardsZeroWithinTheIntRange)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"2.9", 2},
        {"-2.9", -2},
        {"2147483647", 2147483647},
        {"2147483647.9", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", 0},
        {"1,5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeInt(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(WholeDecimalTest, ACommaLocaleChangesNoReading)
{
    const CommaLocale comma;
    ASSERT_TRUE(comma.Set()) << "no locale with a decimal comma is installed: tools/install-deps generates de_DE.UTF-8";
    ExpectTheTable();
}
