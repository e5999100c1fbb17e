// Style look-ups: the window's table, then the default style and its parents.
#include "script/lua_value.h"
#include "script/script.h"
#include "ui/window_style.h"

#include "script/script_test_support.h"

using namespace CV50;
using scripttest::ScriptTest;
using scripttest::TDebugCapture;

namespace {

class WindowStyleTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Run("gCurrentDefaultStyle = { scale = 2, font = 'sans', parent = { font = 'serif', size = 12,"
            "                         parent = { deep = 7 } } }"
            "window = { font = 'mono', ratio = 2.9, neg = -2.9, flag = 'true', on = 1, num = 5,"
            "           col = {1, 0.5}, parent = { colour = 1 }, handler = 3 }");
        mScript->DoLuaString("return window", -1, 1);
        mTable = std::make_unique<TLuaTable>(L());
        mStyle = std::make_unique<TWindowStyle>(mTable.get());
    }

    std::unique_ptr<TLuaTable> mTable;
    std::unique_ptr<TWindowStyle> mStyle;
};

TEST_F(WindowStyleTest, KeysFallBackThroughTheDefaultStyleAndItsParents)
{
    const int top = lua_gettop(L());
    EXPECT_EQ(mStyle->GetString("font", "none"), str("mono"));
    EXPECT_EQ(mStyle->GetNumber("scale", 1), 2) << "from the default style";
    EXPECT_EQ(mStyle->GetNumber("size", 1), 12) << "from the default style's parent";
    EXPECT_EQ(mStyle->GetNumber("deep", 1), 7) << "and its parent";
    EXPECT_EQ(mStyle->GetNumber("colour", -1), -1) << "the window's own parent is not followed";
    EXPECT_EQ(mStyle->GetNumber("missing", 9), 9);
    EXPECT_EQ(mStyle->GetString("num", ""), str("5"));
    EXPECT_EQ(lua_gettop(L()), top);

    Run("gCurrentDefaultStyle = nil");
    EXPECT_EQ(mStyle->GetNumber("scale", 1), 1);
}

TEST_F(WindowStyleTest, TypedGetters)
{
    EXPECT_EQ(mStyle->GetInt("ratio", 0), 2);
    EXPECT_EQ(mStyle->GetInt("neg", 0), -2);
    EXPECT_TRUE(mStyle->GetBool("on", false));
    EXPECT_TRUE(mStyle->GetBool("missing", true));
    {
        TDebugCapture capture;
        EXPECT_FALSE(mStyle->GetBool("flag", true));
        EXPECT_EQ(capture.Take(), "PopBool used on lua string true\n");
    }
    const TColor fallback(0, 0, 1, 1);
    EXPECT_EQ(mStyle->GetColor("num", fallback).b, 1.f) << "a number is no colour";
    const TColor c = mStyle->GetColor("col", fallback);
    EXPECT_EQ(c.r, 1.f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.f);
    EXPECT_EQ(c.a, 0.f);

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
    Run("gCurrentDefaultStyle.parent.parent = gCurrentDefaultStyle");
    TDebugCapture capture;
    EXPECT_EQ(mStyle->GetNumber("missing", 9), 9);
    EXPECT_NE(capture.Take().find("ERROR: "), std::string::npos);
}

} // namespace
