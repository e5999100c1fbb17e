// Window manager: the modal stack and its clocks, the message queue, deferred deletion, key and
// pointer routing into the top layer, "kPressAnyKey" messages, focus, layer drawing and the
// recovery from mis-nested pushes and pops.
#include "ui/window_manager.h"

#include "core/clock.h"
#include "script/message.h"
#include "script/script_test_support.h"
#include "ui/window_test_support.h"

using namespace CV50;
using scripttest::TDebugCapture;
using wintest::Log;
using wintest::TProbeModal;
using wintest::TProbeWindow;
using wintest::WindowSystemTest;

namespace {

using WindowManagerTest = WindowSystemTest;

// True when the clock was paused (Pause answers true then, and changes nothing).
bool WinClockPaused(TModalWindow* modal)
{
    // Asking has a side effect: a false answer means the clock was running and is now paused, so a
    // second call on the same layer would answer true.
    return modal->GetClock()->Pause();
}

TEST_F(WindowManagerTest, PushPausesTheLayerBelowAndPopByNameOrIdRestartsIt)
{
    TProbeModal* a = Push("a", Settings());
    TProbeModal* b = Push("b", Settings());
    TProbeModal* c = Push("c", Settings());
    EXPECT_EQ(mManager->GetTopModalWindow(), c);
    EXPECT_EQ(c->GetParent(), b) << "each layer is the child of the one below";
    EXPECT_EQ(mManager->GetFocus(), c);
    EXPECT_TRUE(WinClockPaused(mScreen));
    EXPECT_TRUE(WinClockPaused(a));
    EXPECT_TRUE(WinClockPaused(b));

    // Popping the middle layer by name pops everything above it too.
    bool cDeleted = false;
    // The probe reports its deletion through this pointer, so the flag has to outlive the Update
    // that deletes c.
    c->mSettings.deleted = &cDeleted;
    mManager->PopModal(str("b"));
    EXPECT_EQ(mManager->GetTopModalWindow(), a);
    EXPECT_EQ(mManager->GetFocus(), a);
    EXPECT_FALSE(WinClockPaused(a)) << "the new top layer's clock runs again";
    EXPECT_FALSE(cDeleted) << "popped layers are deleted at the next update";
    mManager->Update(0);
    EXPECT_TRUE(cDeleted);

    // The id text names a layer too.
    TProbeModal* d = Push("d", Settings());
    // With d on top, a is a middle layer again, so popping by its id must take d away as well and
    // leave only the screen. The id is copied first, while a is still on the stack.
    str id = a->GetID();
    EXPECT_EQ(id.bytes(), 8);
    mManager->PopModal(id);
    EXPECT_EQ(mManager->GetTopModalWindow(), mScreen);
    (void)d;
}

TEST_F(WindowManagerTest, MisnestedPushesAndPopsDegrade)
{
    TProbeModal* a = Push("a", Settings());
    TDebugCapture capture;
    mManager->PushModal(a);       // already on the stack
    mManager->PushModal(nullptr); // nothing
    // Paused by hand so that the check further down can tell whether the failed PopModal started
    // the clock again.
    a->GetClock()->Pause();
    mManager->PopModal(str("nobody"));
    mManager->SafeDestroyWindow(a); // a layer leaves by being popped, not destroyed in place
    const std::string out = capture.Take();
    EXPECT_NE(out.find("ERROR: PushModal of"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: PopModal found no modal window named 'nobody'"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: SafeDestroyWindow of the modal window"), std::string::npos) << out;
    EXPECT_EQ(mManager->GetTopModalWindow(), a);
    EXPECT_FALSE(WinClockPaused(a)) << "an unknown name pops nothing but starts the top layer's clock";
    // Update deletes whatever was queued for destruction, so a surviving here shows that
    // SafeDestroyWindow refused the layer rather than deferring it.
    mManager->Update(0);
    EXPECT_EQ(mManager->GetTopModalWindow(), a) << "still alive and on top";

    // From here on the modal stack is empty. Neither the named pop nor the bare _PopModal may
    // reach for a layer, and the log must hold the empty-stack error.
    mManager->BeginShutdown();
    TDebugCapture empty;
    mManager->PopModal(str("a"));
    mManager->_PopModal();
    EXPECT_NE(empty.Take().find("ERROR: PopModal with an empty modal stack"), std::string::npos);
    // Drops what the shutdown itself noted, so the last check sees only the effect of the press.
    Take();
    Send(TEvent::kLeftButtonDown, {5, 5}); // an empty stack ignores events
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowManagerTest, QueuedMessagesArriveInOrderIncludingThosePostedMeanwhile)
{
    struct TRelay : TProbeWindow {
        using TProbeWindow::TProbeWindow;
        // Posts "third" while "first" is being delivered and "second" is still waiting. A single
        // DispatchMessages must go on until the queue is empty, and the new message must go behind
        // the older one.
        bool OnMessage(TMessage* m) override
        {
            TProbeWindow::OnMessage(m);
            if (m->GetName() == str("first"))
                TWindowManager::GetInstance()->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "third", this));
            return true;
        }
    };
    auto settings = Settings();
    auto* relay = new TRelay("w", settings);
    mScreen->AdoptChild(relay);
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "first", relay));
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "second", relay));
    EXPECT_TRUE(Take().empty()) << "nothing is delivered before DispatchMessages";
    mManager->DispatchMessages();
    EXPECT_EQ(Take(), (Log{"w:msg0:first", "w:msg0:second", "w:msg0:third"}));
    EXPECT_EQ(mManager->GetQueuedMessageCount(), 0);
}

