// Window base and layered window: identity and flags, the tree, hit testing, clipping,
// drawing, message climbing and layer switching.
#include "ui/window.h"

#include "script/message.h"
#include "script/script_test_support.h"
#include "ui/layered_window.h"
#include "ui/window_test_support.h"

#include <cstdio>

using namespace CV50;
using scripttest::TDebugCapture;
using wintest::Log;
using wintest::TProbeModal;
using wintest::TProbeWindow;
using wintest::WindowSystemTest;

namespace {

// A window's serial shows up twice: as its ID, in hexadecimal padded with blanks to eight
// characters, and with its low byte in the top byte of the flags. Serial 0x1a5 gives the ID "
// 1a5" and the flags 0xa5000300. The two windows must be created back to back, as another one in
// between would take the next serial.
TEST(Window, SerialGivesTheIdTextAndTheFlagsTopByte)
{
    TWindow a;
    TWindow b;
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%8x", static_cast<unsigned>(b.GetSerial()));
    EXPECT_EQ(std::string(b.GetID().get_utf8()), expected);
    EXPECT_EQ(b.GetFlags(), 0x300u | (static_cast<uint32_t>(b.GetSerial() & 0xff) << 24));
}

TEST(Window, SetFlagsKeepsTheUnchangeableBitsAndWarnsOnlyWhenTheyWouldChange)
{
    TModalWindow modal;
    // Read from the window instead of written as a constant, because the serial byte differs from
    // window to window.
    const uint32_t fixed = modal.GetFlags() & TWindow::kUnchangeableFlags;
    {
        TDebugCapture capture;
        // Passing the fixed bits back unchanged is the silent way to set flags; the call with 0
        // below would clear them, which is what triggers the warning.
        modal.SetFlags(fixed | TWindow::kButtonDefault);
        EXPECT_EQ(capture.Take(), "");
    }
    EXPECT_EQ(modal.GetFlags(), fixed | TWindow::kButtonDefault);
    {
        TDebugCapture capture;
        modal.SetFlags(0);
        EXPECT_NE(capture.Take().find("will ignore your attempt to change these unchangeable flags"),
                  std::string::npos);
    }
    EXPECT_EQ(modal.GetFlags(), fixed) << "the changeable bits are cleared, the modal bit and serial stay";
    EXPECT_TRUE(modal.GetFlags() & TWindow::kWindowModal);
}

TEST(Window, ClassIdentityAndCreationByClassId)
{
    TLayeredWindow layered(2);
    TWindow& base = layered;
    EXPECT_TRUE(base.IsKindOf(TWindow::ClassId()));
    EXPECT_TRUE(base.IsKindOf(TLayeredWindow::ClassId()));
    EXPECT_EQ(base.GetCast<TLayeredWindow>(), &layered);
    EXPECT_EQ(base.GetCast<TModalWindow>(), nullptr);
    // The static form accepts a null window, so callers can cast a look-up result without testing
    // it first.
    EXPECT_EQ(TWindow::GetCast<TWindow>(nullptr), nullptr);
    TScreen screen;
    EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
    EXPECT_STREQ(screen.GetTypeName(), "TScreen");

    // The caller owns the created window. A class that cannot be created this way yields null, as
    // the two checks below show, so the result needs a test before use.
    std::unique_ptr<TWindow> made(TWindow::CreateFromId(TWindow::ClassId()));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "TWindow");
    EXPECT_EQ(TWindow::CreateFromId(TModalWindow::ClassId()), nullptr) << "not creatable by name";
    EXPECT_EQ(TWindow::CreateFromId(TLayeredWindow::ClassId()), nullptr);
}

TEST(Window, TreeSearchFitAndEnableWalk)
{
    TModalWindow root;
    auto* panel = new TWindow;
    panel->SetName("panel");
    panel->SetWindowSize(100, 100);
    root.AdoptChild(panel);
    auto* inner = new TWindow;
    inner->SetName("inner");
    inner->SetWindowPos(20, 0);
    inner->SetWindowSize(60, 30);
    panel->AdoptChild(inner);

    // The depth counts levels below the window asked: root is 0, panel 1, inner 2. A depth of -1
    // sets no limit.
    EXPECT_EQ(root.GetChildWindow("inner", 0), nullptr) << "depth 0 tests the window itself only";
    EXPECT_EQ(root.GetChildWindow("inner", 1), nullptr);
    EXPECT_EQ(root.GetChildWindow("inner", 2), inner);
    EXPECT_EQ(root.GetChildWindow("inner", -1), inner);

    // inner ends at 20 + 60 = 80, within the panel's 100, so the width stays. Widened to 120 it
    // ends at 20 + 120 = 140, and the panel grows to that.
    panel->FitToChildren();
    EXPECT_EQ(panel->GetWindowWidth(), 100) << "fitting never shrinks";
    inner->SetWindowSize(120, 30);
    panel->FitToChildren();
    EXPECT_EQ(panel->GetWindowWidth(), 140);

    EXPECT_TRUE(inner->IsEnabled());
    root.RemoveFlags(TWindow::kWindowEnabled);
    EXPECT_FALSE(inner->IsEnabled()) << "the modal root decides";
    // The root is enabled again first, so that the hidden panel is the sole reason for the next
    // result. inner's own flags are not touched in either case.
    root.AddFlags(TWindow::kWindowEnabled);
    panel->RemoveFlags(TWindow::kWindowVisible);
    EXPECT_FALSE(inner->IsEnabled());
    EXPECT_EQ(inner->FindParentModal(), &root);

    TWindow loose;
    EXPECT_FALSE(loose.IsEnabled()) << "no modal root";
    // The simple form does not ask for a modal root, so a window outside a tree can still pass it.
    EXPECT_TRUE(loose.IsEnabledSimple());
}

