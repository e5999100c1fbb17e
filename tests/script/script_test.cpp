// The script host: running text and functions, error reporting, coroutines that wait for
// messages (also from inside dofile), calls arriving while a coroutine waits, and the "nojit"
// configuration.
#include "core/platform.h"
#include "fs/fs_test_support.h"
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "script/message_lua.h"
#include "script_test_support.h"

using namespace CV50;
using scripttest::ScriptTest;
using scripttest::TDebugCapture;

namespace {

// Lua "Wait()": the coroutine yields until the host resumes it; the resume values are its results.
int ScriptTestWait(lua_State* L)
{
    // lua_yield has to be the return expression of the C function. The zero means the host
    // receives no values from the yield.
    return lua_yield(L, 0);
}

void ScriptTestPublishWait(lua_State* L)
{
    // Coroutines share the globals of the state they were created from, so publishing once on the
    // main state also serves code that runs inside a coroutine.
    lua_pushfunctorclosure(L, &ScriptTestWait);
    lua_setglobal(L, "Wait");
}

TEST_F(ScriptTest, DoLuaStringKeepsTheStackAndReturnsRequestedResults)
{
    const int top = lua_gettop(L());
    // The omitted arguments mean the whole text and no results, so the returned 1 is dropped and
    // the stack height stays the same.
    EXPECT_EQ(mScript->DoLuaString("return 1"), 0);
    EXPECT_EQ(lua_gettop(L()), top);

    // Two of the three results are kept, in order, so 'c' is dropped and the pops give "b" first
    // and then "a".
    EXPECT_EQ(mScript->DoLuaString("return 'a', 'b', 'c'", -1, 2), 0);
    ASSERT_EQ(lua_gettop(L()), top + 2);
    EXPECT_EQ(mScript->PopString(), str("b"));
    EXPECT_EQ(mScript->PopString(), str("a"));

    // The length cuts the text: only "x = 1" runs.
    EXPECT_EQ(mScript->DoLuaString("x = 1; x = 2", 5), 0);
    EXPECT_EQ(Eval("x"), "1");
}

TEST_F(ScriptTest, RuntimeErrorIsReportedOnceAndTheCallYieldsNil)
{
    TDebugCapture capture;
    const int top = lua_gettop(L());
    // One result was requested, so a failed call still leaves one value, a nil. Callers can then
    // pop without looking at the status first.
    EXPECT_NE(mScript->DoLuaString("local t = nil; return t.field", -1, 1), 0);
    ASSERT_EQ(lua_gettop(L()), top + 1);
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pop(L(), 1);
    EXPECT_NE(mScript->DoLuaString("error('boom')"), 0);
    EXPECT_EQ(lua_gettop(L()), top);
    const std::string out = capture.Take();
    EXPECT_NE(out.find("Lua error: [string \"local t = nil; return t.field\"]:1: attempt to index local 't'"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Lua error: [string \"error('boom')\"]:1: boom\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("DoLuaString"), std::string::npos) << "runtime errors are reported by _ALERT only";

    // The program goes on.
    EXPECT_EQ(Eval("1 + 1"), "2");
}

TEST_F(ScriptTest, ParseErrorWritesTheDoLuaStringLineAndCallsLuaErrorMessage)
{
    // Counts the calls and keeps the message in Lua globals, so that Eval can read them after the
    // failed parse.
    Run("calls = 0; function LuaErrorMessage(m) calls = calls + 1; last = m end");
    TDebugCapture capture;
    EXPECT_NE(mScript->DoLuaString("x = = 1"), 0);
    const std::string out = capture.Take();
    // rfind with position 0 can match only at the start, so this requires the output to begin with
    // the prefix.
    EXPECT_EQ(out.rfind("DoLuaString Lua Error: ", 0), 0u) << out;
    EXPECT_NE(out.find("when parsing x = = 1"), std::string::npos) << out;
    EXPECT_EQ(Eval("calls"), "1");
    EXPECT_NE(Eval("last").find("\twhen parsing"), std::string::npos);
}

TEST_F(ScriptTest, ErrorsGoThroughTheGlobalAlertHandler)
{
    {
        TDebugCapture capture;
        // An error object need not be a string. The report then names its type instead of its
        // text.
        mScript->DoLuaString("error({})");
        EXPECT_NE(capture.Take().find("Lua error: (error object is a table value)"), std::string::npos);
    }
    // A wrapped handler (as the Lua console installs) sees every error and can pass it on.
    Run("local old = _ALERT; function _ALERT(m) seen = m; old(m) end");
    TDebugCapture capture;
    // Level 0 keeps Lua from adding a position, so the handler receives exactly "wrapped" and the
    // whole output can be compared.
    mScript->DoLuaString("error('wrapped', 0)");
    EXPECT_EQ(Eval("seen"), "wrapped");
    EXPECT_EQ(capture.Take(), "ERROR: Lua error: wrapped\n");
    // A handler that is no function falls back to the engine's.
    Run("_ALERT = 5");
    // GoogleTest allows one stderr capture at a time. The earlier object is still in scope, but
    // its Take has already ended that capture.
    TDebugCapture again;
    mScript->DoLuaString("error('still reported', 0)");
    EXPECT_EQ(again.Take(), "ERROR: Lua error: still reported\n");
}

TEST_F(ScriptTest, PopBoolFollowsLuaTypes)
{
    struct Case {
        const char* value;
        bool expected;
        const char* line; // expected debug output, or empty
    };
    // Numbers follow C and not Lua: 0 is false here although Lua treats it as true. The -0.5 case
    // shows that the value is compared with zero and not first cut to an integer. Strings and
    // tables give false with a debug line, and type 5 is LUA_TTABLE.
    const Case cases[] = {
        {"nil", false, ""},        {"false", false, ""}, {"true", true, ""},   {"0", false, ""},
        {"-0.5", true, ""},        {"'1'", false, "PopBool used on lua string 1\n"},
        {"{}", false, "PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string("return ") + c.value;
        // Runs before the capture starts, so only PopBool's own output is compared. The value is
        // already counted in top, and PopBool must remove it whatever its type.
        mScript->DoLuaString(text.c_str(), -1, 1);
        const int top = lua_gettop(L());
        TDebugCapture capture;
        EXPECT_EQ(mScript->PopBool(), c.expected);
        EXPECT_EQ(capture.Take(), c.line);
        EXPECT_EQ(lua_gettop(L()), top - 1);
    }
}

TEST_F(ScriptTest, GlobalsAndPoppedValues)
{
    mScript->SetGlobalString("greeting", "hi \"there\"");
    EXPECT_EQ(Eval("greeting"), "hi \"there\"");

    Run("number = 5; colour = {1, 0.5}");
    // A global that exists but is no table gives null, just like one that is missing.
    EXPECT_EQ(mScript->GetGlobalTable("number"), nullptr);
    EXPECT_EQ(mScript->GetGlobalTable("missing"), nullptr);
    // The caller owns the returned table object, so it goes straight into a unique_ptr.
    std::unique_ptr<TLuaTable> colour(mScript->GetGlobalTable("colour"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetSize(), 2);

    const int top = lua_gettop(L());
    mScript->DoLuaString("return {0.25, 0.5}", -1, 1);
    // The table has two entries, so blue and alpha are missing. Missing components become 0, alpha
    // included, which makes this colour fully transparent.
    const TColor c = mScript->PopColor();
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.f);
    EXPECT_FLOAT_EQ(c.a, 0.f);
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ScriptTest, OnlyTheChosenLibrariesAreOpen)
{
    EXPECT_EQ(Eval("type(coroutine.create)"), "function");
    EXPECT_EQ(Eval("type(string.format)") + Eval("type(table.insert)") + Eval("type(package.loaded)"),
              "functionfunctiontable");
    // An unopened library is simply an undefined global, so each of the four expressions gives
    // "nil".
    EXPECT_EQ(Eval("io") + Eval("os") + Eval("math") + Eval("debug"), "nilnilnilnil");
    EXPECT_EQ(Eval("type(jit)"), "table");
    EXPECT_EQ(Eval("type(_SCRIPT)"), "userdata");
}

TEST_F(ScriptTest, DumpTableWritesTheTreeInOneCallAndStopsDeepTrees)
{
    // Replaces the global that DumpTable writes through, so the text lands in a variable and the
    // number of calls can be counted.
    Run("function DebugOut(s) outputs = (outputs or 0) + 1; dumped = s end");
    Run("DumpTable({a = {b = 1}})");
    EXPECT_EQ(Eval("outputs"), "1");
    EXPECT_EQ(Eval("dumped"), "Dump Table: \n  a -> {\n    b -> 1\n  }\n");
    // The text is gathered in this global while the tree is walked. It must be empty afterwards,
    // or the next dump would begin with the old text.
    EXPECT_EQ(Eval("_accumulated_table_data"), "");

    // A table that contains itself ends at the indent limit.
    Run("local t = {}; t.self = t; Dumptable(t)");
    // Each level indents by two spaces. Five levels of self open, at 2 to 10 spaces, and the sixth
    // is replaced by "..." at 12. The same limit cuts deep trees that contain no cycle.
    EXPECT_EQ(Eval("dumped"), "Dump Table: \n"
                              "  self -> {\n    self -> {\n      self -> {\n        self -> {\n"
                              "          self -> {\n            ...\n          }\n        }\n      }\n    }\n  }\n");
}

TEST_F(ScriptTest, ToparamsAndGetClosure)
{
    EXPECT_EQ(Eval("select('#', toparams({1, 2, 3}))"), "3");
    Run("function join(...) return table.concat({...}, ',') end;"
        "first = GetClosure(join, 'a', 'b'); second = GetClosure(join, 'c')");
    // Each closure keeps its own arguments.
    EXPECT_EQ(Eval("first()"), "a,b");
    EXPECT_EQ(Eval("second()"), "c");
}

TEST_F(ScriptTest, PackagePathIsSetAsLiteralText)
{
    EXPECT_EQ(Eval("package.path"), TScript::mDefaultLuaPath.get_utf8());
    // Text that would end a quoted literal and run code stays text.
    const str path = "x';injected=1;'\n]]\\?.lua";
    // The quote would end a quoted literal and the ]] a long-bracket one, while the newline and
    // the backslash would break or change a quoted one. A path pasted into Lua source would fail
    // on at least one of them.
    mScript->SetLuaPath(path);
    EXPECT_EQ(Eval("package.path"), path.get_utf8());
    EXPECT_EQ(Eval("injected"), "nil");
    EXPECT_EQ(mScript->GetLuaPath(), path);
}

TEST_F(ScriptTest, ReturnedFunctionBecomesACoroutineThatWaitsForMessages)
{
    ScriptTestPublishWait(L());
    lua_State* main = L();
    EXPECT_EQ(mScript->GetTimeUntilReady(), -1) << "the task sleeps while no coroutine runs";
    // The chunk only returns the function. DoLuaString then starts it as a coroutine and runs it
    // to its first Wait, so it is already waiting when Run returns, and Run still sees status 0.
    Run("return function()"
        "  local m = Wait(); first = m.name"
        "  local a, b = Wait(); second = tostring(a) .. tostring(b)"
        "end");
    ASSERT_TRUE(mScript->CoroutineWaiting());
    // While a coroutine waits, GetState gives its thread and not the main state. Values for Resume
    // must be pushed there, so the state has to be fetched again and not kept from before.
    EXPECT_NE(mScript->GetState(), main);
    EXPECT_GE(mScript->GetTimeUntilReady(), 0) << "a started coroutine is scheduled";
    EXPECT_EQ(lua_gettop(mScript->GetState()), 0) << "yielded values are not left behind";

    // Resume takes the number of values pushed on the coroutine's stack. The one message becomes
    // the result of the first Wait, and the coroutine runs on to the second.
    qnPushMessage(mScript->GetState(), new TMessage(TMessage::kButtonPress, "ok"));
    EXPECT_EQ(mScript->Resume(1), LUA_YIELD);
    EXPECT_EQ(Eval("first"), "ok");

    // The task's Animate resumes with no values; the coroutine then ends and the task sleeps.
    EXPECT_TRUE(mScript->Animate());
    EXPECT_FALSE(mScript->CoroutineWaiting());
    EXPECT_EQ(mScript->GetState(), main);
    // Resumed without values, Wait returns nothing, so a and b are both nil and their texts join
    // to "nilnil".
    EXPECT_EQ(Eval("second"), "nilnil");
    EXPECT_EQ(mScript->GetTimeUntilReady(), -1);
}

TEST_F(ScriptTest, ACoroutineThatFailsEndsSilently)
{
    ScriptTestPublishWait(L());
    Run("return function() Wait(); error('inside') end");
    ASSERT_TRUE(mScript->CoroutineWaiting());
    TDebugCapture capture;
    // The failure shows only in the returned status. Nothing is written and _ALERT's report does
    // not appear, so a caller that wants to know must check the result of Resume.
    EXPECT_EQ(mScript->Resume(0), LUA_ERRRUN);
    EXPECT_EQ(capture.Take(), "");
    EXPECT_FALSE(mScript->CoroutineWaiting());
    // The host is back on its main state and can run further code.
    EXPECT_EQ(Eval("1"), "1");
}

TEST_F(ScriptTest, CallsWhileTheCoroutineWaitsRunAndLeaveItWaiting)
{
    ScriptTestPublishWait(L());
    // The expression waits twice. The first Wait is counted by select and the second is turned
    // into text, so resuming with "m" and then "n" gives "1:n". A first part other than 1 would
    // mean that the calls in between had disturbed the values handed over.
    Run("return function() got = select('#', Wait()) .. ':' .. tostring(Wait()) end");
    ASSERT_TRUE(mScript->CoroutineWaiting());

    // The base host cannot hand the call to the coroutine, so it runs it directly.
    Run("x = 5");
    EXPECT_EQ(Eval("x"), "5");
    EXPECT_EQ(mScript->DoLuaString("return 7", -1, 1), 0);
    EXPECT_EQ(mScript->PopNumber(), 7);
    EXPECT_TRUE(mScript->CoroutineWaiting());

    // The coroutine sees exactly the values it is resumed with.
    lua_pushstring(mScript->GetState(), "m");
    EXPECT_EQ(mScript->Resume(1), LUA_YIELD);
    lua_pushstring(mScript->GetState(), "n");
    EXPECT_EQ(mScript->Resume(1), 0);
    EXPECT_EQ(Eval("got"), "1:n");
}

// A host that hands calls to its coroutine, as the window script does: the waiting call
// returns (nil, function) and the screen code runs the function.
class TScriptTestInjecting : public TScript {
public:
    bool InjectFunction() override
    {
        // On entry the function to run is on top of the waiting coroutine's stack. Pushing nil and
        // moving it below the function gives the order (nil, function), which the pending Wait
        // returns as its two results.
        lua_State* L = GetState();
        lua_pushnil(L);
        lua_insert(L, -2);
        // True means the coroutine took the call and waits again. If it ended or failed instead,
        // the result is false and the host runs the function itself.
        return Resume(2) == LUA_YIELD;
    }
};

TEST(ScriptInjectTest, CallsReachTheWaitingCoroutine)
{
    TScriptTestInjecting script;
    ScriptTestPublishWait(script.GetState());
    // The loop returns to Wait after each function, so the coroutine can take any number of calls.
    // The test on f lets it ignore a resume that brings no function.
    ASSERT_EQ(script.DoLuaString("return function()"
                                 "  while true do local m, f = Wait(); if f then f() end end "
                                 "end"),
              0);
    ASSERT_TRUE(script.CoroutineWaiting());
    // coroutine.running gives nil on the main state, so true proves that the text ran inside the
    // coroutine.
    EXPECT_EQ(script.DoLuaString("ranInside = coroutine.running() ~= nil"), 0);
    EXPECT_TRUE(script.CoroutineWaiting());
    // A call handed over this way gives its results to the coroutine, not to the caller.
    EXPECT_EQ(script.DoLuaString("return 1", -1, 1), 0);
    // The 1 goes to the f() call in the loop, which drops it. The caller gets status 0 but only an
    // empty string, so results cannot be fetched this way.
    EXPECT_TRUE(script.PopString().bytes() == 0);
    // Pushes onto the waiting coroutine's own stack, since GetState gives that thread. PopBool
    // takes the value off again before the next resume.
    lua_getglobal(script.GetState(), "ranInside");
    EXPECT_TRUE(script.PopBool());

    // The handed-over call may itself wait: the yield crosses only Lua frames.
    EXPECT_EQ(script.DoLuaString("local m = Wait(); waitedFor = m"), 0);
    EXPECT_TRUE(script.CoroutineWaiting());
    lua_pushstring(script.GetState(), "later");
    EXPECT_EQ(script.Resume(1), LUA_YIELD);
    lua_getglobal(script.GetState(), "waitedFor");
    EXPECT_EQ(script.PopString(), str("later"));
}

TEST(ScriptInjectTest, ACallThatEndsTheCoroutineStillRuns)
{
    TScriptTestInjecting script;
    ScriptTestPublishWait(script.GetState());
    // Takes the function but never calls it and ends, so Resume returns 0 and InjectFunction
    // reports false.
    ASSERT_EQ(script.DoLuaString("return function() local m, f = Wait() end"), 0);
    // The coroutine ends without running the function, so the host runs it itself.
    EXPECT_EQ(script.DoLuaString("ran = true"), 0);
    EXPECT_FALSE(script.CoroutineWaiting());
    script.DoLuaString("return tostring(ran)", -1, 1);
    EXPECT_EQ(script.PopString(), str("true"));
}

TEST_F(ScriptTest, ACoroutineCannotBeReplacedOrResumedFromInsideItself)
{
    ScriptTestPublishWait(L());
    // Binds the host's own methods as Lua globals, so that the coroutine can call back into the
    // host that is running it. Bound this way they have no default arguments, so the script passes
    // -1 and 0 itself.
    lua_pushdirectclosure(L(), mScript.get(), &TScript::DoLuaString);
    lua_setglobal(L(), "Do");
    lua_pushdirectclosure(L(), mScript.get(), &TScript::Resume);
    lua_setglobal(L(), "ResumeHost");
    Run("return function()"
        "  Do('return function() replaced = true end', -1, 0)"
        "  resumed = ResumeHost(0)"
        "  Wait(); done = true "
        "end");
    // The function returned by the nested call is dropped and not started, because the host is
    // already running a coroutine.
    EXPECT_EQ(Eval("replaced"), "nil");
    // 2 is LUA_ERRRUN: a nested Resume is refused with an error status, and the running coroutine
    // carries on to its Wait.
    EXPECT_EQ(Eval("resumed"), "2");
    ASSERT_TRUE(mScript->CoroutineWaiting());
    EXPECT_EQ(mScript->Resume(0), 0);
    EXPECT_EQ(Eval("done"), "true");
}

TEST(ScriptJitTest, NoJitLeavesTheJitLibraryOut)
{
    // The setting has to be stored and refreshed before the host is created, since the host opens
    // its libraries when it is constructed.
    TPlatform::SetConfig(TPlatform::kScriptJITDisable, "1");
    TScript::RefreshJitSetting();
    {
        TScript script;
        ScriptTestPublishWait(script.GetState());
        script.DoLuaString("return tostring(jit)", -1, 1);
        EXPECT_EQ(script.PopString(), str("nil"));
        // Yielding and resuming must work without the JIT as well.
        ASSERT_EQ(script.DoLuaString("return function() Wait(); done = true end"), 0);
        EXPECT_TRUE(script.CoroutineWaiting());
        EXPECT_EQ(script.Resume(0), 0);
        script.DoLuaString("return tostring(done)", -1, 1);
        EXPECT_EQ(script.PopString(), str("true"));
    }
    // The setting is shared by the whole process, so it is put back for the tests that follow. The
    // new host then proves that the JIT is on again.
    TPlatform::SetConfig(TPlatform::kScriptJITDisable, "0");
    TScript::RefreshJitSetting();
    TScript script;
    script.DoLuaString("return tostring(jit.status())", -1, 1);
    EXPECT_EQ(script.PopString(), str("true"));
}

// Runs the host on script files in a scratch folder. The files are written and scanned before the
// host is created, and the host is destroyed before the base class tears down.
class ScriptFileTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // Calls Wait at the top level of the file, so this script works only when it is run from
        // inside a coroutine.
        fstest::WriteBytes(mRoot / "assets/scripts/screen.lua",
                           "local m = Wait()\nseen = m.name\nreturn 'screen done'\n");
        fstest::WriteBytes(mRoot / "assets/scripts/starts.lua", "return function() Wait(); started = true end\n");
        fstest::WriteBytes(mRoot / "assets/scripts/broken.lua", "local x = 1\nx = = 2\n");
        fstest::WriteBytes(mRoot / "assets/scripts/fails.lua", "error('at run time')\n");
        TFile::ScanForResources();
        mScript = std::make_unique<TScript>();
        ScriptTestPublishWait(mScript->GetState());
    }

    void TearDown() override
    {
        mScript.reset();
        fstest::ScratchFolderTest::TearDown();
    }

    std::string Eval(const char* expression)
    {
        // tostring makes any value poppable as a string, and it looks only at the first value of
        // the expression.
        const std::string text = std::string("return tostring(") + expression + ")";
        mScript->DoLuaString(text.c_str(), -1, 1);
        return mScript->PopString().get_utf8();
    }

    std::unique_ptr<TScript> mScript;
};

TEST_F(ScriptFileTest, AScreenWaitsForAMessageFromInsideDofile)
{
    // The yield passes through the running dofile call, which stays suspended along with the
    // coroutine. After the resume, the file's return value still arrives as the result of dofile.
    ASSERT_EQ(mScript->DoLuaString("return function() result = dofile('scripts/screen.lua') end"), 0);
    ASSERT_TRUE(mScript->CoroutineWaiting());
    qnPushMessage(mScript->GetState(), new TMessage(TMessage::kButtonPress, "play"));
    EXPECT_EQ(mScript->Resume(1), 0);
    EXPECT_EQ(Eval("seen"), "play");
    EXPECT_EQ(Eval("result"), "screen done");
}

TEST_F(ScriptFileTest, RunScriptRunsFilesAndStartsTheirCoroutines)
{
    lua_State* main = mScript->GetState();
    const int top = lua_gettop(main);
    EXPECT_TRUE(mScript->RunScript("scripts/starts.lua"));
    EXPECT_TRUE(mScript->CoroutineWaiting());
    EXPECT_NE(mScript->GetState(), main);
    // The function returned by the file moves to the coroutine, and nothing of it may stay on the
    // main stack.
    EXPECT_EQ(lua_gettop(main), top);
    mScript->Resume(0);
    EXPECT_EQ(Eval("started"), "true");

    TDebugCapture capture;
    // A missing file and an empty name both give false without output, so the return value is the
    // only sign of failure.
    EXPECT_FALSE(mScript->RunScript("scripts/missing.lua"));
    EXPECT_FALSE(mScript->RunScript(""));
    EXPECT_EQ(capture.Take(), "") << "a missing script is not reported";
}

TEST_F(ScriptFileTest, RunScriptReportsCompileAndRuntimeErrors)
{
    TDebugCapture capture;
    EXPECT_FALSE(mScript->RunScript("scripts/broken.lua"));
    EXPECT_FALSE(mScript->RunScript("scripts/fails.lua"));
    const std::string out = capture.Take();
    EXPECT_NE(out.find("Lua error: scripts/broken.lua:2: unexpected symbol near '='"), std::string::npos) << out;
    // The first and the last match differ only if the text occurs at least twice, so both scripts
    // were reported.
    EXPECT_NE(out.find("Lua error: "), out.rfind("Lua error: ")) << out;
    EXPECT_NE(out.find("at run time"), std::string::npos) << out;
    // The trailing 2 is LUA_ERRRUN, the status of the failed run.
    EXPECT_NE(out.find("Failed to run script scripts/fails.lua: 2"), std::string::npos) << out;
    EXPECT_EQ(Eval("1"), "1");
}

} // namespace
