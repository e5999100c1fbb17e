// The text edit as a player meets it: fields built from Lua tables through the window script,
// clicked, typed into and tabbed through by events handed to the real window manager, their
// text, caret, focus and "kTextEditChanged" messages checked after the manager's frames; paste
// and the password stars on a real GL frame.
#include "core/clock.h"
#include "text/text_graphic.h"
#include "ui/widgets/text_edit.h"
#include "ui/window_script_test_support.h"
#include "widget_scenario.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// Events as the platform makes them: a printable key is a key down (upper case), the
// character and a key up; Return, Tab and Backspace also type their control character.
void TextEditSend(TWindowManager& manager, int type, unsigned code, TPoint point = {}, unsigned modifiers = 0)
{
    TEvent event = MakeTEvent(type, code, point, modifiers);
    manager.HandleEvent(&event);
}

void TextEditClick(TWindowManager& manager, TWindow* window)
{
    const TRect r = window->GetWindowRect();
    // The point is 2 pixels in from the top left corner of the window's rectangle on the screen,
    // so the window must be larger than that and not covered there.
    const TPoint inside(r.left + 2, r.top + 2);
    TextEditSend(manager, TEvent::kLeftButtonDown, 0, inside);
    TextEditSend(manager, TEvent::kLeftButtonUp, 0, inside);
}

void TextEditType(TWindowManager& manager, str const& text)
{
    // Goes by characters, not bytes: "a\xC3\xA9" sends two characters, 0x61 and 0xE9. toupper is
    // kept to ASCII because its result is undefined for values that do not fit an unsigned char;
    // other characters serve as their own key code.
    for (int i = 0, n = text.length_u(); i < n; ++i) {
        const unsigned c = text[i];
        const unsigned key = c < 128 ? unsigned(std::toupper(int(c))) : c;
        TextEditSend(manager, TEvent::kKeyDown, key);
        TextEditSend(manager, TEvent::kCharacter, c);
        TextEditSend(manager, TEvent::kKeyUp, key);
    }
}

void TextEditKey(TWindowManager& manager, int key, unsigned modifiers = 0)
{
    TextEditSend(manager, TEvent::kKeyDown, unsigned(key), {}, modifiers);
    // These keys reach a field twice, as a key down and as a character. Backspace depends on it:
    // the field edits on the character and lets the key down pass.
    if (key == TEvent::kTab || key == TEvent::kBackspace || key == TEvent::kEnter)
        TextEditSend(manager, TEvent::kCharacter, unsigned(key));
    TextEditSend(manager, TEvent::kKeyUp, unsigned(key));
}

// Lua source for a function that lists the waiting messages and then empties the queue. No
// coroutine waits in these tests, so messages stay in gMessageQueue until it is called.
constexpr const char* kQueuedMessages = "function QueuedMessages() local t = {} for _, m in ipairs(gMessageQueue) do "
                                        "t[#t + 1] = m.type .. ':' .. m.name end gMessageQueue = {} "
                                        "return table.concat(t, ',') end";

} // namespace

class TextEditTest : public screentest::WindowScriptTest {
protected:
    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        Run(kQueuedMessages);
    }
    TTextEdit* Edit(const char* name) { return TWindow::GetCast<TTextEdit>(mScreen->GetChildWindow(str(name), -1)); }
    // The queued messages as "type:name", the queue emptied.
    std::string Messages() { return Eval("QueuedMessages()"); }
    // What the field draws, which can differ from GetText(): stars for a password, and "<cursor>"
    // where the caret is shown.
    std::string Shown(TTextEdit* edit) { return edit->GetGraphic()->GetText().get_utf8(); }
    void Type(const char* text) { TextEditType(*mManager, str(text)); }
    void Key(int key, unsigned modifiers = 0) { TextEditKey(*mManager, key, modifiers); }
};

