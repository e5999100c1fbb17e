// Ranged numbers: an attribute (one number, or the second of a pair) read within its range,
// refused or clamped beyond it and named when present but no number, each time with one "ERROR: "
// line naming the file, the element and the attribute and the number as written; numbers read
// some other way held the same way; float casts that stay defined for any value.
#include "fs/ranged_number.h"
#include "core/platform.h"
#include "platform/flash_host.h"
#include "fs/xml.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace CV50::rangedNumber;

constexpr sRange kMarks{0, 10};
constexpr sRange kLayer{-10000, 10000};

struct NumberCase {
    const char* text; // the attribute's text; null: no attribute
    sRange range;
    eOutOfRange policy;
    double expected; // read as a float; the int reader gives it cut towards zero
    const char* fault; // what the line says after "<where> ", or null for no line
};

const NumberCase kNumberCases[] = {
    {nullptr, kMarks, eOutOfRange::kRefuse, 7, nullptr}, // absent: the fallback, silently
    {"3", kMarks, eOutOfRange::kRefuse, 3, nullptr},
    {" 4\t", kMarks, eOutOfRange::kRefuse, 4, nullptr}, // blanks around a number
    {"1.", kMarks, eOutOfRange::kRefuse, 1, nullptr},
    {"+.5", kMarks, eOutOfRange::kRefuse, 0.5, nullptr},
    {"0", kMarks, eOutOfRange::kRefuse, 0, nullptr},     // both ends belong to the range
    {"10", kMarks, eOutOfRange::kRefuse, 10, nullptr},
    {"2.5", kMarks, eOutOfRange::kRefuse, 2.5, nullptr},
    // Present but no number: named, and the fallback stands.
    {"", kMarks, eOutOfRange::kClamp, 7, "is \"\", no number; the value is refused"},
    {"abc", kMarks, eOutOfRange::kClamp, 7, "is \"abc\", no number; the value is refused"},
    {"NaN", kMarks, eOutOfRange::kClamp, 7, "is \"NaN\", no number; the value is refused"},
    {"-inf", kMarks, eOutOfRange::kClamp, 7, "is \"-inf\", no number; the value is refused"},
    // A number is the whole value: a text with a number in it is none.
    {"1O", kMarks, eOutOfRange::kClamp, 7, "is \"1O\", no number; the value is refused"},
    {"l00", kMarks, eOutOfRange::kClamp, 7, "is \"l00\", no number; the value is refused"},
    {"0x1F", kMarks, eOutOfRange::kClamp, 7, "is \"0x1F\", no number; the value is refused"},
    {"1.5f", kMarks, eOutOfRange::kClamp, 7, "is \"1.5f\", no number; the value is refused"},
    {"10px", kMarks, eOutOfRange::kClamp, 7, "is \"10px\", no number; the value is refused"},
    {"(3)", kMarks, eOutOfRange::kClamp, 7, "is \"(3)\", no number; the value is refused"},
    {"1e", kMarks, eOutOfRange::kClamp, 7, "is \"1e\", no number; the value is refused"},
    {"- 1", kMarks, eOutOfRange::kClamp, 7, "is \"- 1\", no number; the value is refused"},
    // Beyond the range: named as written, never wrapped, cut short or shown rounded.
    {"-1", kMarks, eOutOfRange::kRefuse, 7, "is -1, out of its range 0 to 10; the value is refused"},
    {"11", kMarks, eOutOfRange::kRefuse, 7, "is 11, out of its range 0 to 10; the value is refused"},
    {" 11 ", kMarks, eOutOfRange::kRefuse, 7, "is 11, out of its range 0 to 10; the value is refused"},
    {"2147483647", kMarks, eOutOfRange::kRefuse, 7, "is 2147483647, out of its range 0 to 10; the value is refused"},
    {"2147483648", kMarks, eOutOfRange::kRefuse, 7, "is 2147483648, out of its range 0 to 10; the value is refused"},
    {"-2147483648", kMarks, eOutOfRange::kRefuse, 7, "is -2147483648, out of its range 0 to 10; the value is refused"},
    {"99999999999", kMarks, eOutOfRange::kRefuse, 7, "is 99999999999, out of its range 0 to 10; the value is refused"},
    {"1e30", kMarks, eOutOfRange::kRefuse, 7, "is 1e30, out of its range 0 to 10; the value is refused"},
    // No finite number: refused even when clamping.
    {"1e999", kLayer, eOutOfRange::kClamp, 7, "is 1e999, out of its range -10000 to 10000; the value is refused"},
    {"2147483647", kLayer, eOutOfRange::kClamp, 10000, "is 2147483647, out of its range -10000 to 10000; 10000 is used"},
    {"-1e30", kLayer, eOutOfRange::kClamp, -10000, "is -1e30, out of its range -10000 to 10000; -10000 is used"},
    {"-10000", kLayer, eOutOfRange::kClamp, -10000, nullptr},
};

class RangedNumberTest : public ::testing::TestWithParam<NumberCase> {};

