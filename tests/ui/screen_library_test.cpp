// The screen library driven through real screen files and the real window manager: DoModal
// builds a screen from its Lua table and returns what its buttons decide, SwapToModal replaces
// a screen in place, bad screen files leave the previous screen, and the message helpers
// (queue order, Pause, closed-window bookkeeping, delayed unloads, colours and styles).
#include "window_script_test_support.h"

#include <tuple>

using namespace CV50;
using screentest::WindowScriptTest;

namespace {

using ScreenLibraryTest = WindowScriptTest;

TEST_F(ScreenLibraryTest, DoModalBuildsTheScreenAndReturnsThePressedButton)
{
    // Run starts the returned function as a coroutine. DoModal suspends it while the screen is
    // open, so Run returns with the menu on top, and the globals are set once a button has
    // decided.
    Run("return function() result = DoModal('scripts/menu.lua'); returnAfter = tostring(gReturnValue) end");
    TModalWindow* menu = Top();
    ASSERT_NE(menu, mScreen);
    EXPECT_EQ(menu->GetName(), str("scripts/menu.lua"));
    TWindow* panel = menu->GetChildWindow("panel", 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetRect(), TRect(10, 20, 210, 120));
    TWindow* play = panel->GetChildWindow("play", 1);
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(play->GetTypeName(), "TWindow");
    EXPECT_EQ(play->GetRect(), TRect(5, 5, 55, 25));
    EXPECT_NE(panel->GetChildWindow("quit", 1), nullptr);

    // Messages for nobody in particular keep the screen waiting.
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "noise"));
    Frames(2);
    EXPECT_EQ(Top(), menu);

    Press("play");
    Frames(3);
    EXPECT_EQ(Eval("result"), "play");
    // gReturnValue was read right after DoModal in the same coroutine and was already cleared, so
    // this result cannot pass for that of the next screen.
    EXPECT_EQ(Eval("returnAfter"), "nil");
    EXPECT_EQ(Top(), mScreen);
    EXPECT_EQ(mScreen->GetChildWindow("panel", -1), nullptr);
}

TEST_F(ScreenLibraryTest, SwapToModalReplacesTheScreenInTheSameModalWindow)
{
    Run("return function() result = DoModal('scripts/menu.lua') end");
    TModalWindow* modal = Top();
    Press("swap");
    Frames(2);
    EXPECT_EQ(Top(), modal);
    EXPECT_EQ(modal->GetChildWindow("play", -1), nullptr);
    EXPECT_NE(modal->GetChildWindow("second", -1), nullptr);
    // The screen and one modal window make 2; a swap that stacked a second modal window would give
    // 3.
    EXPECT_EQ(Eval("GetWindowDepth()"), "2");

    Press("ok");
    Frames(3);
    // The first DoModal call is still the one waiting, so it returns what the swapped-in screen
    // decides.
    EXPECT_EQ(Eval("result"), "second:ok");
    EXPECT_EQ(Top(), mScreen);
}

TEST_F(ScreenLibraryTest, DialogClosesWithItsResult)
{
    Run("return function() first = DoModal('scripts/dialog.lua'); second = DoModal('scripts/dialog.lua') end");
    Press("yes");
    Frames(3);
    EXPECT_EQ(Eval("first"), "true");
    ASSERT_NE(Top(), mScreen) << "the second dialog is open";
    Press("no");
    Frames(3);
    EXPECT_EQ(Eval("second"), "false");
    EXPECT_EQ(Eval("gReturnValue"), "nil");
    EXPECT_EQ(Top(), mScreen);
}

// Each bad screen file is reported; the caller's screen stays and its coroutine goes on.
TEST_F(ScreenLibraryTest, BadScreenFilesLeaveThePreviousScreen)
{
    const std::tuple<const char*, const char*> cases[] = {
        {"scripts/broken.lua", "ERROR: Lua error: "},
        {"scripts/nothere.lua", "ERROR: Lua error: "},
        {"scripts/fails.lua", "ERROR: Lua error: "},
    };
    for (auto const& [file, line] : cases) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        // Globals outlive a case, so after is reset first; otherwise the second file would pass on
        // the first one's true.
        Run(std::string("return function() after = nil; r = DoModal('") + file + "'); after = true end");
        Frames(2);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(Eval("after"), "true");
        EXPECT_EQ(Eval("r"), "nil");
        EXPECT_EQ(Top(), mScreen);
        EXPECT_EQ(mScreen->GetChildWindow("half", -1), nullptr);
    }
}

TEST_F(ScreenLibraryTest, UnknownWindowTypeCreatesNoWindowAndTheScreenGoesOn)
{
    testing::internal::CaptureStderr();
    Run("return function() result = DoModal('scripts/unknown_type.lua') end");
    // No frame has run yet: the screen is built within Run, up to its first wait for a message.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ERROR: no window type \"Frobnicate\""), std::string::npos) << log;
    TWindow* panel = Top()->GetChildWindow("panel", -1);
    ASSERT_NE(panel, nullptr) << "the enclosing window keeps its name";
    EXPECT_NE(panel->GetChildWindow("after", 1), nullptr) << "later siblings go into the right parent";
    EXPECT_EQ(Top()->GetChildWindow("ghost", -1), nullptr);
    EXPECT_EQ(Top()->GetChildWindow("orphan", -1), nullptr);
    Press("done");
    Frames(3);
    EXPECT_EQ(Eval("result"), "done");
}

