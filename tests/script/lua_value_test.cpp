// Registry-held values and the table reader.
#include "script/lua_value.h"
#include "script_test_support.h"

using namespace CV50;
using scripttest::ScriptTest;

namespace {

// Fixture for the wrappers that hold a Lua value from C++. A test runs a chunk that leaves one
// value on the stack, builds a wrapper from it and then reads through the wrapper.
class LuaValueTest : public ScriptTest {
protected:
    // A handle of the value of the expression.
    std::unique_ptr<TLuaTable> Table(const char* expression)
    {
        const std::string text = std::string("return ") + expression;
        // Asks for one result, which is left on top of the stack for the TLuaTable constructor to
        // pick up.
        mScript->DoLuaString(text.c_str(), -1, 1);
        return std::make_unique<TLuaTable>(L());
    }
};

TEST_F(LuaValueTest, TableGettersAndDefaults)
{
    // The last 'x' has no key, so it becomes element 3 after 'first' and 2. The size counts these
    // three and none of the named entries.
    auto t = Table("{ 'first', 2, name = 'n', count = 3, nested = {}, flag = true, colour = {1, 0.5}, 'x' }");
    // Taken once the table is held, so the comparison further down covers just the getters.
    const int top = lua_gettop(L());
    EXPECT_EQ(t->GetSize(), 3);
    EXPECT_EQ(t->GetString(1.0), str("first"));
    EXPECT_EQ(t->GetString(2.0), str("2")) << "numbers give their text";
    EXPECT_EQ(t->GetString("nested", "default"), str("")) << "a table is no text, but it is there";
    EXPECT_EQ(t->GetString("flag", "default"), str(""));
    EXPECT_EQ(t->GetString("missing", "default"), str("default"));
    EXPECT_EQ(t->GetNumber("count"), 3);
    // The default stands in for a missing entry, not for one of the wrong type, so the 9 is
    // ignored here and used for "missing".
    EXPECT_EQ(t->GetNumber("name", 9), 0) << "non-numbers give 0";
    EXPECT_EQ(t->GetNumber("missing", 9), 9);
    // When the entry is missing nothing is pushed. When it is there, one value is left on the
    // stack for the caller to pop.
    EXPECT_FALSE(t->PushValue("missing"));
    ASSERT_TRUE(t->PushValue("count"));
    lua_pop(L(), 1);
    // Element 1 is text, and an entry that is not a table gives null, not an empty table.
    EXPECT_EQ(t->GetTable(1.0), nullptr);
    EXPECT_EQ(lua_gettop(L()), top);

    auto colours = Table("{ {1, 0.5}, 'red' }");
    // The nested table comes back as a raw pointer that the caller owns.
    std::unique_ptr<TLuaTable> inner(colours->GetTable(1.0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetNumber(2.0), 0.5);
}

TEST_F(LuaValueTest, AColourTakesTheDefaultsComponentsForMissingElements)
{
    auto colours = Table("{ {1, 0.5}, 'red', {0.25, 'x', 0.75, 0.5, 9}, {}, {[3] = 0.5} }");
    // The four components all differ, so a default put in the wrong place would show.
    const TColor fallback(0.1f, 0.2f, 0.3f, 1);
    const struct {
        double index;
        TColor expected;
    } cases[] = {
        {1, TColor(1, 0.5f, 0.3f, 1)},         // elements 3 and 4 from the default
        {2, fallback},                         // not a table: the default
        {3, TColor(0.25f, 0, 0.75f, 0.5f)},    // a non-number element is 0; a fifth is not read
        {4, fallback},                         // an empty table: every component the default's
        {5, TColor(0.1f, 0.2f, 0.5f, 1)},      // a gap before an element
        {6, fallback},                         // no element at all
    };
    const int top = lua_gettop(L());
    for (const auto& c : cases) {
        const TColor colour = colours->GetColor(c.index, fallback);
        // Exact comparison works because each expected component is either the default's own float
        // or a value such as 0.25 or 0.5 that a float holds exactly.
        EXPECT_EQ(colour.r, c.expected.r) << c.index;
        EXPECT_EQ(colour.g, c.expected.g) << c.index;
        EXPECT_EQ(colour.b, c.expected.b) << c.index;
        EXPECT_EQ(colour.a, c.expected.a) << c.index;
    }
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(LuaValueTest, ANonTableReadsAsEmpty)
{
    // The wrapper can be built from any value. Its getters then act as if each entry were missing
    // and return the defaults.
    auto t = Table("42");
    EXPECT_EQ(t->GetSize(), 0);
    EXPECT_EQ(t->GetString("a", "d"), str("d"));
    EXPECT_EQ(t->GetNumber(1.0, 4), 4);
}

TEST_F(LuaValueTest, AWrapperKeepsItsValueAliveExactlyAsLongAsItLives)
{
    // The weak table is the one place in the script that refers to the new table, so the entry
    // lasts just as long as something in C++ holds it.
    Run("weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}");
    mScript->DoLuaString("return weak[1]", -1, 1);
    auto held = std::make_unique<TLuaObjectWrapper>(L());
    TLuaObjectWrapper copy(*held);
    // The original goes before the collection. If the copy shared its registry entry, the value
    // would be lost here.
    held.reset();
    Run("collectgarbage()");
    EXPECT_EQ(Eval("weak[1] ~= nil"), "true") << "the copy has its own entry";
    // Puts the held value on the stack, and the caller has to pop it.
    copy.Push();
    EXPECT_TRUE(lua_istable(L(), -1));
    lua_pop(L(), 1);
}

TEST_F(LuaValueTest, DestroyingTheWrapperLetsTheValueGo)
{
    Run("weak = setmetatable({}, {__mode = 'v'}); weak[1] = function() end");
    mScript->DoLuaString("return weak[1]", -1, 1);
    {
        // The inner block ends the wrapper's life before the second collection, which the last
        // check depends on.
        TLuaFunction function(L());
        Run("collectgarbage()");
        EXPECT_EQ(Eval("weak[1] ~= nil"), "true");
    }
    Run("collectgarbage()");
    // The value can go only if no stack slot holds it either, so the result of the chunk must have
    // been taken off the stack as well.
    EXPECT_EQ(Eval("weak[1] ~= nil"), "false");
}

} // namespace
