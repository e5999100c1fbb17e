// Publishing methods to Lua: argument conversion by position, results, replaced globals,
// the liveness guard and table arguments.
#include "script/lua_bind.h"
#include "script/message_lua.h"
#include "script_test_support.h"

#include <climits>

using namespace CV50;
using scripttest::ScriptTest;
using scripttest::TDebugCapture;

namespace {

// The object whose methods the tests publish. Most methods hand their converted argument straight
// back, so a script expression shows what the conversion did, while Take stores its arguments in
// public fields for the C++ side to compare. The id tells probes apart when several are published
// under one name.
class TBindProbe : public TLuaBindable {
public:
    explicit TBindProbe(int id = 0) : mId(id) {}

    void Take(str text, int a, int b)
    {
        mText = text;
        mA = a;
        mB = b;
    }
    int Int(int value) { return value; }
    unsigned Unsigned(unsigned value) { return value; }
    bool Bool(bool value) { return value; }
    double Half(float value) { return value / 2; }
    str Echo(str const& text) const { return text; }
    int Id() { return mId; }
    virtual str Kind() { return "probe"; }
    // Elements are read with Lua's keys, counted from 1, and a missing one adds 0. The pointer
    // belongs to the binding, not to the probe.
    double SumAndKeep(TLuaTable* table)
    {
        mKept = table;
        return table->GetNumber(1.0, 0) + table->GetNumber(2.0, 0);
    }
    bool IsNull(TMessage* message) { return message == nullptr; }
    // A raw method gets the Lua state itself instead of converted arguments. It pushes its own
    // results and returns how many there are.
    int Raw(lua_State* L)
    {
        lua_pushnumber(L, lua_gettop(L) * 10 + mId);
        return 1;
    }

    str mText;
    // Both start at -1 so that a nil converted to 0 can be told from a method that was never
    // called.
    int mA = -1, mB = -1;
    int mId;
    TLuaTable* mKept = nullptr;
};

class TBindDerivedProbe : public TBindProbe {
public:
    str Kind() override { return "derived"; }
};

int BindTestTwice(int value)
{
    return value * 2;
}

class LuaBindTest : public ScriptTest {
protected:
    // The object is passed as a TBindProbe whatever its real class, and the method's type is
    // deduced, so one helper serves methods of any signature.
    template <class M>
    void Publish(const char* name, TBindProbe* probe, M method)
    {
        lua_pushdirectclosure(L(), probe, method);
        // Takes the closure off the stack and replaces whatever the name held before.
        lua_setglobal(L(), name);
    }

