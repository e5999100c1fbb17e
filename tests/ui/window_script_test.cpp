// The window script: type functions and the type registry, windows built into the current
// parent, the parent stack following the modal stack, the screen coroutine's wait (delays,
// messages and commands arriving while it is busy, calls injected while it waits) and the
// published window functions.
#include "script/script_test_support.h"
#include "support/held_process_clock.h"
#include "window_script_test_support.h"

#include <sstream>
#include <tuple>

using namespace CV50;
using screentest::WindowScriptTest;

namespace {

class ScriptTestProbeA : public TWindow {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "ScriptTestProbeA"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
};
TWindow* ScriptTestProbeADynamicCreate() { return new ScriptTestProbeA; }
TClassId ScriptTestProbeA::ClassId() { return reinterpret_cast<TClassId>(&ScriptTestProbeADynamicCreate); }

class ScriptTestProbeB : public TWindow {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "ScriptTestProbeB"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
};
TWindow* ScriptTestProbeBDynamicCreate() { return new ScriptTestProbeB; }
TClassId ScriptTestProbeB::ClassId() { return reinterpret_cast<TClassId>(&ScriptTestProbeBDynamicCreate); }

// A window that refuses every parent.
class ScriptTestRefuser : public TWindow {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "ScriptTestRefuser"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool OnNewParent() override { return false; }
};
TWindow* ScriptTestRefuserDynamicCreate() { return new ScriptTestRefuser; }
TClassId ScriptTestRefuser::ClassId() { return reinterpret_cast<TClassId>(&ScriptTestRefuserDynamicCreate); }

// Lua "Deliver(name)": a button press reaches the script while Lua is running.
void ScriptTestDeliver(str name)
{
    TWindowManager::GetInstance()->GetScript()->OnMessage(std::make_unique<TMessage>(TMessage::kButtonPress, name), nullptr);
}

TEST_F(WindowScriptTest, TypeFunctionsCreateWindowsOfTheRegisteredClass)
{
    Run("f = Window { name = 'ok', x = 3, y = 4, w = 30, h = 10 }");
    EXPECT_EQ(Eval("type(f)"), "function");
    EXPECT_EQ(mScreen->GetChildWindow("ok", 1), nullptr) << "the window is made when the function runs";
    Run("f()");
    TWindow* ok = mScreen->GetChildWindow("ok", 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetRect(), TRect(3, 4, 33, 14));
    EXPECT_EQ(ok->GetFlags() & (TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit), 0u);
    EXPECT_EQ(Eval("gDialogWidth .. 'x' .. gDialogHeight"), "30x10");
    EXPECT_EQ(mScript->GetTopWindow(), mScreen) << "the parent stack is back at the screen";

    // A second registration of a name replaces the class.
    mManager->AddWindowType("Probe", ScriptTestProbeA::ClassId(), &ScriptTestProbeADynamicCreate);
    mManager->AddWindowType("Probe", ScriptTestProbeB::ClassId(), &ScriptTestProbeBDynamicCreate);
    EXPECT_EQ(mScript->GetWindowType("Probe"), ScriptTestProbeB::ClassId());
    Run("Probe { name = 'p' }()");
    ASSERT_NE(mScreen->GetChildWindow("p", 1), nullptr);
    EXPECT_STREQ(mScreen->GetChildWindow("p", 1)->GetTypeName(), "ScriptTestProbeB");

    // Names that are no Lua identifiers never reach generated source.
    testing::internal::CaptureStderr();
    mScript->AddWindowType("Bad() os = nil --", ScriptTestProbeA::ClassId(), &ScriptTestProbeADynamicCreate);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(mScript->GetWindowType("Bad() os = nil --"), 0);
}

// A window reads a style key in each layout pass of its Init and of PostChildrenInit, and its own
// Init may read it again: a fault of the key is named once for the window, and a rule the key
// breaks only for that fault (a text of no width) names nothing more. Each window names its own.
TEST_F(WindowScriptTest, AStyleKeyAWindowReadsOftenIsNamedOnce)
{
    const struct {
        const char* windows;
        const char* lines;
    } cases[] = {
        {"Window { name = 'left', x = 'abc', w = 10, h = 10 }()",
         "ERROR: left: style x is \"abc\", no number; the value is refused\n"},
        {"Window { name = 'aligned', w = 10, h = 10, align = 99 }()",
         "ERROR: aligned: style align is 99, out of its range -1 to 15; 15 is used\n"},
        {"Slider { name = 'slider', w = 1e30, h = 8 }()",
         "ERROR: slider: style w is 1e+30, out of its range -1000000 to 1000000; 1000000 is used\n"},
        {"Text { name = 'text', label = 'x', w = 'wide', h = 40 }()",
         "ERROR: text: style w is \"wide\", no number; the value is refused\n"},
        {"Window { name = 'one', y = -1e30, w = 10, h = 10 }() Window { name = 'two', y = -1e30, w = 10, h = 10 }()",
         "ERROR: one: style y is -1e+30, out of its range -1000000 to 1000000; -1000000 is used\n"
         "ERROR: two: style y is -1e+30, out of its range -1000000 to 1000000; -1000000 is used\n"},
    };
    for (const auto& c : cases) {
        scripttest::TDebugCapture debug;
        Run(c.windows);
        Frames(2);
        std::string errors;
        std::istringstream log(debug.Take());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("ERROR: ", 0) == 0)
                errors += line + "\n";
        EXPECT_EQ(errors, c.lines) << c.windows;
    }
}

