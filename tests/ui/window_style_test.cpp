// Style look-ups: the window's table, then the default style and its parents.
#include "script/lua_value.h"
#include "script/script.h"
#include "ui/window_style.h"

#include "script/script_test_support.h"

#include <climits>
#include <cmath>

using namespace CV50;
using scripttest::ScriptTest;
using scripttest::TDebugCapture;

namespace {

// The bounds lie far outside the numbers read with this range (-2.9 to 12), so those tests see the
// look-up and the conversion but no range report.
constexpr rangedNumber::sRange kAny{-1e9, 1e9};

// Two globals feed the look-ups: gCurrentDefaultStyle, a chain of three nested tables, and window,
// which mStyle reads first. The same key sits at several depths on purpose: font is 'mono' in the
// window, 'sans' in the default style and 'serif' in its parent, so the result tells which table
// answered.
class WindowStyleTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Run("gCurrentDefaultStyle = { scale = 2, font = 'sans', parent = { font = 'serif', size = 12,"
            "                         parent = { deep = 7 } } }"
            "window = { font = 'mono', ratio = 2.9, neg = -2.9, flag = 'true', on = 1, num = 5,"
            "           col = {1, 0.5}, parent = { colour = 1 }, handler = 3 }");
        // Asking for one result leaves the table on the Lua stack, where the TLuaTable constructor
        // picks it up, so nothing may be pushed between these two lines.
        mScript->DoLuaString("return window", -1, 1);
        mTable = std::make_unique<TLuaTable>(L());
        mStyle = std::make_unique<TWindowStyle>(mTable.get());
    }

    std::unique_ptr<TLuaTable> mTable;
    // Built on the raw pointer of mTable and declared after it, so that it is destroyed first.
    std::unique_ptr<TWindowStyle> mStyle;
};

TEST_F(WindowStyleTest, KeysFallBackThroughTheDefaultStyleAndItsParents)
{
    // Look-ups push tables and values while they walk the chain; comparing the top afterwards
    // shows that hits at various depths and misses alike leave the stack balanced.
    const int top = lua_gettop(L());
    EXPECT_EQ(mStyle->GetString("font", "none"), str("mono"));
    EXPECT_EQ(mStyle->GetFloat("scale", kAny, 1), 2) << "from the default style";
    EXPECT_EQ(mStyle->GetFloat("size", kAny, 1), 12) << "from the default style's parent";
    EXPECT_EQ(mStyle->GetFloat("deep", kAny, 1), 7) << "and its parent";
    EXPECT_EQ(mStyle->GetFloat("colour", kAny, -1), -1) << "the window's own parent is not followed";
    EXPECT_EQ(mStyle->GetFloat("missing", kAny, 9), 9);
    EXPECT_EQ(mStyle->GetString("num", ""), str("5"));
    EXPECT_EQ(lua_gettop(L()), top);

    // mStyle was built while the default style still existed. Getting 1 instead of 2 for scale
    // shows that the global is read at look-up time and not kept from construction, and that nil
    // there is tolerated.
    Run("gCurrentDefaultStyle = nil");
    EXPECT_EQ(mStyle->GetFloat("scale", kAny, 1), 1);
}

TEST_F(WindowStyleTest, TypedGetters)
{
    EXPECT_EQ(mStyle->GetInt("ratio", kAny, 0), 2);
    // Tells truncation from rounding down: flooring -2.9 would give -3.
    EXPECT_EQ(mStyle->GetInt("neg", kAny, 0), -2);
    EXPECT_TRUE(mStyle->GetBool("on", false));
    EXPECT_TRUE(mStyle->GetBool("missing", true));
    {
        TDebugCapture capture;
        // The text 'true' is not a boolean. The result is false with a log line, not the default
        // true, which is kept for absent keys such as "missing" above.
        EXPECT_FALSE(mStyle->GetBool("flag", true));
        EXPECT_EQ(capture.Take(), "PopBool used on lua string true\n");
    }
    const TColor fallback(0, 0, 1, 1);
    EXPECT_EQ(mStyle->GetColor("num", fallback).b, 1.f) << "a number is no colour";
    // The table has two elements. Blue and alpha come out as 0 although the fallback has 1 for
    // both, so a short colour table is not filled up from the fallback.
    const TColor c = mStyle->GetColor("col", fallback);
    EXPECT_EQ(c.r, 1.f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.f);
    EXPECT_EQ(c.a, 0.f);

    // GetTable and GetFunction return objects the caller must delete, or null, hence the
    // unique_ptr around the results that are expected to exist.
    std::unique_ptr<TLuaTable> col(mStyle->GetTable("col"));
    ASSERT_TRUE(col);
    EXPECT_EQ(col->GetSize(), 2);
    EXPECT_EQ(mStyle->GetTable("num"), nullptr);
    std::unique_ptr<TLuaFunction> handler(mStyle->GetFunction("handler"));
    EXPECT_TRUE(handler) << "any value found is taken";
    EXPECT_EQ(mStyle->GetFunction("missing"), nullptr);
}