    TBindProbe mProbe{7};
};

TEST_F(LuaBindTest, ArgumentsConvertByPosition)
{
    Publish("Take", &mProbe, &TBindProbe::Take);
    // Text that reads as a number converts, so '12' arrives as 12, and nil arrives as 0.
    Run("Take('a', '12', nil)");
    EXPECT_EQ(mProbe.mText, str("a"));
    EXPECT_EQ(mProbe.mA, 12);
    EXPECT_EQ(mProbe.mB, 0);
    Run("Take(2.5)"); // numbers give their text; missing arguments convert as nil
    EXPECT_EQ(mProbe.mText, str("2.5"));
    EXPECT_EQ(mProbe.mA, 0);
    // A table has no text and gives an empty string, and a boolean is no number and gives 0.
    // Neither raises a Lua error.
    Run("Take({}, true)");
    EXPECT_EQ(mProbe.mText, str(""));
    EXPECT_EQ(mProbe.mA, 0);
}

TEST_F(LuaBindTest, NumberAndTruthConversions)
{
    Publish("Int", &mProbe, &TBindProbe::Int);
    Publish("Unsigned", &mProbe, &TBindProbe::Unsigned);
    Publish("Bool", &mProbe, &TBindProbe::Bool);
    Publish("Half", &mProbe, &TBindProbe::Half);
    struct Case {
        const char* call;
        const char* expected;
    };
    // Fractions are cut towards zero, and NaN or a value outside the int range gives the smallest
    // int. Unsigned takes the same path: 3e9 does not fit an int, becomes -2147483648, and that
    // read as unsigned is 2147483648. Truth follows Lua, where 0 and the empty string are true.
    const Case cases[] = {
        {"Int(2.9)", "2"},
        {"Int(-2.9)", "-2"},
        {"Int('12')", "12"},
        {"Int('x')", "0"},
        {"Int(nil)", "0"},
        {"Int(3e9)", "-2147483648"},
        {"Int(-3e9)", "-2147483648"},
        {"Int(0/0)", "-2147483648"},
        {"Int(2147483647)", "2147483647"},
        {"Unsigned(7.9)", "7"},
        {"Unsigned(3e9)", "2147483648"},
        {"Bool(0)", "true"},
        {"Bool('')", "true"},
        {"Bool(nil)", "false"},
        {"Bool(false)", "false"},
        {"Bool()", "false"},
        {"Half(3)", "1.5"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Eval(c.call), c.expected) << c.call;
}

TEST_F(LuaBindTest, ResultsFreeFunctionsConstAndVirtualMembers)
{
    Publish("Echo", &mProbe, &TBindProbe::Echo);
    // The comparison is made inside Lua, so the zero byte must survive the way in and the way out
    // for the two strings to be equal.
    EXPECT_EQ(Eval("Echo('a\\0b') == 'a\\0b'"), "true") << "text keeps zero bytes";
    // select('#') counts results, which tells one returned value from none or from an extra nil.
    EXPECT_EQ(Eval("select('#', Echo('x'))"), "1");

    lua_pushdirectclosure(L(), &BindTestTwice);
    lua_setglobal(L(), "Twice");
    EXPECT_EQ(Eval("Twice(21)"), "42");

    TBindDerivedProbe derived;
    // The member pointer names the base method, yet the call goes through the virtual table and
    // reaches the override.
    Publish("Kind", &derived, &TBindProbe::Kind);
    EXPECT_EQ(Eval("Kind()"), "derived");

    lua_pushfunctorclosureex(L(), &mProbe, &TBindProbe::Raw);
    lua_setglobal(L(), "Raw");
    // Two arguments on the stack and an id of 7 give 2 * 10 + 7 = 27, so the method saw just its
    // own arguments.
    EXPECT_EQ(Eval("Raw(1, 2)"), "27") << "raw functions see the stack themselves";

    Publish("Take", &mProbe, &TBindProbe::Take);
    EXPECT_EQ(Eval("select('#', Take('x'))"), "0") << "void methods return nothing";
}

TEST_F(LuaBindTest, ALaterObjectReplacesTheGlobal)
{
    TBindProbe second(8);
    Publish("Id", &mProbe, &TBindProbe::Id);
    Publish("Id", &second, &TBindProbe::Id);
    EXPECT_EQ(Eval("Id()"), "8");
}

// An object going away clears only what still calls it: the panel of a level tried again is
// built, and publishes its Start, before the old panel is deleted.
TEST_F(LuaBindTest, UnsettingAGlobalLeavesALaterObjectsOwn)
{
    auto old = std::make_unique<TBindProbe>(3);
    TBindProbe later(8);
    Publish("Id", old.get(), &TBindProbe::Id);
    Publish("Id", &later, &TBindProbe::Id);
    // The old object must still exist for this call, as it is passed by reference to be compared
    // with the owner of the closure. The global now belongs to the later probe, so nothing is
    // cleared.
    lua_unsetglobalof(L(), "Id", *old);
    old.reset();
    EXPECT_EQ(Eval("Id()"), "8");

    // Here the owner matches, so the global is set to nil.
    lua_unsetglobalof(L(), "Id", later);
    EXPECT_EQ(Eval("type(Id)"), "nil");

    // Whatever else the name holds stays: a Lua function, a plain C function, a number.
    Run("Id = function() return 5 end");
    lua_unsetglobalof(L(), "Id", later);
    EXPECT_EQ(Eval("Id()"), "5");
    // A free function is published without an object, so there is no owner to match and the global
    // has to survive.
    lua_pushdirectclosure(L(), &BindTestTwice);
    lua_setglobal(L(), "Id");
    lua_unsetglobalof(L(), "Id", later);
    EXPECT_EQ(Eval("Id(4)"), "8");
    Run("Id = 1");
    lua_unsetglobalof(L(), "Id", later);
    EXPECT_EQ(Eval("Id"), "1");
    // Each kind of value has been looked at by now, so an empty stack shows that the call cleans
    // up on the paths that clear and on those that leave the global alone.
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaBindTest, CallingAfterTheObjectIsGoneAnswersNil)
{
    // Held by a unique_ptr so that the object can be destroyed while Lua still has closures that
    // point to it.
    auto probe = std::make_unique<TBindProbe>(3);
    Publish("Id", probe.get(), &TBindProbe::Id);
    lua_pushfunctorclosureex(L(), probe.get(), &TBindProbe::Raw);
    lua_setglobal(L(), "Raw");
    EXPECT_EQ(Eval("Id()"), "3");
    probe.reset();

    TDebugCapture capture;
    // The call is stopped before the method runs: it returns nil and writes an error, and the
    // script carries on. Raw closures have the same guard.
    EXPECT_EQ(Eval("Id(1)"), "nil");
    EXPECT_EQ(Eval("Raw()"), "nil");
    const std::string out = capture.Take();
    // Publish gives the name to lua_setglobal and not to the closure, so the name in the report
    // comes from the Lua side at the time of the call.
    EXPECT_NE(out.find("ERROR: Lua called Id after its object was destroyed"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: Lua called Raw"), std::string::npos) << out;
    Run("collectgarbage()"); // the closures' blocks are released cleanly
}

TEST_F(LuaBindTest, TableArgumentsLiveUntilTheNextRun)
{
    Publish("Sum", &mProbe, &TBindProbe::SumAndKeep);
    // The weak table does not keep t alive, and t is out of scope when the collector runs, so a
    // surviving entry means the binding still holds the argument. The answer is stored in a global
    // because it has to be taken before this run ends.
    Run("weak = setmetatable({}, {__mode = 'v'})"
        "do local t = {1, 2.5}; weak[1] = t; total = Sum(t) end "
        "collectgarbage(); keptAfterCall = weak[1] ~= nil");
    EXPECT_EQ(Eval("total"), "3.5");
    EXPECT_EQ(Eval("keptAfterCall"), "true");
    // Starting another run lets go of the arguments kept from the last one, so the collector can
    // now clear the weak entry.
    Run("collectgarbage(); keptAfterNextRun = weak[1] ~= nil");
    EXPECT_EQ(Eval("keptAfterNextRun"), "false");

    // A non-table argument reads as an empty table.
    EXPECT_EQ(Eval("Sum(5)"), "0");
}

TEST_F(LuaBindTest, MessageArgumentsAreChecked)
{
    Publish("IsNull", &mProbe, &TBindProbe::IsNull);
    lua_pushdirectclosure(L(), &CreateNamedMessage);
    lua_setglobal(L(), "CreateNamedMessage");
    EXPECT_EQ(Eval("IsNull(nil)"), "true");
    EXPECT_EQ(Eval("IsNull(CreateNamedMessage(3, 'ok'))"), "false");
    TDebugCapture capture;
    // A table also arrives as null, but unlike nil it is reported with the position and type of
    // the argument. The capture is started first to catch that report.
    EXPECT_EQ(Eval("IsNull({})"), "true");
    EXPECT_NE(capture.Take().find("ERROR: argument 1 is a table, not a message"), std::string::npos);
}

} // namespace