TEST_F(WindowManagerTest, MessagesToDestroyedWindowsGoToTheFocusWindow)
{
    auto settings = Settings();
    // The pushed dialog holds the focus, so it is the window that receives messages whose target
    // is gone.
    settings.takeMessages = true;
    TProbeModal* dialog = Push("dialog", settings);
    TProbeWindow* panel = Child(dialog, "panel", {0, 0, 100, 100}, Settings());
    TProbeWindow* inner = Child(panel, "inner", {0, 0, 10, 10}, Settings());
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "to-inner", inner));
    Take();

    // Destroying an ancestor of the target before delivery drops the target.
    dialog->OrphanChild(panel);
    // The message targets inner, not panel, so the queue has to drop targets anywhere below the
    // destroyed window. The panel is orphaned beforehand because destroying a window that still
    // has a parent logs an error.
    mManager->SafeDestroyWindow(panel);
    mManager->DispatchMessages();
    EXPECT_EQ(Take(), (Log{"dialog:msg0:to-inner"}));

    // A window deleted with its parent after the message was queued.
    TProbeWindow* outer = Child(dialog, "outer", {0, 0, 100, 100}, Settings());
    TProbeWindow* leaf = Child(outer, "leaf", {0, 0, 10, 10}, Settings());
    dialog->OrphanChild(outer);
    mManager->SafeDestroyWindow(outer);
    // Posted after the destroy call, while leaf still exists and waits for deletion with outer.
    // The target must therefore be dropped again when ClearDestroyedWindows deletes them, or the
    // dispatch would follow a dangling pointer.
    mManager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "to-leaf", leaf));
    mManager->ClearDestroyedWindows();
    mManager->DispatchMessages();
    EXPECT_EQ(Take(), (Log{"dialog:msg0:to-leaf"}));
}

TEST_F(WindowManagerTest, WindowsAreDeletedOnlyAtTheNextUpdateEvenWhenTheyDestroyThemselves)
{
    struct TSelfDestroyer : TProbeWindow {
        using TProbeWindow::TProbeWindow;
        bool mOrphanFirst = true;
        bool OnMouseDown(TPoint const& p) override
        {
            TProbeWindow::OnMouseDown(p);
            if (mOrphanFirst)
                GetParent()->OrphanChild(this);
            // The window is still inside its own handler here. Deletion is deferred, so the second
            // call and the Note after it can still use the object.
            TWindowManager::GetInstance()->SafeDestroyWindow(this);
            TWindowManager::GetInstance()->SafeDestroyWindow(this); // twice: a warning, one deletion
            Note("still here");
            return true;
        }
    };
    for (bool orphanFirst : {true, false}) {
        SCOPED_TRACE(orphanFirst ? "orphaned first" : "not orphaned");
        bool deleted = false;
        auto settings = Settings();
        settings.deleted = &deleted;
        auto* w = new TSelfDestroyer("w", settings);
        w->mOrphanFirst = orphanFirst;
        w->SetWindowSize(50, 50);
        mScreen->AdoptChild(w);
        w->SetMouseListen(true);
        // Gives the window the focus so that the check after Update can show the manager clearing
        // it on deletion.
        mManager->SetFocus(w);
        Take();

        TDebugCapture capture;
        Send(TEvent::kLeftButtonDown, {10, 10});
        const std::string out = capture.Take();
        EXPECT_NE(out.find("Warning:: Calling SafeDestroyWindow twice on the same window"), std::string::npos);
        // The error is expected only when the window still had a parent. It is a complaint, not a
        // refusal: in both rounds the window ends up without a parent, no longer listens and is
        // deleted by Update.
        EXPECT_EQ(out.find("ERROR: SafeDestroyWindow of") != std::string::npos, !orphanFirst) << out;
        EXPECT_FALSE(deleted);
        EXPECT_EQ(Take(), (Log{"w:down(10,10)", "w:still here"}));
        EXPECT_EQ(w->GetParent(), nullptr);
        EXPECT_FALSE(mScreen->IsMouseListener(w));

        mManager->Update(0);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(mManager->GetFocus(), nullptr) << "the focus forgets a deleted window";
        // Update left no focus window, so the focus goes back to the screen before the next round.
        mManager->SetFocus(mScreen);
    }
}