TEST_F(WindowStyleTest, AParentLoopEndsTheLookup)
{
    // Replaces the innermost table by the outermost one, so the parent chain becomes a circle. A
    // key found nowhere would be searched for without end; the look-up has to give up, log an
    // error and return the default 9.
    Run("gCurrentDefaultStyle.parent.parent = gCurrentDefaultStyle");
    TDebugCapture capture;
    EXPECT_EQ(mStyle->GetFloat("missing", kAny, 9), 9);
    EXPECT_NE(capture.Take().find("ERROR: "), std::string::npos);
}

// Every number of a style is held to the range of what it means: a value out of it, or present
// but no number, is one line naming the window, the key and the value as written, once for the
// window however often it is read; only an absent key falls back silently. The window's own
// values, numbers and texts, and a table's element.
TEST_F(WindowStyleTest, NumbersAreHeldToTheirRangeWithOneLineEach)
{
    // 1e39 fits a Lua number but not a float (largest about 3.4e38), so the report can show it as
    // written only if the check precedes the narrowing. 0/0 and 1/0 make the nan and the infinity.
    Run("panel = { name = 'panel', x = 512, text = '300', huge = 1e39, low = -2147483648, nan = 0/0,"
        "          inf = 1/0, word = 'abc', empty = '', flag = true, far = '1e30', font = { 'sans', 1e39 },"
        "          tint = { 1e39, -1, 0.5 } }");
    lua_getglobal(L(), "panel");
    TLuaTable table(L());
    const TWindowStyle style(&table);
    constexpr rangedNumber::sRange kPosition{-100000, 100000};
    // A finite number out of range depends on the policy: huge becomes 100000 with kClamp but the
    // fallback 7 with kRefuse. A value that is no number, infinity included, has no nearest bound
    // to go to, so both policies give 7.
    const struct {
        const char* key;
        float clamped;  // kClamp's value
        int refused;    // GetInt's value when refused (fallback 7)
        const char* line; // null: none
    } cases[] = {
        {"x", 512, 512, nullptr},
        {"text", 300, 300, nullptr},
        {"absent", 7, 7, nullptr},
        {"huge", 100000, 7, "ERROR: panel: style huge is 1e+39, out of its range -100000 to 100000; "},
        {"low", -100000, 7, "ERROR: panel: style low is -2147483648, out of its range -100000 to 100000; "},
        {"far", 100000, 7, "ERROR: panel: style far is 1e30, out of its range"},
        {"nan", 7, 7, "ERROR: panel: style nan is \"" /* nan or -nan, as Lua writes it */},
        {"inf", 7, 7, "ERROR: panel: style inf is \"inf\", no number; the value is refused"},
        {"word", 7, 7, "ERROR: panel: style word is \"abc\", no number; the value is refused"},
        {"empty", 7, 7, "ERROR: panel: style empty is \"\", no number; the value is refused"},
        {"flag", 7, 7, "ERROR: panel: style flag is \"boolean\", no number; the value is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TDebugCapture capture;
        const int top = lua_gettop(L());
        EXPECT_FLOAT_EQ(style.GetFloat(c.key, kPosition, 7, rangedNumber::eOutOfRange::kClamp), c.clamped);
        EXPECT_EQ(lua_gettop(L()), top);
        const std::string log = capture.Take();
        if (c.line) {
            // rfind from position 0 is a prefix test, as some expected lines are given only in
            // part; the search from position 1 then finds a second report if there is one.
            EXPECT_EQ(log.rfind(c.line, 0), 0u) << log;
            EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << "one line: " << log;
        } else {
            EXPECT_EQ(log, "");
        }
        // Read again, by another reader and through another style over the same table: named already.
        TDebugCapture again;
        EXPECT_EQ(style.GetInt(c.key, kPosition, 7, rangedNumber::eOutOfRange::kRefuse), c.refused);
        // The temporary style shares nothing with the first but the table, so the memory of
        // reported keys must not live in the TWindowStyle object.
        EXPECT_EQ(TWindowStyle(&table).GetInt(c.key, kPosition, 7, rangedNumber::eOutOfRange::kRefuse), c.refused);
        EXPECT_EQ(lua_gettop(L()), top);
        EXPECT_EQ(again.Take(), "");
        EXPECT_EQ(style.Named(c.key), c.line != nullptr);
    }
    TDebugCapture capture;
    // Elements count from 1 as in Lua, so 2 is the 1e39 after 'sans'. With no policy given, the
    // value is clamped. The exact log below also proves that the absent element and the key that
    // is no table stay silent.
    EXPECT_FLOAT_EQ(style.GetFloat("font", 2, rangedNumber::sRange{0, 10000}, 16), 10000);
    EXPECT_FLOAT_EQ(style.GetFloat("font", 3, rangedNumber::sRange{0, 10000}, 16), 16) << "absent";
    EXPECT_FLOAT_EQ(style.GetFloat("x", 2, rangedNumber::sRange{0, 10000}, 16), 16) << "no table";
    EXPECT_EQ(capture.Take(), "ERROR: panel: style font[2] is 1e+39, out of its range 0 to 10000; 10000 is used\n");
    TDebugCapture colour;
    // Components are held to 0 to 1 and reported one by one: 1e39 becomes 1, -1 becomes 0, 0.5
    // passes.
    const TColor tint = style.GetColor("tint", TColor(1, 1, 1, 1));
    EXPECT_EQ(tint.r, 1.0f);
    EXPECT_EQ(tint.g, 0.0f);
    EXPECT_EQ(tint.b, 0.5f);
    EXPECT_EQ(tint.a, 0.0f) << "missing";
    EXPECT_EQ(colour.Take(), "ERROR: panel: style tint[1] is 1e+39, out of its range 0 to 1; 1 is used\n"
                             "ERROR: panel: style tint[2] is -1, out of its range 0 to 1; 0 is used\n");
}

} // namespace