TEST_F(TextEditTest, TypingStopsAtTheLengthLimit)
{
    Run("TextEdit { name = 'player', length = 2, w = 200, h = 30 }()");
    TTextEdit* edit = Edit("player");
    ASSERT_NE(edit, nullptr);
    TextEditClick(*mManager, edit);
    EXPECT_EQ(mManager->GetFocus(), edit);
    Messages();

    Type("abc");
    Frames(1);
    EXPECT_EQ(edit->GetText(), str("ab"));
    EXPECT_EQ(Eval("GetLabel('player')"), "ab");
    EXPECT_EQ(Messages(), "7:player,7:player") << "the refused c changes nothing and says nothing";
}

TEST_F(TextEditTest, WhatTypingAcceptsDropsOrRefuses)
{
    struct Case {
        const char* style;
        const char* typed;
        const char* text;
        int messages;
    };
    // The third row shows that password = true lifts the ASCII limit of utf8 = false. In the first
    // row the dropped "-" counts too, so three typed characters give three messages and two
    // letters.
    const Case cases[] = {
        {"ignore = '-'", "a-b", "ab", 3},                 // an ignored character still announces itself
        {"utf8 = false", "a\xC3\xA9", "a", 1},            // non-ASCII refused without a word
        {"utf8 = false, password = true", "\xC3\xA9", "\xC3\xA9", 1},
        {"", "a\xC3\xA9", "a\xC3\xA9", 2},
        {"", "\x01", "", 1},                              // a control character changes nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Earlier fields stay on the screen at the same place, so a new name is needed to find the
        // new field, which lies on top and takes the click.
        const std::string name = "field" + std::to_string(++n);
        Run("TextEdit { name = '" + name + "', w = 200, h = 30, " + c.style + " }()");
        TTextEdit* edit = Edit(name.c_str());
        ASSERT_NE(edit, nullptr);
        TextEditClick(*mManager, edit);
        Messages();
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), str(c.text));
        const std::string messages = Messages();
        int changes = 0;
        for (size_t at = messages.find("7:"); at != std::string::npos; at = messages.find("7:", at + 1))
            ++changes;
        EXPECT_EQ(changes, c.messages) << messages;
    }
}