TEST_F(ScreenLibraryTest, QueuedMessagesComeOutNewestFirst)
{
    // Without a coroutine the messages wait in gMessageQueue.
    mScript->OnMessage(std::make_unique<TMessage>(TMessage::kButtonPress, "older"), nullptr);
    mScript->OnMessage(std::make_unique<TMessage>(TMessage::kButtonPress, "newer"), nullptr);
    EXPECT_EQ(Eval("#gMessageQueue"), "2");
    // Both waits are served from the queue without a frame in between. The latest arrival is taken
    // first, so "newer" comes before "older".
    Run("return function() a = WaitForMessage().name; b = WaitForMessage().name end");
    EXPECT_EQ(Eval("a"), "newer");
    EXPECT_EQ(Eval("b"), "older");
}

TEST_F(ScreenLibraryTest, PauseEndsOnAKeyAndKeepsOtherMessages)
{
    // The time is far longer than the test runs, so the key message alone can end the pause.
    Run("return function() Pause(1000000, true); paused = true; kept = WaitForMessage().name end");
    Press("clicked");
    Frames(2);
    EXPECT_EQ(Eval("paused"), "nil");
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kPressAnyKey, "key:escape"));
    Frames(2);
    EXPECT_EQ(Eval("paused"), "true");
    // The click that came during the pause was kept and is what WaitForMessage returns; the key
    // message was used up by Pause.
    EXPECT_EQ(Eval("kept"), "clicked");
}

TEST_F(ScreenLibraryTest, ClosedWindowSeenWhileWaitingForAnotherIsRemembered)
{
    Run("return function() WaitForCloseMessage('first'); gotFirst = true; WaitForCloseMessage('second'); gotSecond = true end");
    // Arrives out of turn: the coroutine waits for "first", so "second" is noted in gClosedWindows
    // for the later wait.
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kModalClosed, "second"));
    Frames(1);
    EXPECT_EQ(Eval("gClosedWindows.second"), "true");
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kModalClosed, "first"));
    Frames(1);
    // The second wait returns on the next frame from the remembered entry, without a message.
    Frames(1);
    EXPECT_EQ(Eval("gotFirst"), "true");
    EXPECT_EQ(Eval("gotSecond"), "true");
    // A wait uses up the entry it finds. Left behind, it would end a later wait for the same name
    // at once.
    EXPECT_EQ(Eval("gClosedWindows.second"), "nil");
}

TEST_F(ScreenLibraryTest, HelpersOfScreenScripts)
{
    // Color turns 0 to 255 into fractions, so 51 gives 51 / 255 = 0.2 and an omitted alpha gives
    // 1; FColor takes fractions as they are. The constants are joined as text: 1, 6, 13 and 1000
    // give "16131000". For two items DistributeX divides the width by 2 + 1, so 300 gives
    // positions 100 and 200, and it leaves the 3 in the global divisor. Rows that need statements
    // wrap them in a function called at once, as Eval takes an expression.
    const std::tuple<const char*, const char*> cases[] = {
        {"table.concat(Color(255, 0, 0), ',')", "1,0,0,1"},
        {"table.concat(Color(0, 51, 255, 0), ',')", "0,0.2,1,0"},
        {"table.concat(FColor(1, 0.5, 0), ',')", "1,0.5,0,1"},
        {"kCloseWindow .. kModalClosed .. kLowMemoryWarning .. kUserMessageBase", "16131000"},
        {"kCenter + kMax + kPushButtonAlignment + kRadioButtonAlignment", "240009"},
        {"GetString('#Hello')", "Hello"},
        // The default style and its parents are followed, a table's own parent is not.
        {"(function() SetDefaultStyle({ parent = { font = 'big' } }); "
         "return GetTag({ parent = { font = 'own' } }, 'font') end)()",
         "big"},
        {"(function() gDialogWidth = 300; return table.concat(DistributeX(2), ',') .. '/' .. divisor end)()",
         "100,200/3"},
    };
    for (auto const& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
}

TEST_F(ScreenLibraryTest, FlushUnloadsTheDelayedPairsInOrder)
{
    Run("unloaded = {}; function _Unload(spec, sub) table.insert(unloaded, spec .. ':' .. sub) end");
    // The first Flush empties the list, so the second adds nothing; otherwise each pair would show
    // up twice.
    Run("DelayedUnload('menu', 'a'); DelayedUnload('hud', 'b'); Flush(); Flush()");
    EXPECT_EQ(Eval("table.concat(unloaded, ' ')"), "menu:a hud:b");
}

TEST_F(ScreenLibraryTest, DeferredCommandsRunOutsideTheCoroutine)
{
    // Yield hands gDeferredCommand to the code that resumes the coroutine and returns the
    // command's result. There coroutine.running() is nil, so outside becomes true. StartMovie
    // gives false here and lets the coroutine run on to after = true.
    Run("return function() "
        "  gDeferredCommand = function() return coroutine.running() == nil end; outside = Yield(); "
        "  movie = StartMovie('intro.swf', false, false); after = true "
        "end");
    Frames(1);
    EXPECT_EQ(Eval("outside"), "true");
    EXPECT_EQ(Eval("movie"), "false") << "no movie plays on this platform";
    EXPECT_EQ(Eval("after"), "true");
}

} // namespace