TEST_F(WindowManagerTest, UntakenKeysBecomePressAnyKeyMessages)
{
    auto settings = Settings();
    settings.takeMessages = true;
    TProbeModal* dialog = Push("dialog", settings);
    Take();
    struct Case {
        int code;
        const char* message; // null: none
    };
    // Printable codes arrive as "raw:" plus the character, with case kept: 97 gives a, 'A' gives
    // A. Function keys arrive as "key:" plus their name, counted from F1 at kFnBase, so kFnBase +
    // 4 is F5.
    const Case cases[] = {
        {97, "dialog:msg4:raw:a"},
        {'A', "dialog:msg4:raw:A"},
        {TEvent::kFnBase + 4, "dialog:msg4:key:F5"},
    };
    for (Case const& c : cases) {
        Send(TEvent::kKeyDown, {0, 0}, static_cast<unsigned>(c.code));
        Log log = Take();
        // The first entry is the dialog's own note of the key, the second the message made because
        // nobody took it. ASSERT rather than EXPECT, since log[1] on a shorter log would read past
        // its end.
        ASSERT_EQ(log.size(), 2u) << c.code;
        EXPECT_EQ(log[1], c.message);
    }
    // Key up and characters give no message.
    Send(TEvent::kKeyUp, {0, 0}, 97);
    Send(TEvent::kCharacter, {0, 0}, 97);
    EXPECT_EQ(Take(), (Log{"dialog:char:a"}));

    // A focus window that takes the key: no message.
    auto keys = Settings();
    keys.takeKeys = true;
    TProbeWindow* edit = Child(dialog, "edit", {0, 0, 10, 10}, keys);
    // The focus note stays in the log because nothing empties it before the key, so the expected
    // list starts with "edit:focus".
    mManager->SetFocus(edit);
    Send(TEvent::kKeyDown, {0, 0}, 97);
    EXPECT_EQ(Take(), (Log{"edit:focus", "edit:key97"}));

    // Without a focus window the top layer gets the key and no message is made.
    mManager->SetFocus(nullptr);
    Send(TEvent::kKeyDown, {0, 0}, 98);
    EXPECT_EQ(Take(), (Log{"dialog:key98"}));
}

TEST_F(WindowManagerTest, LeftReleaseOverNothingQueuesOneMouseUp)
{
    auto settings = Settings();
    settings.takeMessages = true;
    TProbeModal* dialog = Push("dialog", settings);
    TProbeWindow* button = Child(dialog, "button", {100, 100, 200, 150}, Settings());
    button->SetMouseListen(true);
    Take();

    // A listener outside the point is left and still hears the release; untaken, it climbs to
    // the layer; then the window under the point (the layer itself) gets it; one message.
    Send(TEvent::kLeftButtonUp, {500, 500});
    EXPECT_EQ(Take(), (Log{"button:leave", "button:up(400,400)", "dialog:up(500,500)", "dialog:up(500,500)",
                           "dialog:msg4:mouse:up"}));

    // The probe reads its settings at each event, so the change applies to the next release. The
    // point (110, 120) is (10, 20) inside the button at (100, 100).
    button->mSettings.takeUp = true;
    Send(TEvent::kLeftButtonUp, {110, 120});
    EXPECT_EQ(Take(), (Log{"button:up(10,20)"})) << "a listener that takes the release: no message";
}