using WindowTreeTest = WindowSystemTest;

// The path of an untaken message is traced through the log: a sends it, it climbs to the modal
// dialog, and the dialog offers it to its default focus window. field is a sibling of a and not on
// the climbing path, so its entry can come only from that last step.
TEST_F(WindowTreeTest, ModalWindowsStopBubblingAndMessagesMeetTheDefaultFocus)
{
    TProbeModal* dialog = Push("dialog", Settings());
    TProbeWindow* a = Child(dialog, "a", {0, 0, 10, 10}, Settings());
    TEvent down = MakeTEvent(TEvent::kLeftButtonDown, 0, {1, 1}, 0);
    EXPECT_FALSE(dialog->HandleEvent(&down, false));
    Take();

    // A message climbs to the layer, then the layer's default focus window is offered it.
    auto takes = Settings();
    takes.takeMessages = true;
    TProbeWindow* field = Child(dialog, "field", {0, 0, 10, 10}, takes);
    dialog->SetDefaultFocus(field);
    // Empties the log of what the set-up wrote, so that the comparison below starts with the
    // message.
    Take();
    a->SendWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, "hello"));
    EXPECT_EQ(Take(), (Log{"a:msg0:hello", "dialog:msg0:hello", "field:msg0:hello"}));
}

TEST_F(WindowTreeTest, ClippedRectanglesAndDrawingSkipWhatLiesOutside)
{
    TProbeWindow* panel = Child(mScreen, "panel", {-20, 700, 200, 900}, Settings());
    // The screen area cuts the left edge from -20 to 0 and the bottom from 900 to 768.
    EXPECT_EQ(panel->GetClippedRect(), TRect(0, 700, 200, 768));
    TProbeWindow* inner = Child(panel, "inner", {10, 10, 30, 30}, Settings());
    // Child positions are relative to the parent's unclipped corner: -20 + 10 = -10 and 700 + 10 =
    // 710. GetWindowRect does not clip, so the negative left edge stays.
    EXPECT_EQ(inner->GetWindowRect(), TRect(-10, 710, 10, 730));
    TProbeWindow* outside = Child(mScreen, "outside", {2000, 0, 2100, 50}, Settings());
    // The skipped windows get a child as well, because the children must be left out with them and
    // would otherwise show up in the log.
    Child(outside, "outsidechild", {0, 0, 10, 10}, Settings());
    TProbeWindow* hidden = Child(mScreen, "hidden", {0, 0, 10, 10}, Settings());
    Child(hidden, "hiddenchild", {0, 0, 10, 10}, Settings());
    hidden->RemoveFlags(TWindow::kWindowVisible);
    Take();

    ASSERT_TRUE(mManager->DrawStack());
    EXPECT_EQ(Take(), (Log{"fill", "panel:draw", "inner:draw", "end"}))
        << "oldest child first; invisible and clipped-away subtrees draw nothing";
    // One entry is left on each stack, so what was pushed while drawing was popped again, also on
    // the way past the skipped windows.
    EXPECT_EQ(mCanvas->mViewports.size(), 1u) << "balanced viewport stack";
    EXPECT_EQ(mCanvas->mClips.size(), 1u);
}

TEST_F(WindowTreeTest, UnfinishedInitIsReportedOnceByTheFirstHitTest)
{
    TProbeWindow* w = Child(mScreen, "game", {0, 0, 10, 10}, Settings());
    // Set by hand after adoption, to put the window into the state of one whose initialisation was
    // not completed.
    w->AddFlags(TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit);
    TDebugCapture capture;
    // The report does not change the result: the window is still hit. The second call repeats the
    // test and must add nothing to the log.
    EXPECT_EQ(mScreen->ChildWindowFromPoint({1, 1}, -1), w);
    mScreen->ChildWindowFromPoint({1, 1}, -1);
    const std::string out = capture.Take();
    EXPECT_NE(out.find("ERROR: TWindow[game]"), std::string::npos) << out;
    EXPECT_NE(out.find("being used before TWindow::Init() was called"), std::string::npos);
    EXPECT_NE(out.find("being used before TWindow::PostChildrenInit() was called"), std::string::npos);
    // Looks for another error after the PostChildrenInit text. This relies on that report coming
    // after the one about Init.
    EXPECT_EQ(out.find("ERROR", out.find("PostChildrenInit()") + 1), std::string::npos) << "once each";
}

