// Modal window: key texts and hotkeys, Enter and Escape, closing messages and the
// "kModalClosed" announcement.
#include "ui/modal_window.h"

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

TEST(ModalWindow, NormalizesKeyTexts)
{
    // Each pair holds an input and its canonical spelling. Modifiers become lower case in the
    // order shift, ctrl, alt, with "control" shortened to "ctrl"; a key of one character is raised
    // to upper case and a longer key name lowered. So "alt-control-shift-1" gives
    // "shift-ctrl-alt-1", and a bare "@" stays as it is.
    const char* const cases[][2] = {
        {"Ctrl-S", "ctrl-S"},        {"ctrl-s", "ctrl-S"},   {"alt-shift-x", "shift-alt-X"},
        {"control-q", "ctrl-Q"},     {"F5", "f5"},           {"Escape", "escape"},
        {"@p", "@P"},                {"@", "@"},             {"shift-ctrl-alt-Enter", "shift-ctrl-alt-enter"},
        {"alt-control-shift-1", "shift-ctrl-alt-1"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(std::string(TModalWindow::NormalizeKeyString(c[0]).get_utf8()), c[1]) << c[0];
}

using ModalWindowTest = WindowSystemTest;

TEST_F(ModalWindowTest, HotkeysMatchExactlyThenByAnyModifierAndSwallowTheNextCharacter)
{
    TProbeModal* dialog = Push("dialog", Settings());
    dialog->AddHotkey("Ctrl-S", "save");
    dialog->AddHotkey("@x", "cut");
    dialog->AddHotkey("@escape", "never");
    dialog->AddHotkey("F5", "first");
    dialog->AddHotkey("f5", "second");
    dialog->AddHotkey("ctrl-q", "quit");
    // Both spellings normalize to "ctrl-Q", so this later binding replaces "quit". Its empty
    // button name switches the hotkey off, which is why Ctrl with Q is expected to be no hotkey
    // below.
    dialog->AddHotkey("Control-Q", "");
    // Drops what building the dialog has logged, since the checks below compare the whole log.
    Take();

    struct Case {
        int key;
        unsigned modifiers;
        const char* button; // null: not a hotkey
    };
    const Case cases[] = {
        {'S', TEvent::kControlBit, "save"},
        {'S', 0, nullptr},
        {'S', TEvent::kControlBit | TEvent::kShiftBit, nullptr},
        {'X', TEvent::kAltBit | TEvent::kShiftBit, "cut"},
        {'X', 0, "cut"},
        {TEvent::kEscape, 0, nullptr}, // the key's name is "Escape", never "escape"
        {'Q', TEvent::kControlBit, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        TDebugCapture capture;
        TEvent down = MakeTEvent(TEvent::kKeyDown, static_cast<unsigned>(c.key), {0, 0}, c.modifiers);
        EXPECT_EQ(dialog->HandleEvent(&down, false), c.button != nullptr);
        const std::string out = capture.Take();
        if (c.button) {
            // Pressing needs a button of that name; none exists here, which is reported.
            EXPECT_NE(out.find(std::string("ERROR: Hot key button not found. Button:'") + c.button + "'"),
                      std::string::npos)
                << out;
            // A key down taken as a hotkey sets gIgnoreNextChar, and the character that follows
            // clears it. The log then holds just the key down, "dialog:key83" for S; a character
            // let through would add a "dialog:char:" entry.
            TEvent character = MakeTEvent(TEvent::kCharacter, static_cast<unsigned>(c.key), {0, 0}, 0);
            EXPECT_TRUE(dialog->HandleEvent(&character, false));
            EXPECT_EQ(Take(), (Log{"dialog:key" + std::to_string(c.key)})) << "the character was swallowed";
            EXPECT_FALSE(gIgnoreNextChar);
        } else {
            EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
            Take();
        }
    }
    // Only the later of two bindings of one key counts.
    TDebugCapture capture;
    // kFnBase + 4 is F5, as function keys count from F1 at kFnBase. "F5" and "f5" share one
    // normalized text, so "second" has replaced "first".
    dialog->OnKeyDown(TEvent::kFnBase + 4, 0);
    EXPECT_NE(capture.Take().find("Button:'second'"), std::string::npos);
    // No character follows this press to clear the global flag. Left set, it would swallow the
    // first character of a later test.
    gIgnoreNextChar = false;
}

TEST_F(ModalWindowTest, EnterAndEscapeSendOneDefaultActionFromTheFocusWindow)
{
    TProbeModal* dialog = Push("dialog", Settings());
    TProbeWindow* field = Child(dialog, "field", {0, 0, 10, 10}, Settings());
    for (int key : {TEvent::kEnter, TEvent::kEscape}) {
        // Setting the focus logs an entry of its own, so the log is emptied before the character
        // is sent.
        mManager->SetFocus(field);
        Take();
        Send(TEvent::kCharacter, {0, 0}, static_cast<unsigned>(key));
        EXPECT_EQ(Take(), (Log{"field:char:" + std::string(1, char(key)), "dialog:char:" + std::string(1, char(key)),
                               "field:msg2:", "dialog:msg2:"}))
            << "the character climbs to the layer, whose default action climbs from the focus";
    }
    mManager->SetFocus(nullptr);
    Send(TEvent::kCharacter, {0, 0}, 'a');
    EXPECT_EQ(Take(), (Log{"dialog:char:a"})) << "other characters are not the layer's";
}

TEST_F(ModalWindowTest, CloseWindowMessagesPopLayersAndEachPopAnnouncesItself)
{
    auto takes = Settings();
    takes.takeMessages = true;
    TProbeWindow* keeper = Child(mScreen, "keeper", {0, 0, 10, 10}, takes);
    TProbeModal* first = Push("first", Settings());
    TProbeModal* second = Push("second", Settings());
    // The IDs are taken while the dialogs exist, because Update deletes both before the final
    // comparison.
    const str firstId = first->GetID();
    const str secondId = second->GetID();
    mManager->SetFocus(keeper);

    // An empty name is not a close request.
    TMessage unnamed(TMessage::kCloseWindow, str());
    EXPECT_FALSE(second->OnMessage(&unnamed));
    // The request names the lower dialog but goes to the upper one. Popping "first" takes "second"
    // off with it, as layers leave from the top, so the screen is the top window again.
    std::unique_ptr<TMessage> close(new TMessage(TMessage::kCloseWindow, firstId));
    EXPECT_TRUE(second->OnMessage(close.get())) << "any layer performs the pop";
    EXPECT_EQ(mManager->GetTopModalWindow(), mScreen);
    mManager->SetFocus(keeper);
    Take();

    mManager->Update(0); // deletes both layers; their announcements are delivered at the next dispatch
    mManager->DispatchMessages();
    // Type 6 is kModalClosed. The upper dialog announces itself first, so secondId precedes
    // firstId.
    EXPECT_EQ(Take(), (Log{"keeper:msg6:" + std::string(secondId.get_utf8()),
                           "keeper:msg6:" + std::string(firstId.get_utf8())}));
}

TEST_F(ModalWindowTest, AddressMessagesOpenTheBrowser)
{
    std::vector<std::vector<std::string>> launches;
    TPlatformData::SetLauncher([&](const std::vector<std::string>& argv) {
        launches.push_back(argv);
        return true;
    });
    TProbeModal* dialog = Push("dialog", Settings());
    TMessage open(TMessage::kButtonPress, "http=https://example.org/help");
    TMessage empty(TMessage::kButtonPress, "http=");
    TMessage other(TMessage::kButtonPress, "help");
    EXPECT_TRUE(dialog->OnMessage(&open));
    EXPECT_TRUE(dialog->OnMessage(&empty)) << "handled, with nothing to open";
    EXPECT_FALSE(dialog->OnMessage(&other));
    // The launcher writes to a local vector captured by reference, so it must be removed before
    // the test returns.
    TPlatformData::SetLauncher({});
    EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/help"}}));
}

TEST_F(ModalWindowTest, TheLayerHandsTheFocusToItsDefaultOnAPress)
{
    TProbeModal* dialog = Push("dialog", Settings());
    TProbeWindow* field = Child(dialog, "field", {0, 0, 10, 10}, Settings());
    dialog->SetDefaultFocus(field);
    mManager->SetFocus(nullptr);
    Take();
    // The point lies outside the 10 by 10 field, so the press reaches the dialog itself, which
    // then passes the focus to its default window.
    Send(TEvent::kLeftButtonDown, {500, 500});
    EXPECT_EQ(mManager->GetFocus(), field);
    EXPECT_EQ(Take(), (Log{"dialog:down(500,500)", "field:focus"}));
}

} // namespace