std::string LineOf(const char* fault)
{
    return std::string("ERROR: config/test/c_things.xml: checkmarks count ") + fault + "\n";
}

TEST_P(RangedNumberTest, AnAttributeIsReadWithinItsRangeAndAWrongOneIsNamedOnceAsWritten)
{
    const NumberCase& c = GetParam();
    enum eReader { kInt, kFloat, kPair };
    for (const eReader reader : {kInt, kFloat, kPair}) {
        const char* kind = reader == kInt ? "int" : reader == kFloat ? "float" : "pair";
        CV50::TXmlDocument document("config/test/c_things.xml");
        // The pair reader is given "5 <text>": its second number is the case's.
        const std::string text = std::string(reader == kPair ? "5 " : "") + (c.text ? c.text : "");
        const std::string attribute = c.text ? " count=\"" + text + "\"" : std::string();
        ASSERT_TRUE(document.LoadText("<things><checkmarks" + attribute + "/></things>"));
        const TiXmlElement* element = document.RootElement()->FirstChildElement("checkmarks");

        scripttest::TDebugCapture debug;
        double value = 0;
        switch (reader) {
        case kInt:
            value = Int(element, "count", c.range, 7, c.policy);
            break;
        case kFloat:
            value = Float(element, "count", c.range, 7.0f, c.policy);
            break;
        case kPair: {
            const CV50::TVec2 pair = Vec2(element, "count", c.range, c.policy, CV50::TVec2(6, 7));
            EXPECT_EQ(pair.x, c.text ? 5.0f : 6.0f) << "the first number of " << text;
            value = pair.y;
            break;
        }
        }
        const std::string log = debug.Take();
        const double expected = reader == kInt ? std::trunc(c.expected) : c.expected;
        EXPECT_EQ(float(value), float(expected)) << kind << " " << log;
        if (!c.fault) {
            EXPECT_EQ(log, "") << kind;
        } else if (reader != kPair) {
            EXPECT_EQ(log, LineOf(c.fault)) << kind;
        } else {
            // A pair's second number missing is the whole text named once.
            EXPECT_EQ(log.rfind("ERROR: config/test/c_things.xml: checkmarks count is ", 0), 0u) << log;
            EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RangedNumberTest, ::testing::ValuesIn(kNumberCases));

TEST(RangedNumberListTest, AListTooShortOrTooLongIsNamedOnceAndEachNumberOnItsOwn)
{
    const struct {
        const char* text;
        size_t found;
        double values[3];
        const char* log;
    } cases[] = {
        {"1 2 3", 3, {1, 2, 3}, ""},
        {"1, 2; 3 ;\n", 3, {1, 2, 3}, ""},
        // Words past the last value are not read: the whole text is named once, whatever they are.
        {"1, 2; 3 4", 3, {1, 2, 3}, "ERROR: f: list is \"1, 2; 3 4\", more than its 3 numbers; the rest is ignored\n"},
        {"1 2 3 x", 3, {1, 2, 3}, "ERROR: f: list is \"1 2 3 x\", more than its 3 numbers; the rest is ignored\n"},
        {"1 2 99 4", 3, {1, 2, -1}, "ERROR: f: list is 99, out of its range 0 to 10; the value is refused\n"},
        {"\t1,5;\n2 ", 3, {1, 5, 2}, ""}, // a list splits at its commas, where one number would be none
        {"1O 2 3", 3, {-1, 2, 3}, "ERROR: f: list is \"1O\", no number; the value is refused\n"},
        {"1 2 0x1F", 3, {1, 2, -1}, "ERROR: f: list is \"0x1F\", no number; the value is refused\n"},
        {"1 2", 2, {1, 2, -1}, "ERROR: f: list is \"1 2\", 2 of its 3 numbers; the missing ones are refused\n"},
        {"", 0, {-1, -1, -1}, "ERROR: f: list is \"\", no number; the value is refused\n"},
        // A word that is no number is named and keeps its place; the list is not named again.
        {"1 NaN 3", 3, {1, -1, 3}, "ERROR: f: list is \"NaN\", no number; the value is refused\n"},
        {"x", 1, {-1, -1, -1}, "ERROR: f: list is \"x\", no number; the value is refused\n"},
        {"1 99 2", 3, {1, -1, 2}, "ERROR: f: list is 99, out of its range 0 to 10; the value is refused\n"},
    };
    for (const auto& c : cases) {
        double values[3] = {-1, -1, -1};
        scripttest::TDebugCapture debug;
        EXPECT_EQ(Numbers(c.text, TPlace(CV50::str("f"), "list"), kMarks, eOutOfRange::kRefuse, values, 3), c.found)
            << c.text;
        EXPECT_EQ(debug.Take(), c.log) << c.text;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(values[i], c.values[i]) << c.text << " " << i;
    }
}

TEST(RangedNumberListTest, AnAttributeManyObjectsReadIsNamedOnceWhileItsDocumentStands)
{
    const std::string text = "<shop x=\"1e30\" y=\"5 -1e30\"/>";
    const std::string lines = "ERROR: shop.xml: shop x is 1e30, out of its range -10000 to 10000; 10000 is used\n"
                              "ERROR: shop.xml: shop y is -1e30, out of its range -10000 to 10000; -10000 is used\n";
    CV50::TXmlDocument document("shop.xml");
    ASSERT_TRUE(document.LoadText(text));
    scripttest::TDebugCapture debug;
    for (int button = 0; button < 31; ++button) {
        EXPECT_EQ(Float(document.RootElement(), "x", kLayer, 0, eOutOfRange::kClamp), 10000.0f);
        EXPECT_EQ(Vec2(document.RootElement(), "y", kLayer).y, -10000.0f);
    }
    EXPECT_EQ(debug.Take(), lines);
    // The document read again is a new one: named again, once.
    CV50::TXmlDocument again("shop.xml");
    ASSERT_TRUE(again.LoadText(text));
    scripttest::TDebugCapture debugAgain;
    for (int button = 0; button < 2; ++button) {
        Float(again.RootElement(), "x", kLayer, 0, eOutOfRange::kClamp);
        Vec2(again.RootElement(), "y", kLayer);
    }
    EXPECT_EQ(debugAgain.Take(), lines);
}

TEST(RangedNumberCastTest, AFloatCastToIntIsDefinedForEveryValue)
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
        EXPECT_EQ(ToInt(c.value), c.expected) << c.value;
}

TEST(RangedNumberCastTest, ANumberReadElsewhereIsHeldAndNamedWhereItCameFrom)
{
    const CV50::str where("config/x/rollercoaster.ini: [COMMON] quantity_of_cars_in_group_range");
    constexpr sRange kCount{0, 100};
    scripttest::TDebugCapture debug;
    double value = 1000;
    EXPECT_TRUE(Hold(value, kCount, where, eOutOfRange::kClamp));
    EXPECT_EQ(value, 100);
    value = -5;
    EXPECT_FALSE(Hold(value, kCount, where, eOutOfRange::kRefuse));
    EXPECT_EQ(value, -5) << "a refused value is left for the reader to replace";
    value = 2147483647;
    EXPECT_TRUE(Hold(value, kCount, TPlace(CV50::str("hero.anm"), "frame x"), eOutOfRange::kClamp));
    EXPECT_EQ(debug.Take(),
              "ERROR: " + std::string(where.get_utf8()) + " is 1000, out of its range 0 to 100; 100 is used\n"
              "ERROR: " + std::string(where.get_utf8()) + " is -5, out of its range 0 to 100; the value is refused\n"
              "ERROR: hero.anm: frame x is 2147483647, out of its range 0 to 100; 100 is used\n");
}

// A setting of the configuration is read whole, as every number is: "12abc" is no number, never
// 12. Read again each frame (the modelled video memory) or at each movie, a wrong value is named
// once while its reader stands, and the reader keeps its fallback.
TEST(RangedNumberSettingTest, ASettingIsReadWholeAndAWrongOneNamedOnce)
{
    constexpr sRange kBytes{0, 2147483647};
    const struct {
        const char* value;
        int expected;
        const char* fault; // after "ERROR: setting virtualvram ", or null for no line
    } cases[] = {
        {"", -1, nullptr}, // absent
        {"54525952", 54525952, nullptr},
        {" 1048576 ", 1048576, nullptr},
        {"12abc", -1, "is \"12abc\", no number; the value is refused"},
        {"0x100", -1, "is \"0x100\", no number; the value is refused"},
        {"-5", -1, "is -5, out of its range 0 to 2147483647; the value is refused"},
    };
    const CV50::str key(CV50::TPlatform::kVirtualVRAM);
    const CV50::str before = CV50::TPlatform::GetConfig(key);
    for (const auto& c : cases) {
        CV50::TPlatform::SetConfig(key, CV50::str(c.value));
        scripttest::TDebugCapture debug;
        std::set<CV50::str> named;
        EXPECT_EQ(SettingInt(CV50::TPlatform::kVirtualVRAM, kBytes, -1, named), c.expected) << c.value;
        EXPECT_EQ(SettingInt(CV50::TPlatform::kVirtualVRAM, kBytes, -1, named), c.expected) << c.value;
        EXPECT_EQ(debug.Take(), c.fault ? "ERROR: setting virtualvram " + std::string(c.fault) + "\n" : "") << c.value;
    }
    CV50::TPlatform::SetConfig(key, before);

    // The movie host's version setting: named once over its starts, and no version it asks for.
    CV50::TPlatform::SetConfig(CV50::str("flashmajorversion"), CV50::str("12abc"));
    scripttest::TDebugCapture debug;
    CV50::TFlashHost host{CV50::str("movie.swf")};
    EXPECT_FALSE(host.Start(false, false, false));
    EXPECT_FALSE(host.Start(false, true, false));
    EXPECT_EQ(debug.Take(), "ERROR: setting flashmajorversion is \"12abc\", no number; the value is refused\n");
    CV50::TPlatform::SetConfig(CV50::str("flashmajorversion"), CV50::str());
}

} // namespace