TEST_F(TextEditTest, CaretKeysMoveAndEditAtTheCaret)
{
    Run("TextEdit { name = 'edit', label = 'abcd', w = 200, h = 30 }()");
    TTextEdit* edit = Edit("edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetCursor(), 4);
    TextEditClick(*mManager, edit);
    Messages();

    struct Step {
        int key; // a key, or 0 to type "X"
        const char* text;
        int caret;
        bool changed;  // "kTextEditChanged"
        bool passedOn; // the key down was not taken and became "kPressAnyKey"
    };
    // Backspace edits through its character; its key down is never taken.
    const Step steps[] = {
        {TEvent::kLeft, "abcd", 3, false, false},
        {TEvent::kLeft, "abcd", 2, false, false},
        {0, "abXcd", 3, true, false},
        {TEvent::kHome, "abXcd", 0, false, false},
        {TEvent::kLeft, "abXcd", 0, false, true},
        {TEvent::kBackspace, "abXcd", 0, false, true},
        {TEvent::kDelete, "bXcd", 0, true, false},
        {TEvent::kRight, "bXcd", 1, false, false},
        {TEvent::kBackspace, "Xcd", 0, true, true},
        {TEvent::kEnd, "Xcd", 3, false, false},
        {TEvent::kRight, "Xcd", 3, false, true},
        {TEvent::kDelete, "Xcd", 3, false, true},
        {TEvent::kBackspace, "Xc", 2, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key ? TEvent::GetKeyName(step.key).get_utf8() : "X");
        if (step.key)
            Key(step.key);
        else
            Type("X");
        EXPECT_EQ(edit->GetText(), str(step.text));
        EXPECT_EQ(edit->GetCursor(), step.caret);
        const std::string messages = Messages();
        EXPECT_EQ(messages.find("7:edit") != std::string::npos, step.changed) << messages;
        EXPECT_EQ(messages.find("4:raw:") != std::string::npos, step.passedOn) << messages;
    }
}

TEST_F(TextEditTest, KeysAFieldLeavesDoNotEditTheFieldBelowThePointer)
{
    // An untaken key falls through to the windows under the pointer (here both fields).
    Run("TextEdit { name = 'lower', label = 'xy', w = 200, h = 30 }()");
    Run("TextEdit { name = 'upper', length = 1, w = 200, h = 30 }()");
    TextEditClick(*mManager, Edit("upper"));
    ASSERT_EQ(mManager->GetFocus(), Edit("upper"));
    // The limit of 1 refuses b and leaves the caret at 1. The first Left moves it to 0; the second
    // has nowhere to go and falls through to the lower field, which must ignore it for want of the
    // focus and keep its caret at 2.
    Type("ab");
    Key(TEvent::kLeft);
    Key(TEvent::kLeft);
    EXPECT_EQ(Edit("upper")->GetText(), str("a"));
    EXPECT_EQ(Edit("lower")->GetText(), str("xy"));
    EXPECT_EQ(Edit("lower")->GetCursor(), 2);
}

TEST_F(TextEditTest, TabMovesTheFocusInOrderInsideTheModalWindow)
{
    // A field on the screen below the dialog belongs to the screen's order, not the dialog's.
    Run("TextEdit { name = 'below', w = 100, h = 20 }()");
    Run("PushModal('dialog')");
    Run("TextEdit { name = 'first', y = 0, w = 100, h = 20 }()");
    Run("TextEdit { name = 'second', y = 30, w = 100, h = 20 }()");
    Run("TextEdit { name = 'third', y = 60, w = 100, h = 20 }()");
    TModalWindow* dialog = Top();
    auto field = [&](const char* name) { return TWindow::GetCast<TTextEdit>(dialog->GetChildWindow(str(name), -1)); };
    TTextEdit* first = field("first");
    TTextEdit* second = field("second");
    TTextEdit* third = field("third");
    ASSERT_TRUE(first && second && third);
    // The order belongs to the modal window: the dialog's fields share one of three, while the
    // field on the screen has one of its own.
    EXPECT_EQ(*first->GetFocusOrder(), (TTextEditOrder{first, second, third}));
    EXPECT_EQ(Edit("below")->GetFocusOrder()->size(), 1u);

    TextEditClick(*mManager, first);
    ASSERT_EQ(mManager->GetFocus(), first);
    Key(TEvent::kTab);
    EXPECT_EQ(mManager->GetFocus(), second);
    Key(TEvent::kTab);
    Key(TEvent::kTab);
    EXPECT_EQ(mManager->GetFocus(), first) << "wraps around";

    second->RemoveFlags(TWindow::kWindowEnabled);
    Key(TEvent::kTab);
    EXPECT_EQ(mManager->GetFocus(), third) << "skips a disabled field";
    mManager->SetFocus(first);
    third->RemoveFlags(TWindow::kWindowVisible);
    // Second is still disabled and third is now hidden, so Tab goes round the order and ends where
    // it began.
    Key(TEvent::kTab);
    EXPECT_EQ(mManager->GetFocus(), first) << "no other field can take it";

    Run("DestroyWindow('second')");
    Frames(1);
    // The destroyed field has left the order after a frame, while the hidden third is still in it:
    // Tab skips such fields, they are not taken out. The pointer second must not be used from here
    // on.
    EXPECT_EQ(*first->GetFocusOrder(), (TTextEditOrder{first, third}));
}

TEST_F(TextEditTest, TheCaretBlinksEvery800Milliseconds)
{
    Run("TextEdit { name = 'edit', label = 'ab', w = 200, h = 30 }()");
    TTextEdit* edit = Edit("edit");
    ASSERT_NE(edit, nullptr);
    // Two clocks take part. The field's own decides whether the caret shows and is paused so that
    // SetTime fixes it exactly; the layer's clock, moved on by 200 ms, makes the refresh task
    // rebuild the text.
    edit->GetClock()->Pause();
    edit->GetClock()->SetTime(500);
    // The field's refresh task runs on the layer's clock every 200 ms.
    auto frameAfter200ms = [&] {
        mScreen->GetClock()->SetTime(mScreen->GetClock()->GetTime() + 200);
        Frames(1);
    };
    frameAfter200ms();
    EXPECT_EQ(Shown(edit), "ab") << "no caret without the focus";

    TextEditClick(*mManager, edit);
    // The caret shows in the second half of each 800 ms, when the time modulo 800 is over 400: 401
    // shows it and 400 does not, 1100 gives 300 and hides it, 1300 gives 500 and shows it. The
    // times may run backwards, as the phase depends on the clock's value alone.
    const struct {
        unsigned ms;
        const char* shown;
    } times[] = {{500, "ab<cursor>"}, {300, "ab"}, {400, "ab"}, {401, "ab<cursor>"}, {1100, "ab"}, {1300, "ab<cursor>"}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.ms);
        edit->GetClock()->SetTime(t.ms);
        frameAfter200ms();
        EXPECT_EQ(Shown(edit), t.shown);
    }
    Key(TEvent::kLeft);
    frameAfter200ms();
    EXPECT_EQ(Shown(edit), "a<cursor>b");
}