TEST_F(WindowScriptTest, RefusedWindowGetsAPlainStandInForItsChildren)
{
    mManager->AddWindowType("Refuser", ScriptTestRefuser::ClassId(), &ScriptTestRefuserDynamicCreate);
    Run("Refuser { name = 'r', w = 50, h = 50, Window { name = 'kid' } }()");
    Frames(1);
    // The stand-in is a plain window made from the same table.
    TWindow* standIn = mScreen->GetChildWindow("r", 1);
    ASSERT_NE(standIn, nullptr);
    EXPECT_STREQ(standIn->GetTypeName(), "TWindow");
    EXPECT_EQ(standIn->GetRect(), TRect(0, 0, 50, 50));
    EXPECT_NE(standIn->GetChildWindow("kid", 1), nullptr);
    EXPECT_EQ(mScript->GetTopWindow(), mScreen);
}

TEST_F(WindowScriptTest, ParentStackFollowsTheModalStack)
{
    Run("id = PushModal('dialog')");
    TModalWindow* dialog = Top();
    ASSERT_NE(dialog, mScreen);
    EXPECT_EQ(mScript->GetTopWindow(), dialog);
    EXPECT_EQ(Eval("id"), std::string(dialog->GetID().get_utf8()));
    EXPECT_EQ(Eval("GetWindowDepth()"), "2");
    Run("Window { name = 'inside' }()");
    EXPECT_NE(dialog->GetChildWindow("inside", 1), nullptr);
    // A window destroyed while it is a parent leaves the stack.
    mScript->PushWindow(dialog->GetChildWindow("inside", 1));
    Run("DestroyWindow('inside')");
    Frames(1);
    EXPECT_EQ(mScript->GetTopWindow(), dialog);

    Run("DoPopModal(id)");
    EXPECT_EQ(mScript->GetTopWindow(), mScreen);
    mManager->PopModal(mScreen->GetID());
    EXPECT_EQ(mScript->GetTopWindow(), nullptr);
    EXPECT_EQ(Eval("GetWindowDepth()"), "0");
    Frames(1);
}

TEST_F(WindowScriptTest, DelayedWaitResumesWithNoValuesAfterTheDelay)
{
    // The script's delay runs on the process's clock, held here at the test's milliseconds.
    const testsupport::HeldProcessClock clock;
    Run("return function() t0 = GetTimer(); count = select('#', HandleGetMessage(100)); t1 = GetTimer() end");
    clock.At(99);
    Frames(1);
    EXPECT_EQ(Eval("t1"), "nil");
    clock.At(100);
    Frames(1);
    EXPECT_EQ(Eval("count"), "0");
    EXPECT_EQ(Eval("t1 - t0"), "100");
}

// A delay beyond what a due time holds is cut to the longest one rather than converted out of
// range (which wrapped it to a short wait or none); negative delays and NaN wait nothing.
TEST_F(WindowScriptTest, DelaysOutOfRangeAreCutBeforeTheyBecomeIntegers)
{
    const testsupport::HeldProcessClock clock;
    Run("delays = { -5, 0/0, 1e30, 1/0, 2^32 + 5 }; resumed = 0; "
        "return function() for i, delay in ipairs(delays) do HandleGetMessage(delay); resumed = i end end");
    const std::tuple<const char*, bool> cases[] = {
        {"-5", false}, {"0/0", false}, {"1e30", true}, {"1/0", true}, {"2^32 + 5", true}};
    unsigned now = 0;
    int resumed = 0;
    for (const auto& [delay, waits] : cases) {
        now += 100000;
        clock.At(now);
        Frames(1);
        if (waits) {
            EXPECT_EQ(Eval("resumed"), std::to_string(resumed)) << delay << " ended its wait at once";
            Press("wake");
            Frames(1);
        }
        EXPECT_EQ(Eval("resumed"), std::to_string(++resumed)) << delay;
    }
}

TEST_F(WindowScriptTest, MessageArrivingWhileACommandRunsIsReturnedWithoutWaiting)
{
    lua_pushdirectclosure(L(), &ScriptTestDeliver);
    lua_setglobal(L(), "Deliver");
    Run("seen = {}; return function() while true do table.insert(seen, WaitForMessage().name) end end");
    // The message that carries the command is dropped; the one delivered meanwhile is returned.
    Run("command = function() Deliver('during'); return 'ran' end");
    lua_getglobal(L(), "command");
    TLuaFunction command(L());
    mScript->OnMessage(std::make_unique<TMessage>(TMessage::kButtonPress, "carrier"), &command);
    EXPECT_EQ(Eval("table.concat(seen, ',')"), "during");
    EXPECT_EQ(Eval("gYieldResult"), "ran");
    EXPECT_EQ(mScript->GetWaitState(), TWindowScript::kWaitWaiting);

    // A call made while the screen waits runs inside its coroutine.
    Run("where = coroutine.running() and 'coroutine' or 'main'");
    EXPECT_EQ(Eval("where"), "coroutine");
    EXPECT_TRUE(mScript->CoroutineWaiting());
}