TEST_F(WindowManagerTest, PointerEventsGoToTheTopLayerOnly)
{
    // The window below fills the screen, listens and would take any press, so a press leaking past
    // the dialog would appear in the log.
    auto down = Settings();
    down.takeDown = true;
    TProbeWindow* below = Child(mScreen, "below", {0, 0, 1024, 768}, down);
    below->SetMouseListen(true);
    TProbeModal* dialog = Push("dialog", Settings());
    EXPECT_EQ(Take(), (Log{"below:leave", "dialog:focus"})) << "the push leaves the hovered windows below";
    dialog->SetWindowPos(100, 100);
    dialog->SetWindowSize(200, 200);
    TProbeWindow* a = Child(dialog, "a", {10, 10, 60, 60}, Settings());
    TProbeWindow* b = Child(dialog, "b", {40, 40, 90, 90}, Settings());

    // Overlap: the later child is hit first; untaken, the press falls to the sibling below,
    // then climbs to the layer, which ends the walk.
    Send(TEvent::kLeftButtonDown, {150, 150});
    // The dialog sits at (100, 100), so the press is (50, 50) in its coordinates. That lies in
    // both children: minus (40, 40) it is (10, 10) in b, minus (10, 10) it is (40, 40) in a.
    EXPECT_EQ(Take(), (Log{"b:down(10,10)", "a:down(40,40)", "dialog:down(50,50)"}));
    // Outside the dialog: still only the top layer.
    Send(TEvent::kLeftButtonDown, {5, 5});
    EXPECT_EQ(Take(), (Log{"dialog:down(-95,-95)"}));
    (void)a;
    (void)b;
}

TEST_F(WindowManagerTest, ReleaseOnAButtonThatPopsItsDialogEndsTheEvent)
{
    struct TCloser : TProbeWindow {
        using TProbeWindow::TProbeWindow;
        bool OnMouseUp(TPoint const& p) override
        {
            TProbeWindow::OnMouseUp(p);
            // The layer is looked up through the parent chain before the pop changes the stack.
            // The popped windows stay alive until a later update or event, so returning from this
            // handler is still valid.
            TWindowManager::GetInstance()->PopModal(FindParentModal()->GetName());
            // Answering "not taken" would normally pass the release to the next listener and end
            // in a message. Only the changed top layer may stop that here.
            return false;
        }
    };
    TProbeModal* dialog = Push("dialog", Settings());
    bool deleted = false;
    auto settings = Settings();
    settings.deleted = &deleted;
    auto* closer = new TCloser("closer", settings);
    closer->SetWindowSize(50, 50);
    dialog->AdoptChild(closer);
    closer->SetMouseListen(true);
    auto* other = new TProbeWindow("other", Settings());
    other->SetWindowSize(50, 50);
    dialog->AdoptChild(other);
    // This window also listens and also contains the point, so the absence of "other:up" shows
    // that the walk over the listeners stopped.
    other->SetMouseListen(true);
    Take();

    Send(TEvent::kLeftButtonUp, {10, 10});
    // The climb from closer still reaches its popped but living dialog, which is why "dialog:up"
    // follows the two "popped" notes.
    EXPECT_EQ(Take(), (Log{"closer:up(10,10)", "other:popped", "closer:popped", "dialog:up(10,10)"}))
        << "the top layer changed: no other listener and no message";
    EXPECT_FALSE(deleted);
    EXPECT_EQ(mManager->GetTopModalWindow(), mScreen);
    // No Update is called here: routing an event also deletes the waiting windows, and does so
    // before the event is delivered.
    Send(TEvent::kMouseMoved, {1, 1});
    EXPECT_TRUE(deleted) << "deleted before the next event is routed";
    (void)dialog;
}