TEST_F(TextEditTest, PasswordFieldShowsOneStarPerCharacter)
{
    Run("TextEdit { name = 'secret', password = true, label = 'sesame', w = 200, h = 30 }()");
    TTextEdit* edit = Edit("secret");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Shown(edit), "******");
    EXPECT_EQ(edit->GetText(), str("sesame"));
    TextEditClick(*mManager, edit);
    Type("\xC3\xA9"); // a password takes any character
    EXPECT_EQ(Shown(edit), "*******");
}

// A subclass sees every key first and can veto it; refusals are reported to it.
class TRecordingEdit : public TTextEdit {
public:
    // The key is noted before it is judged, so a vetoed one is in the list too. Returning false
    // for x stops it there; other keys go on to TTextEdit for the usual decision.
    bool KeyHit(EKeyType type, int code) override
    {
        mSeen.push_back(std::to_string(int(type)) + ":" + std::to_string(code));
        if (type == kKeyChar && code == 'x')
            return false;
        return TTextEdit::KeyHit(type, code);
    }
    std::vector<std::string> mSeen;
};

TEST_F(TextEditTest, KeyHitSeesEveryKeyAndCanVetoIt)
{
    Run("PushModal('dialog')");
    auto* edit = new TRecordingEdit;
    edit->SetWindowSize(200, 30);
    Top()->AdoptChild(edit);
    ASSERT_TRUE(edit->Create(str(), 200, 30, 0, str(), 16, TColor(1, 1, 1, 1)));
    mManager->SetFocus(edit);
    Type("axb");
    Key(TEvent::kBackspace);
    Key(TEvent::kHome);
    Key(TEvent::kBackspace);
    EXPECT_EQ(edit->GetText(), str("a"));
    // Type 0 is a character and type 1 an editing key, with Backspace as 127. After the veto the
    // text is "ab"; the first Backspace leaves "a". Home then puts the caret at 0, where the
    // second Backspace has nothing to remove and arrives as type 5, the report of a refusal,
    // rather than as type 1.
    EXPECT_EQ(edit->mSeen, (std::vector<std::string>{"0:97", "0:120", "0:98", "1:127", "1:" + std::to_string(TEvent::kHome),
                                                     "5:127"}));
}

// ---- on real frames ----

using TextEditFrameTest = widgettest::WidgetScenarioTest;

