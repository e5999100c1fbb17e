// The choose-player and name-entry screens in the running program: the engine's services, the
// display and the game's entry callbacks over the built content, with a main loop of the
// test's own that opens a screen when asked. Keys go in through qnEvent as the platform sends
// them; frames advance in fixed steps of 1/60 s. Covers the game's name field (its initial
// text, typing sounds and enable window), the first player made from the name entry, and
// golden pictures of both screens (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#include "core/clock.h"
#include "core/event.h"
#include "game/shell/program_test_support.h"
#include "shell/frontend/custom_text_edit.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_script_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace CV50;

namespace {

// Opens the screen named by gScreen on each "open" message; gResult is the value it closed
// with and gClosed counts the screens closed.
constexpr const char* kPlayerScreensMainLoop = R"(
return function()
    while true do
        local message = WaitForMessage()
        if message and message.name == 'open' then
            gResult = DoModal(gScreen)
            gClosed = (gClosed or 0) + 1
        end
    end
end
)";

// A field with an initial text to clear, at most three characters, and the window it enables;
// a second field to click and a third to move the caret in.
constexpr const char* kFieldScreen = R"(
local font = { 'fonts/vagrounded.mvec', 28, { 0, 0, 0, 1 } }
MakeDialog {
    TextEdit { name = 'field', label = 'Your name', clearinitial = true, enablewindow = 'go', length = 3,
        x = 100, y = 100, w = 300, h = 40, font = font },
    TextEdit { name = 'other', label = 'Tap', clearinitial = true, x = 100, y = 300, w = 300, h = 40, font = font },
    TextEdit { name = 'moved', label = 'Abc', clearinitial = true, x = 100, y = 400, w = 300, h = 40, font = font },
    Button { name = 'go', x = 100, y = 200, w = 100, h = 40 },
}
SetWindowVisible('go', false)
SetFocus('field')
while true do WaitForMessage() end
)";