// The unranged getters: the value as a number (a text only when all of it is one), 0 for a
// value that is no number with its one line, the default only when nothing is found; GetInt cuts
// toward zero.
TEST_F(WindowStyleTest, TheUnrangedGettersReadAnyNumberAndZeroForNone)
{
    // The odd text ends in a letter O, not a zero. Hexadecimal text is refused as well, though
    // Lua's own conversion would take it, while blanks around 12 do no harm.
    Run("plain = { name = 'plain', ratio = 2.9, neg = -2.9, text = ' 12 ', odd = '1O', hex = '0x1F',"
        "          huge = 1e30, word = 'abc', list = { 1 }, nan = 0/0 }");
    lua_getglobal(L(), "plain");
    TLuaTable table(L());
    const TWindowStyle style(&table);
    // Shows 0 and the default 9 apart: 9 means nothing was found, 0 with named set means a value
    // was found that is no number. 1e30 is a valid number, but as an int it stops at INT_MAX,
    // since a plain cast out of range is undefined.
    const struct {
        const char* key;
        double number;
        int whole;
        bool named;
    } cases[] = {
        {"ratio", 2.9, 2, false},
        {"neg", -2.9, -2, false},
        {"text", 12, 12, false},
        {"huge", 1e30, INT_MAX, false},
        {"scale", 2, 2, false}, // from the default style
        {"missing", 9, 9, false},
        {"odd", 0, 0, true},
        {"hex", 0, 0, true},
        {"word", 0, 0, true},
        {"list", 0, 0, true},
        {"nan", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int top = lua_gettop(L());
        TDebugCapture capture;
        EXPECT_EQ(style.GetNumber(c.key, 9), c.number);
        const std::string log = capture.Take();
        // With position 0, rfind yields either 0 or npos, so one comparison covers both the
        // reported and the silent cases.
        EXPECT_EQ(log.rfind("ERROR: plain: style ", 0), c.named ? 0u : std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << "one line: " << log;
        EXPECT_EQ(style.GetInt(c.key, 9), c.whole);
        EXPECT_EQ(lua_gettop(L()), top);
    }
}
