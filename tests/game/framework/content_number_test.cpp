// Content numbers: an attribute (one number or the second of a pair) read within its range,
// refused or clamped beyond it with one "ERROR: " line naming the file, the element and the
// attribute, and float casts that stay defined for any value.
#include "framework/content_number.h"
#include "fs/xml.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

using contentNumber::eOutOfRange;

struct NumberCase {
    const char* text; // the attribute's text; null: no attribute
    contentNumber::sRange range;
    eOutOfRange policy;
    double expected; // read as a float; the int reader gives it cut towards zero
    bool error;
};

enum class eReader { kInt, kFloat, kPair };

constexpr contentNumber::sRange kMarks = contentNumber::kMarks;
constexpr contentNumber::sRange kLayer = contentNumber::kLayer;

const NumberCase kNumberCases[] = {
    {nullptr, kMarks, eOutOfRange::kRefuse, 7, false}, // absent: the fallback, silently
    {"", kMarks, eOutOfRange::kRefuse, 7, false},
    {"none", kMarks, eOutOfRange::kRefuse, 7, false},
    {"3", kMarks, eOutOfRange::kRefuse, 3, false},
    {" 4, 9", kMarks, eOutOfRange::kRefuse, 4, false}, // the first number of a pair
    {"0", kMarks, eOutOfRange::kRefuse, 0, false},     // both ends belong to the range
    {"10", kMarks, eOutOfRange::kRefuse, 10, false},
    {"2.5", kMarks, eOutOfRange::kRefuse, 2.5, false},
    {"-1", kMarks, eOutOfRange::kRefuse, 7, true},
    {"11", kMarks, eOutOfRange::kRefuse, 7, true},
    {"2147483647", kMarks, eOutOfRange::kRefuse, 7, true},
    {"2147483648", kMarks, eOutOfRange::kRefuse, 7, true}, // beyond int: not wrapped to a small one
    {"1e30", kMarks, eOutOfRange::kRefuse, 7, true},
    {"1e999", kMarks, eOutOfRange::kClamp, 7, true}, // no finite number: refused even when clamping
    {"2147483647", kLayer, eOutOfRange::kClamp, 10000, true},
    {"-1e30", kLayer, eOutOfRange::kClamp, -10000, true},
    {"-10000", kLayer, eOutOfRange::kClamp, -10000, false},
};

class ContentNumberTest : public ::testing::TestWithParam<NumberCase> {};

// The pair reader is given the text after a first number within the range ("5 <text>"), so its
// second number is the case's and its first is read as it stands.
TEST_P(ContentNumberTest, AnAttributeIsReadWithinItsRangeAndAValueBeyondIsNamedOnce)
{
    const NumberCase& c = GetParam();
    for (const eReader reader : {eReader::kInt, eReader::kFloat, eReader::kPair}) {
        const char* kind = reader == eReader::kInt ? "int" : reader == eReader::kFloat ? "float" : "pair";
        CV50::TXmlDocument document("config/test/c_things.xml");
        const std::string text = std::string(reader == eReader::kPair ? "5 " : "") + (c.text ? c.text : "");
        const std::string attribute = c.text ? " count=\"" + text + "\"" : std::string();
        ASSERT_TRUE(document.LoadText("<things><checkmarks" + attribute + "/></things>"));
        const TiXmlElement* element = document.RootElement()->FirstChildElement("checkmarks");

        scripttest::TDebugCapture debug;
        double value = 0;
        switch (reader) {
        case eReader::kInt:
            value = contentNumber::Int(element, "count", c.range, 7, c.policy);
            break;
        case eReader::kFloat:
            value = contentNumber::Float(element, "count", c.range, 7.0f, c.policy);
            break;
        case eReader::kPair: {
            const CV50::TVec2 pair = contentNumber::Vec2(element, "count", c.range, c.policy, CV50::TVec2(6, 7));
            EXPECT_EQ(pair.x, c.text ? 5.0f : 6.0f) << "the first number of " << text;
            value = pair.y;
            break;
        }
        }
        const std::string log = debug.Take();
        const double expected = reader == eReader::kInt ? std::trunc(c.expected) : c.expected;
        EXPECT_EQ(float(value), float(expected)) << kind << " " << log;
        if (!c.error) {
            EXPECT_EQ(log, "") << kind;
            continue;
        }
        EXPECT_EQ(log.rfind("ERROR: config/test/c_things.xml: checkmarks count is ", 0), 0u) << log;
        EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ContentNumberTest, ::testing::ValuesIn(kNumberCases));

TEST(ContentNumberCastTest, AFloatCastToIntIsDefinedForEveryValue)
{
    const struct {
        double value;
        int expected;
    } cases[] = {{12.7, 12},
                 {-12.7, -12},
                 {1e30, INT_MAX},
                 {-1e30, INT_MIN},
                 {2147483647.0, INT_MAX},
                 {std::numeric_limits<double>::infinity(), 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(contentNumber::ToInt(c.value), c.expected) << c.value;
}

TEST(ContentNumberCastTest, ANumberReadElsewhereIsHeldAndNamedWhereItCameFrom)
{
    const CV50::str where("config/x/rollercoaster.ini: [COMMON] quantity_of_cars_in_group_range");
    scripttest::TDebugCapture debug;
    double value = 1000;
    EXPECT_TRUE(contentNumber::Hold(value, contentNumber::kSmallCount, where, eOutOfRange::kClamp));
    EXPECT_EQ(value, 100);
    value = -5;
    EXPECT_FALSE(contentNumber::Hold(value, contentNumber::kSmallCount, where, eOutOfRange::kRefuse));
    EXPECT_EQ(value, -5) << "a refused value is left for the reader to replace";
    EXPECT_EQ(debug.Take(), "ERROR: " + std::string(where.get_utf8()) + " is 1000, out of its range 0 to 100; 100 is used\n"
                            "ERROR: " + std::string(where.get_utf8()) + " is -5, out of its range 0 to 100; the value is refused\n");
}

} // namespace