TEST_F(WindowScriptTest, LabelAndHotkeyTexts)
{
    Run("Window { name = 'panel' }()");
    const std::tuple<const char*, const char*> cases[] = {
        {"TagHotKey('x', 'Exit', '')", "E<u>x</u>it"},
        {"TagHotKey('X', 'exit', '')", "e<u>x</u>it"},
        {"TagHotKey('ctrl-q', 'Quit', '')", "<u>Q</u>uit"},
        {"TagHotKey('z', 'Exit', '')", "Exit"},
        {"TagHotKey('', 'Exit', '')", "Exit"},
        {"table.concat({ StripKeyFromLabel('&Quit') }, '|')", "Quit|@Q"},
        {"table.concat({ StripKeyFromLabel('Sa&ve') }, '|')", "Save|@v"},
        {"table.concat({ StripKeyFromLabel('Save') }, '|')", "Save|"},
        {"GetLabel('nothing')", "nothing_is_not_found"},
        {"GetLabel('panel')", "panel_is_not_a_TText_window_or_TButton"},
        {"_GetString('#Hello', '', '', '', '', '')", "Hello"},
    };
    for (auto const& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
}

TEST_F(WindowScriptTest, VisibilityAndFocusSearchTheirScopes)
{
    Run("Window { name = 'below', w = 10, h = 10 }()");
    Run("PushModal('top'); Window { name = 'field', w = 10, h = 10 }()");
    TWindow* below = mScreen->GetChildWindow("below", 1);
    ASSERT_NE(below, nullptr);
    // Found in a lower modal window along the stack.
    EXPECT_EQ(Eval("SetWindowVisible('below', false)"), "true");
    EXPECT_EQ(below->GetFlags() & TWindow::kWindowVisible, 0u);
    EXPECT_EQ(Eval("SetWindowVisible('below', true)"), "true");
    EXPECT_NE(below->GetFlags() & TWindow::kWindowVisible, 0u);
    EXPECT_EQ(Eval("SetWindowVisible('absent', true)"), "false");

    Run("RealSetFocus('field')");
    EXPECT_EQ(mManager->GetFocus(), Top()->GetChildWindow("field", 1));
}

TEST_F(WindowScriptTest, PositionsAndFillsClipToTheScreen)
{
    Run("Window { name = 'box', w = 100, h = 50 }()");
    Run("SetPosition('box', 20, 30)");
    EXPECT_EQ(mScreen->GetChildWindow("box", 1)->GetRect(), TRect(20, 30, 120, 80));

    struct TFillCanvas : wintest::TLogCanvas {
        using TLogCanvas::TLogCanvas;
        void FillRect(TURect const& rect, TColor const& color) override
        {
            mFilled = rect;
            mColor = color;
            mClipWhileFilling = mClips.back();
        }
        TURect mFilled, mClipWhileFilling;
        TColor mColor;
    } canvas(&mLog);
    mManager->SetCanvas(&canvas);
    Run("FillRect({ -10, 700, 100, 900 }, { 1, 0.5, 0 })");
    mManager->SetCanvas(nullptr);
    EXPECT_EQ(canvas.mFilled.left, 0u);
    EXPECT_EQ(canvas.mFilled.top, 700u);
    EXPECT_EQ(canvas.mFilled.right, 100u);
    EXPECT_EQ(canvas.mFilled.bottom, 768u);
    EXPECT_EQ(canvas.mClipWhileFilling.bottom, 768u);
    EXPECT_EQ(canvas.mClips.size(), 1u) << "the clip is popped again";
    EXPECT_FLOAT_EQ(canvas.mColor.g, 0.5f);
    EXPECT_FLOAT_EQ(canvas.mColor.a, 0.0f);
}

TEST_F(WindowScriptTest, ClearModalChildrenEmptiesTheTopLayer)
{
    Run("PushModal('layer'); Window { name = 'old', x = 5, w = 40, h = 40 }(); DoFitToChildren()");
    TModalWindow* layer = Top();
    EXPECT_GT(layer->GetWindowWidth(), 0);
    Run("ClearModalChildren()");
    Frames(1);
    EXPECT_EQ(layer->GetChildWindow("old", 1), nullptr);
    EXPECT_EQ(layer->GetRect(), TRect(0, 0, 0, 0));
    EXPECT_EQ(mScript->GetTopWindow(), layer);
    // The close message names the current parent.
    EXPECT_EQ(Eval("CreateCloseMessage().type"), "1");
    EXPECT_EQ(Eval("CreateCloseMessage().name"), std::string(layer->GetID().get_utf8()));
}

} // namespace