TEST_F(WindowManagerTest, FocusablePressMovesTheFocusAndDefaultFocusFollowsTheLayer)
{
    TProbeModal* dialog = Push("dialog", Settings());
    struct TFocusable : TProbeWindow {
        TFocusable(const char* name, wintest::TProbeSettings settings) : TProbeWindow(name, settings)
        {
            AddFixedFlags(kWindowFocusable);
        }
    };
    auto* edit = new TFocusable("edit", Settings());
    edit->SetWindowSize(100, 20);
    dialog->AdoptChild(edit);
    // The caret covers the left of the edit and cannot take the focus itself, so a press on it has
    // to climb to the focusable parent.
    TProbeWindow* caret = Child(edit, "caret", {0, 0, 5, 20}, Settings());
    Take();

    Send(TEvent::kLeftButtonDown, {2, 2});
    EXPECT_EQ(Take(), (Log{"caret:down(2,2)", "edit:focus"})) << "the focus change consumes the press";
    EXPECT_EQ(mManager->GetFocus(), edit);
    // The edit already has the focus, so this time the press is not consumed and climbs on through
    // the edit to the dialog.
    Send(TEvent::kLeftButtonDown, {2, 2});
    EXPECT_EQ(Take(), (Log{"caret:down(2,2)", "edit:down(2,2)", "dialog:down(2,2)"}));

    // A default focus takes effect when the layer receives the focus.
    TProbeModal* other = Push("other", Settings());
    TProbeWindow* field = Child(other, "field", {0, 0, 10, 10}, Settings());
    // The focus is put on the field directly, so that the layer does not hold it when the default
    // is set.
    mManager->SetFocus(field);
    other->SetDefaultFocus(field);
    EXPECT_EQ(mManager->GetFocus(), field) << "the layer does not hold the focus: nothing changes";
    mManager->SetFocus(other);
    EXPECT_EQ(mManager->GetFocus(), field) << "the layer passes the focus on";
    mManager->PopModal(str("other"));
    // The focus returns to the layer, not to the edit that held it before the push, because the
    // dialog has no default focus.
    EXPECT_EQ(mManager->GetFocus(), dialog);
    mManager->Update(0);
    (void)caret;
}

TEST_F(WindowManagerTest, LayersDrawFromTheHighestOpaqueCoveringOne)
{
    TProbeModal* low = Push("low", Settings());
    TProbeModal* middle = Push("middle", Settings());
    TProbeModal* top = Push("top", Settings());
    top->SetWindowSize(100, 100);
    Take();

    ASSERT_TRUE(mManager->DrawStack());
    // No layer is opaque, so drawing starts with the screen's fill and goes up the whole stack.
    EXPECT_EQ(Take(), (Log{"fill", "low:draw", "middle:draw", "top:draw", "end"}));

    // An opaque child covering the middle layer makes the layers below invisible.
    TProbeWindow* cover = Child(middle, "cover", {0, 0, 1024, 768}, Settings());
    cover->AddFlags(TWindow::kWindowOpaque);
    // The flag was set on the child only. The layer takes it over because the child covers it
    // completely, and then the fill and the low layer can be skipped.
    EXPECT_TRUE(middle->GetFlags() & TWindow::kWindowOpaque);
    ASSERT_TRUE(mManager->DrawStack());
    EXPECT_EQ(Take(), (Log{"middle:draw", "cover:draw", "top:draw", "end"}));

    // DrawLayer draws part of the stack and does not finish the frame, so no "end" is noted. The
    // part below the top still starts at the opaque middle layer.
    mManager->DrawLayer(TWindow::kDrawBelowTop);
    EXPECT_EQ(Take(), (Log{"middle:draw", "cover:draw"}));
    mManager->DrawLayer(TWindow::kDrawTopOnly);
    EXPECT_EQ(Take(), (Log{"top:draw"}));

    // A cover that no longer covers the layer gives it up.
    cover->SetWindowSize(500, 768);
    EXPECT_FALSE(middle->GetFlags() & TWindow::kWindowOpaque);

    mCanvas->mCanDraw = false;
    EXPECT_FALSE(mManager->DrawStack()) << "a canvas that cannot draw now: nothing drawn";
    EXPECT_TRUE(Take().empty());
    (void)low;
}

TEST_F(WindowManagerTest, OverlaysDrawLastAndSeePointerEventsBeforeTheLayer)
{
    auto down = Settings();
    down.takeDown = true;
    auto* overlay = new TProbeWindow("overlay", Settings());
    overlay->SetWindowSize(1024, 100);
    mManager->AdoptOverlayWindow(overlay);
    TProbeWindow* item = Child(overlay, "item", {0, 0, 50, 50}, down);
    Take();

    // The point is inside both the overlay and its item. The item takes the press, so neither the
    // overlay nor the screen notes it.
    Send(TEvent::kLeftButtonDown, {10, 10});
    EXPECT_EQ(Take(), (Log{"item:down(10,10)"}));
    ASSERT_TRUE(mManager->DrawStack());
    // The screen's fill comes first, and the overlay with its child is drawn after the layers but
    // before the frame ends.
    EXPECT_EQ(Take(), (Log{"fill", "overlay:draw", "item:draw", "end"}));
    (void)item;
}

} // namespace
