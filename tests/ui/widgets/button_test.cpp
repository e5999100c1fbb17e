// Button scenarios: screens built from Lua tables, driven by mouse and keyboard events through
// the window manager, checked by the messages the screen receives, the buttons' state and the
// pixels of the frame.
#include "ui/widgets/button.h"

#include "widget_scenario.h"

using namespace CV50;

namespace {

// SetUp opens a plain screen for the tests' widgets unless a derived fixture has set mNoScreen
// beforehand.
class ButtonTest : public widgettest::WidgetScenarioTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetScenarioTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so its failure is
        // checked here before a screen is opened.
        if (!HasFatalFailure() && !mNoScreen)
            Screen();
    }
    void Pictures() override
    {
        // Left half a hole (RGB 19), right half solid (20, 0, 0).
        Picture("mask", 16, 16, [](int x, int) { return x < 8 ? TColor32(19, 19, 19, 255) : TColor32(20, 0, 0, 255); });
    }
    bool mNoScreen = false;
};

class ButtonDialogTest : public ButtonTest {
protected:
    void SetUp() override
    {
        // ButtonTest::SetUp reads the flag, so it must be set before that call. The test then
        // opens a screen with a script of its own.
        mNoScreen = true;
        ButtonTest::SetUp();
    }
};

TEST_F(ButtonTest, APressSendsOneButtonPressAndRunsItsCommand)
{
    // Button { } yields a function, and the trailing () calls it to create the window. Messages()
    // below lists "type:name" pairs, where type 3 is a button press.
    Run("Button { name = 'go', x = 8, y = 8, graphics = { 'ui/red', 'ui/blue', 'ui/green' },"
        "  command = function() gRan = (gRan or 0) + 1; gRanBy = GetButtonName() end }()");
    Frame();
    Click(10, 10);
    Frame();
    EXPECT_EQ(Eval("gRan"), "1");
    EXPECT_EQ(Eval("gRanBy"), "go");
    EXPECT_EQ(Messages(), "3:go");
    EXPECT_EQ(Find<TButton>("go")->GetState(), TButton::kHovered);

    // Pressing, leaving and letting go outside runs nothing and shows the normal picture.
    Mouse(TEvent::kLeftButtonDown, 10, 10);
    Move(40, 40);
    Mouse(TEvent::kLeftButtonUp, 40, 40);
    Frame();
    EXPECT_EQ(Eval("gRan"), "1");
    EXPECT_EQ(Messages(), "3:go 4:mouse:up") << "the release outside is nobody's";
    EXPECT_EQ(PixelAt(10, 10), Hex(kRed));

    // SetCommand replaces the command from Lua.
    Run("SetCommand('go', function() gOther = true end)");
    Click(10, 10);
    Frame();
    EXPECT_EQ(Eval("gOther"), "true");
    EXPECT_EQ(Eval("gRan"), "1");
}

TEST_F(ButtonTest, ANameIsNeverRunAsLuaSource)
{
    // Pasted into Lua source as a long string, this name would close the string and run
    // os.exit(3), which would end the test program. It has to come back from GetButtonName
    // unchanged.
    Run("Button { name = ']] os.exit(3) --[[', x = 0, y = 0, graphics = { 'ui/red' },"
        "  command = function() gRanBy = GetButtonName() end }()");
    Frame();
    Click(2, 2);
    Frame();
    EXPECT_EQ(Eval("gRanBy"), "]] os.exit(3) --[[");
}

TEST_F(ButtonTest, TheFourLayersDrawForUpOverDownAndDisabled)
{
    // The pictures are given in the order up, down, over, disabled: blue is the second in the list
    // but appears while the button is held. They are 16 pixels wide, so the button covers 8 to 23
    // and (30, 30) stays black.
    Run("Button { name = 'b', x = 8, y = 8, graphics = { 'ui/red', 'ui/blue', 'ui/green', 'ui/grey' } }()");
    Frame();
    EXPECT_EQ(PixelAt(12, 12), Hex(kRed)) << "up";
    EXPECT_EQ(PixelAt(30, 30), Hex(kBlack));
    Move(12, 12);
    Frame();
    EXPECT_EQ(PixelAt(12, 12), Hex(kGreen)) << "over";
    Mouse(TEvent::kLeftButtonDown, 12, 12);
    Frame();
    EXPECT_EQ(PixelAt(12, 12), Hex(kBlue)) << "down";
    Mouse(TEvent::kLeftButtonUp, 12, 12);
    Move(40, 40);
    Find<TButton>("b")->RemoveFlags(TWindow::kWindowEnabled);
    Frame();
    EXPECT_EQ(PixelAt(12, 12), Hex(kGrey)) << "disabled";
    // The press is refused and its release falls to the manager, which reports "4:mouse:up"; the
    // single "3:b" comes from the click before the button was disabled.
    Click(12, 12);
    Find<TButton>("b")->AddFlags(TWindow::kWindowEnabled);
    Frame();
    EXPECT_EQ(PixelAt(12, 12), Hex(kRed)) << "enabled again";
    EXPECT_EQ(Messages(), "3:b 4:mouse:up") << "a disabled button takes no click";
}