TEST_F(TextEditFrameTest, PasswordFieldDrawsStars)
{
    const char* font = "font = { '__DEFAULT', 16, Color(255, 255, 255, 255) }";
    Run(std::string("TextEdit { name = 'secret', password = true, label = 'abc', x = 0, y = 0, w = 64, h = 20, ") +
        font + " }()");
    Run(std::string("TextEdit { name = 'stars', label = '***', x = 0, y = 22, w = 64, h = 20, ") + font + " }()");
    Run(std::string("TextEdit { name = 'plain', label = 'abc', x = 0, y = 44, w = 64, h = 20, ") + font + " }()");
    Frame();
    const std::vector<TColor32> pixels = GL().ReadAll();
    // Copies the 20 rows from top on as pixel words; the fields stand 22 rows apart, so the bands
    // do not overlap.
    auto band = [&](int top) {
        std::vector<uint32_t> words;
        for (int i = top * kGLTestSize; i < (top + 20) * kGLTestSize; ++i)
            words.push_back(pixels[size_t(i)].value);
        return words;
    };
    const std::vector<uint32_t> secret = band(0);
    // Checks for bright pixels first, because two empty bands would be equal as well. The text is
    // white, so one colour byte is enough.
    EXPECT_TRUE(std::any_of(secret.begin(), secret.end(), [](uint32_t c) { return ((c >> 16) & 0xFFu) > 128; }))
        << "the stars are drawn";
    EXPECT_TRUE(band(22) == secret) << "the password field looks like three stars";
    EXPECT_FALSE(band(44) == secret) << "and not like its text";
}

TEST_F(TextEditFrameTest, ControlVPastesOnlyTheAcceptedCharacters)
{
    struct Case {
        const char* style;
        const char* clipboard;
        const char* text;
        const char* message; // a paste that changed the text announces it; one not made passes on
    };
    // The first text is cut to its first four characters, a, tab, b and newline, and dropping the
    // control characters leaves "ab". A paste replaces the whole text "keep"; even "--", which
    // filters down to nothing, empties the field and announces it. A refused paste leaves the
    // text, and the key goes on as a raw one.
    const Case cases[] = {
        {"length = 4, ignore = '-'", "a\tb\nc-d", "ab", "7:field1"}, // cut to the length first, then filtered
        {"ignore = '-'", "x-y-z", "xyz", "7:field2"},
        {"utf8 = false", "h\xC3\xA9llo", "keep", "4:raw:V"}, // not ASCII: no paste
        {"ignore = '-'", "--", "", "7:field4"},
    };
    std::string fields;
    for (int n = 0; n < 4; ++n)
        fields += "TextEdit { name = 'field" + std::to_string(n + 1) + "', label = 'keep', x = 0, y = " +
                  std::to_string(n * 16) + ", w = 60, h = 14, " + cases[n].style + " }()\n";
    Screen(fields);
    for (int n = 0; n < 4; ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.clipboard);
        Click(2, n * 16 + 2);
        ASSERT_EQ(mManager->GetFocus(), Find<TTextEdit>(("field" + std::to_string(n + 1)).c_str()));
        ASSERT_TRUE(TPlatform::GetInstance()->StringToClipboard(str(c.clipboard))) << "SDL's clipboard";
        // This fixture's Messages() goes on growing, so the paste's own entry is what follows the
        // earlier text. The expected space is the separator, which needs something listed before
        // it.
        const std::string before = Messages();
        Key(TEvent::kKeyDown, 'V', TEvent::kControlBit);
        EXPECT_EQ(Messages().substr(before.size()), std::string(" ") + c.message);
        TTextEdit* edit = Find<TTextEdit>(("field" + std::to_string(n + 1)).c_str());
        EXPECT_EQ(edit->GetText(), str(c.text));
        EXPECT_EQ(edit->GetCursor(), str(c.text).length_u());
    }
}