void PlayerScreensWrite(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerScreensTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The built content, but the test's own main loop among the real scripts.
        LinkBuiltWithMainLoop(kPlayerScreensMainLoop);
        PlayerScreensWrite(mRoot / "resources/assets/scripts/test_field.lua", kFieldScreen);
        // The key the program's start sets for the player files.
        TPlatform::SetConfig(str("encryptionkey"), str("playerScreensKey"));
        ASSERT_NO_FATAL_FAILURE(Assemble());
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_NE(TSettings::GetInstance(), nullptr);
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        TPlatform::SetConfig(str("encryptionkey"), str(""));
    }

    // Frames as the program makes them; only the last is drawn, since only it is looked at.
    void Frames(int count) { StepFramesOnHeldClock(count, 1.0f / 60.0f); }
    lua_State* L() { return TWindowManager::GetInstance()->GetScript()->GetState(); }
    std::string Eval(std::string const& expression) { return screentest::EvalLua(L(), expression); }
    // Opens the screen through the main loop and lets it settle.
    void Open(const char* screen)
    {
        const std::string text = std::string("gScreen = '") + screen + "'; PostMessage(CreateNamedMessage(kGeneric, 'open'))";
        ASSERT_EQ(TWindowManager::GetInstance()->GetScript()->DoLuaString(text.c_str()), 0);
        Frames(10);
    }
    TWindow* Find(const char* name)
    {
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        return top ? top->GetChildWindow(str(name), -1) : nullptr;
    }
    TCustomTextEdit* Field(const char* name) { return TWindow::GetCast<TCustomTextEdit>(Find(name)); }
    bool Shown(const char* name)
    {
        TWindow* window = Find(name);
        return window && (window->GetFlags() & TWindow::kWindowVisible);
    }

    void Send(int type, int code, TPoint point = {})
    {
        qnEvent(MakeTEvent(type, unsigned(code), point, 0));
    }
    // A printable key as the platform sends it: key down (upper case), the character, key up.
    void Type(std::string const& text)
    {
        for (char c : text) {
            const int key = std::toupper(static_cast<unsigned char>(c));
            Send(TEvent::kKeyDown, key);
            Send(TEvent::kCharacter, static_cast<unsigned char>(c));
            Send(TEvent::kKeyUp, key);
        }
        Frames(1);
    }
    // Backspace, Enter and Escape also type their control character.
    void Key(int key)
    {
        Send(TEvent::kKeyDown, key);
        if (key == TEvent::kBackspace || key == TEvent::kEnter || key == TEvent::kEscape)
            Send(TEvent::kCharacter, key);
        Send(TEvent::kKeyUp, key);
        Frames(1);
    }

    // A click in the middle of the named window of the top screen.
    void Click(const char* name)
    {
        TWindow* window = Find(name);
        ASSERT_NE(window, nullptr) << name;
        const TRect r = window->GetWindowRect();
        const TPoint middle((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Send(TEvent::kMouseMoved, 0, middle);
        Send(TEvent::kLeftButtonDown, 0, middle);
        Send(TEvent::kLeftButtonUp, 0, middle);
        Frames(5);
    }

    // Holds the caret's blink still (shown), so that frames can be compared.
    void StillCaret(TCustomTextEdit* field)
    {
        field->GetClock()->Pause();
        field->GetClock()->SetTime(500);
        field->UpdateText();
        Frames(2);
    }
    void ExpectGolden(const char* name)
    {
        const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "frontend" / name;
        if (testsupport::UpdatingGoldenPictures()) {
            std::filesystem::create_directories(golden.parent_path());
            testsupport::SavePng(shown, golden);
        }
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }
};

TEST_F(PlayerScreensTest, TheNameFieldClearsItsInitialTextSoundsEachCharacterAndEnablesItsWindow)
{
    Open("scripts/test_field.lua");
    TCustomTextEdit* field = Field("field");
    ASSERT_NE(field, nullptr) << "\"TextEdit\" makes the game's field";
    ASSERT_EQ(TWindowManager::GetInstance()->GetFocus(), field);
    EXPECT_EQ(field->GetText(), str("Your name"));
    EXPECT_FALSE(Shown("go"));

    Type("x");
    EXPECT_EQ(field->GetText(), str("x")) << "the first key cleared the initial text";
    const std::shared_ptr<TSoundInstance> typed = field->GetLastTypingSound();
    ASSERT_NE(typed, nullptr) << "a typing sound";
    EXPECT_TRUE(typed->GetSound()->GetFileName().find(str("sfx_typing_0")) >= 0);
    EXPECT_TRUE(Shown("go"));

    Key(TEvent::kBackspace);
    EXPECT_EQ(field->GetText(), str(""));
    EXPECT_FALSE(Shown("go")) << "Backspace took the only character";
    EXPECT_EQ(field->GetLastTypingSound(), typed) << "editing keys are silent";

    Type("a");
    Key(TEvent::kLeft);
    Key(TEvent::kDelete);
    EXPECT_EQ(field->GetText(), str(""));
    EXPECT_TRUE(Shown("go")) << "Delete leaves the enable window as it was";

    Type("abc");
    const std::shared_ptr<TSoundInstance> third = field->GetLastTypingSound();
    EXPECT_NE(third, typed);
    Type("d");
    EXPECT_EQ(field->GetText(), str("abc"));
    EXPECT_EQ(field->GetLastTypingSound(), third) << "a character over the length limit plays no sound";
    EXPECT_TRUE(Shown("go"));

    // A click on a field with its initial text clears it and goes no further.
    TCustomTextEdit* other = Field("other");
    ASSERT_NE(other, nullptr);
    const TRect r = other->GetWindowRect();
    Send(TEvent::kLeftButtonDown, 0, TPoint(r.left + 5, r.top + 5));
    Send(TEvent::kLeftButtonUp, 0, TPoint(r.left + 5, r.top + 5));
    Frames(1);
    EXPECT_EQ(other->GetText(), str(""));
    EXPECT_EQ(other->GetLastTypingSound(), nullptr);

    // A caret key aimed at the initial text finds it gone: the caret stays in the empty text.
    TCustomTextEdit* moved = Field("moved");
    ASSERT_NE(moved, nullptr);
    TWindowManager::GetInstance()->SetFocus(moved);
    Key(TEvent::kLeft);
    Type("z");
    EXPECT_EQ(moved->GetText(), str("z"));
    EXPECT_EQ(moved->GetCursor(), 1);
}

TEST_F(PlayerScreensTest, WithoutPlayersTheNameEntryMakesTheFirstOne)
{
    Open("scripts/chooseplayer.lua");
    TCustomTextEdit* field = Field("playername");
    ASSERT_NE(field, nullptr) << "the name entry opened at once";
    EXPECT_EQ(TWindowManager::GetInstance()->GetFocus(), field) << "typing goes to the name at once";
    EXPECT_FALSE(Shown("ok")) << "no name, no OK";
    EXPECT_FALSE(Shown("cancel")) << "nobody to go back to";

    Type("Tansy's Cafe");
    EXPECT_TRUE(Shown("ok"));
    StillCaret(field);
    ExpectGolden("name_entry.png");
    Key(TEvent::kEnter);
    Frames(5);
    EXPECT_EQ(Eval("gClosed"), "1");
    EXPECT_EQ(Eval("gResult"), "true");
    TSettings* settings = TSettings::GetInstance();
    EXPECT_EQ(settings->GetNumUsers(), 1);
    EXPECT_EQ(settings->GetCurrentUser(), 0);
    EXPECT_EQ(settings->GetUserName(0), str("Tansy's Cafe"));

    // The list shows the name as it was typed; Cancel leaves the player as they were.
    Open("scripts/chooseplayer.lua");
    EXPECT_EQ(Eval("GetLabel('button0')"), "Tansy's Cafe");
    EXPECT_EQ(Eval("GetButtonToggleState('button0')"), "true");
    EXPECT_FALSE(Shown("button1"));
    Key(TEvent::kEscape);
    Frames(5);
    EXPECT_EQ(Eval("gClosed"), "2");
    EXPECT_EQ(Eval("gResult"), "false");
}

TEST_F(PlayerScreensTest, ThreePlayersToChooseFrom)
{
    TSettings* settings = TSettings::GetInstance();
    for (const char* name : {"Tansy", "Basil", "Clove"})
        settings->CreateNewUser(str(name));
    settings->SetCurrentUser(1);
    Open("scripts/chooseplayer.lua");
    ASSERT_NE(Find("chooseplayer"), nullptr);
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "1");
    Frames(10);
    ExpectGolden("choose_player.png");

    // Another player chosen and confirmed plays from now on.
    ASSERT_EQ(TWindowManager::GetInstance()->GetScript()->DoLuaString(
                  "SetButtonToggleState('button2', true) PostMessage(CreateNamedMessage(kButtonPress, 'ok'))"),
              0);
    Frames(5);
    EXPECT_EQ(Eval("gClosed"), "1");
    EXPECT_EQ(settings->GetCurrentUser(), 2);
}