TEST_F(ButtonTest, ToggleShowsItsOnPictures)
{
    // For a toggle the four pictures mean off, on, off and hovered, on and hovered. The first
    // click turns it on under the pointer, so grey shows; moving away gives blue, and the second
    // click gives green.
    Run("Button { name = 't', type = kToggle, graphics = { 'ui/red', 'ui/blue', 'ui/green', 'ui/grey' } }()");
    Click(4, 4);
    Frame();
    EXPECT_EQ(Eval("GetButtonToggleState('t')"), "true");
    EXPECT_EQ(PixelAt(4, 4), Hex(kGrey)) << "hovered while on";
    Move(40, 40);
    Frame();
    EXPECT_EQ(PixelAt(4, 4), Hex(kBlue)) << "on";
    Click(4, 4);
    Frame();
    EXPECT_EQ(Eval("GetButtonToggleState('t')"), "false");
    EXPECT_EQ(PixelAt(4, 4), Hex(kGreen)) << "hovered";
}

TEST_F(ButtonTest, ARadioGroupKeepsExactlyOneSelected)
{
    // a, b, c form a group; d starts the next one.
    Run("Window { name = 'row', w = 64, h = 64,"
        "  BeginGroup(), Button { name = 'a', x = 0, type = kRadio, on = true, graphics = { 'ui/red', 'ui/blue' } },"
        "  Button { name = 'b', x = 16, type = kRadio, graphics = { 'ui/red', 'ui/blue' } },"
        "  Button { name = 'c', x = 32, type = kRadio, graphics = { 'ui/red', 'ui/blue' } },"
        "  BeginGroup(), Button { name = 'd', x = 48, type = kRadio, on = true, graphics = { 'ui/red', 'ui/blue' } },"
        "}()");
    // Gives the names of the selected buttons in a fixed order, so "ad" means a in the first group
    // and d in the second.
    auto selected = [&] {
        std::string on;
        for (const char* name : {"a", "b", "c", "d"})
            if (Find<TButton>(name)->IsOn())
                on += name;
        return on;
    };
    EXPECT_EQ(selected(), "ad");
    Click(36, 4);
    EXPECT_EQ(selected(), "cd");
    Move(60, 60);
    Click(20, 4);
    Click(20, 4);
    EXPECT_EQ(selected(), "bd") << "a second click keeps it on";
    // Selecting from Lua obeys the group as a click does: b goes off and d, in the other group,
    // stays on.
    Run("SetButtonToggleState('a', true)");
    EXPECT_EQ(selected(), "ad");
    Move(60, 60);
    Frame();
    EXPECT_EQ(PixelAt(4, 4), Hex(kBlue));
    EXPECT_EQ(PixelAt(20, 4), Hex(kRed));
}

TEST_F(ButtonTest, AClickOnAMaskHolePassesThroughToTheWindowBelow)
{
    // 'top' lies over 'under'; its mask's left half is a hole.
    Run("Button { name = 'under', x = 0, y = 0, graphics = { 'ui/green' } }()");
    // Created later, so it lies on top. x = 3 falls on the mask's hole and x = 12 on its solid
    // half, which begins at 8.
    Run("Button { name = 'top', x = 0, y = 0, mask = 'ui/mask', graphics = { 'ui/red' } }()");
    Frame();
    Click(3, 3);
    Frame();
    EXPECT_EQ(Messages(), "3:under");
    Move(40, 40);
    Click(12, 3);
    Frame();
    EXPECT_EQ(Messages(), "3:under 3:top");
}

TEST_F(ButtonTest, DefaultAndCancelAnswerEnterAndEscapeAndHotkeysPress)
{
    Run("Button { name = 'ok', x = 0, default = true, graphics = { 'ui/red' } }()");
    Run("Button { name = 'no', x = 20, cancel = true, graphics = { 'ui/red' } }()");
    Run("Button { name = 'save', x = 40, graphics = { 'ui/red' } }()");
    Run("_RegisterHotkey('ctrl-s', 'save')");
    Key(TEvent::kCharacter, TEvent::kEnter);
    Frame();
    Key(TEvent::kCharacter, TEvent::kEscape);
    Frame();
    Key(TEvent::kKeyDown, 's', TEvent::kControlBit);
    Key(TEvent::kCharacter, 's');
    Frame();
    // Enter and Escape also reach the layer as a default action (type 2).
    EXPECT_EQ(Messages(), "2: 3:ok 2: 3:no 3:save");
}

TEST_F(ButtonDialogTest, ACloseButtonClosesItsDialogWithItsName)
{
    Screen("local id = PushModal('dialog')\n"
           "Button { name = 'yes', close = true, graphics = { 'ui/red' } }(); DoFitToChildren()\n"
           "WaitForCloseMessage(id); result = gReturnValue");
    Frame();
    ASSERT_NE(mManager->GetTopModalWindow(), mScreen);
    Click(2, 2);
    // Two frames are run: the dialog is deleted in one, and its closing message, which wakes
    // WaitForCloseMessage, is delivered in the next.
    Frame();
    Frame();
    EXPECT_EQ(mManager->GetTopModalWindow(), mScreen);
    EXPECT_EQ(Eval("result"), "yes");
}

TEST_F(ButtonTest, LabelsAndVerbsReachTheButtonByName)
{
    Run("Button { name = 'b', graphics = { 'ui/red' }, Text { name = 'label', label = 'Play', w = 16, h = 16 } }()");
    EXPECT_EQ(Eval("GetLabel('b')"), "Play");
    Run("SetLabel('b', 'Stop')");
    EXPECT_EQ(Eval("GetLabel('b')"), "Stop");
    EXPECT_EQ(Eval("GetButtonToggleState('missing')"), "false");
    Run("SetCommand('missing', function() end)");
    // The button's first picture can be asked for as "image0", a name the script did not give.
    EXPECT_EQ(Eval("ImageLoaded('image0')"), "true");
}

} // namespace