TEST_F(WindowTreeTest, DisablingAHoveredListenerLeavesIt)
{
    TProbeWindow* button = Child(mScreen, "button", {0, 0, 10, 10}, Settings());
    // Makes the button the mouse listener without any mouse event. Clearing the enabled flag then
    // has to send the leave at once, as no Update runs before the log is compared.
    button->SetMouseListen(true);
    Take();
    button->RemoveFlags(TWindow::kWindowEnabled);
    EXPECT_EQ(Take(), (Log{"button:leave"}));
}

// A child joins the layer that is current when it is adopted: a joins layer 0, the initial one,
// and b joins layer 1. Layer 2 stays empty, so selecting it hides both. Switching layers works by
// setting and clearing the children's visible flag, which the test reads directly.
TEST_F(WindowTreeTest, LayeredWindowShowsOneLayer)
{
    auto* layered = new TLayeredWindow(3);
    mScreen->AdoptChild(layered);
    auto visible = [](TWindow* w) { return (w->GetFlags() & TWindow::kWindowVisible) != 0; };

    auto* a = new TWindow;
    layered->AdoptChild(a);
    layered->SetCurrentLayer(1);
    auto* b = new TWindow;
    layered->AdoptChild(b);
    layered->SetCurrentLayer(2);
    EXPECT_FALSE(visible(a));
    EXPECT_FALSE(visible(b));
    layered->SetCurrentLayer(1);
    EXPECT_FALSE(visible(a));
    EXPECT_TRUE(visible(b));
    layered->SetCurrentLayer(TLayeredWindow::kAllLayers);
    EXPECT_TRUE(visible(a)) << "all layers shows layer 0";
    EXPECT_FALSE(visible(b));

    // Adopted while kAllLayers is selected, so it joins all three layers, although that setting
    // displays just layer 0.
    auto* everywhere = new TWindow;
    layered->AdoptChild(everywhere);
    for (int layer : {0, 1, 2}) {
        layered->SetCurrentLayer(layer);
        EXPECT_TRUE(visible(everywhere)) << layer;
    }

    // Selecting the current layer again leaves changed flags alone.
    a->AddFlags(TWindow::kWindowVisible);
    // Layer 2 is still current from the loop. a belongs to layer 0, and a real switch would hide
    // it again; the flag set above survives because nothing is done.
    layered->SetCurrentLayer(2);
    EXPECT_TRUE(visible(a));

    // Orphaning removes from every layer; re-adoption joins only the current one.
    layered->OrphanChild(everywhere);
    layered->SetCurrentLayer(1);
    layered->AdoptChild(everywhere);
    layered->SetCurrentLayer(0);
    EXPECT_FALSE(visible(everywhere));
    layered->SetCurrentLayer(1);
    EXPECT_TRUE(visible(everywhere));
}

TEST_F(WindowTreeTest, RefusedAdoptionHandsTheChildToDeferredDeletion)
{
    // Returning false from OnNewParent is how a window turns down its new parent.
    struct TRefuser : TProbeWindow {
        using TProbeWindow::TProbeWindow;
        bool OnNewParent() override { return false; }
    };
    bool deleted = false;
    auto settings = Settings();
    settings.deleted = &deleted;
    auto* child = new TRefuser("refuser", settings);
    // Even a refused adoption takes the child over: the caller must not delete it. It can still be
    // read until the next Update, which destroys it, so child dangles after that call.
    EXPECT_FALSE(mScreen->AdoptChild(child));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(mScreen->GetChildWindow("refuser", 1), nullptr);
    EXPECT_FALSE(deleted);
    mManager->Update(0);
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTreeTest, WindowAnimationRunsOnTheLayerClockAndStops)
{
    struct TAnimated : TProbeWindow {
        using TProbeWindow::TProbeWindow;
        bool OnTaskAnimate() override
        {
            Note("animate");
            return true;
        }
    };
    TProbeModal* dialog = Push("dialog", Settings());
    auto* w = new TAnimated("w", Settings());
    dialog->AdoptChild(w);
    // With a delay of 0 the task is due at once, so Update(0) runs it without any time passing.
    w->StartWindowAnimation(0, TAnimTask::kDelayOnce);
    Take();
    mManager->Update(0);
    EXPECT_EQ(Take(), (Log{"w:animate"}));
    w->StopWindowAnimation();
    mManager->Update(0);
    EXPECT_TRUE(Take().empty());

    // A popped layer's tasks end; the window forgets its task.
    w->StartWindowAnimation(0, TAnimTask::kDelayOnce);
    // The layer is popped before the restarted task gets a turn. The log then holds the pop notice
    // but no "w:animate", although the task was already due.
    mManager->PopModal(str("dialog"));
    mManager->Update(0);
    EXPECT_EQ(Take(), (Log{"w:popped"}));
}

} // namespace