TEST_F(PlayerScreensTest, RenameRefusesATakenNameAndDeleteAsksFirst)
{
    TSettings* settings = TSettings::GetInstance();
    for (const char* name : {"Tansy", "Basil"})
        settings->CreateNewUser(str(name));
    settings->SetCurrentUser(0);
    Open("scripts/chooseplayer.lua");

    Click("rename");
    TCustomTextEdit* field = Field("playername");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), str("Tansy"));
    EXPECT_TRUE(Shown("ok") && Shown("cancel"));
    Type("BASIL");
    EXPECT_EQ(field->GetText(), str("BASIL")) << "typing replaced the old name";
    Click("ok");
    EXPECT_TRUE(Shown("taken")) << "another player has that name, in any case";
    EXPECT_EQ(Field("playername"), field);
    for (int i = 0; i < 5; ++i)
        Key(TEvent::kBackspace);
    Type("Sage");
    EXPECT_FALSE(Shown("taken"));
    Click("ok");
    EXPECT_EQ(settings->GetUserName(0), str("Sage"));
    EXPECT_EQ(Eval("GetLabel('button0')"), "Sage");
    Click("rename");
    Key(TEvent::kEscape);
    Frames(5);
    EXPECT_EQ(Field("playername"), nullptr) << "Escape left the renaming";
    EXPECT_EQ(settings->GetUserName(0), str("Sage"));

    // Deleting asks first; Escape keeps the player.
    Click("button1");
    Click("delete");
    ASSERT_NE(Find("question"), nullptr);
    Key(TEvent::kEscape);
    Frames(5);
    EXPECT_EQ(settings->GetNumUsers(), 2);
    Click("delete");
    Click("yes");
    EXPECT_EQ(settings->GetNumUsers(), 1);
    EXPECT_EQ(settings->GetUserName(0), str("Sage"));
    EXPECT_FALSE(Shown("button1"));

    // Without players the name entry opens again, and cannot be left empty-handed.
    Click("delete");
    Click("yes");
    EXPECT_EQ(settings->GetNumUsers(), 0);
    ASSERT_NE(Field("playername"), nullptr);
    EXPECT_FALSE(Shown("cancel"));
}

} // namespace
