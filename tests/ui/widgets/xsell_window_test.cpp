// The cross-sell screen: built from a Lua table through the window script, filled from a list
// file by its script's "SetupXSell", and its links opened through the platform (web addresses
// only).
#include "fs/file.h"
#include "ui/widgets/text.h"
#include "ui/widgets/xsell_window.h"
#include "ui/window_script_test_support.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// Seven slots, the site button and the centre texts, as a cross-sell screen lays them out.
constexpr const char* kXSellScreen = R"(
local t = { name = 'xsell', x = 0, y = 0, w = 1024, h = 768, config = XSellConfig }
for n = 1, 7 do
    table.insert(t, Text { name = 'descrip' .. n, x = 0, y = n * 40, w = 400, h = 30 })
    table.insert(t, Window { name = 'xsellbutton' .. n, x = 500, y = n * 40, w = 40, h = 20 })
end
table.insert(t, Window { name = 'gamesite', x = 600, y = 600, w = 100, h = 50 })
table.insert(t, Text { name = 'centertext1', x = 0, y = 400, w = 300, h = 30 })
table.insert(t, Text { name = 'centertext2', x = 0, y = 440, w = 300, h = 30 })
XSellWindow(t)()
)";

} // namespace

// Builds the cross-sell screen over a list file copied into the scratch folder, and records what
// the platform is asked to launch instead of starting a browser. Tests call Build, then the
// script's SetupXSell, and read the result from the child windows and their labels.
class XSellWindowTest : public screentest::WindowScriptTest {
protected:
    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        std::filesystem::create_directories(mRoot / "assets/xsell");
        // Without an overwrite option copy_file fails on an existing target, so mRoot must not
        // hold the list yet.
        std::filesystem::copy_file(std::filesystem::path(FRYHAVEN_FIXTURES) / "xsell/xsell.xml",
                                   mRoot / "assets/xsell/xsell.xml");
        // The scan has to follow the copy, so that the list is found by its resource name; tests
        // that write more lists scan again.
        TFile::ScanForResources();
        TPlatformData::SetLauncher([this](const std::vector<std::string>& argv) {
            mLaunched.push_back(argv);
            return true;
        });
    }
    void TearDown() override
    {
        // The launcher holds this fixture's pointer, so it is replaced before the fixture goes
        // away.
        TPlatformData::SetLauncher({});
        screentest::WindowScriptTest::TearDown();
    }
    // The screen with the list file (the default one when empty).
    void Build(std::string const& config = "")
    {
        // The screen's table reads this global while it is built, so it is set first. Nil clears
        // the value of an earlier Build and leaves the table without a config. The name goes
        // between single quotes in Lua, so it must contain no quote or backslash.
        Run(config.empty() ? "XSellConfig = nil" : "XSellConfig = '" + config + "'");
        Run(kXSellScreen);
    }
    TWindow* Child(std::string const& name) { return mScreen->GetChildWindow(str(name.c_str()), -1); }
    // The child is used unchecked: the name must belong to a window of the screen.
    bool Visible(std::string const& name) { return Child(name)->GetFlags() & TWindow::kWindowVisible; }
    std::string Label(std::string const& name) { return Eval("GetLabel('" + name + "')"); }

    // One entry for each launch, holding its full argument list with the program first.
    std::vector<std::vector<std::string>> mLaunched;
};

TEST_F(XSellWindowTest, FillsItsSlotsFromTheListAndHidesTheUnusedOnes)
{
    Build();
    ASSERT_NE(TWindow::GetCast<TXSellWindow>(Child("xsell")), nullptr);
    Run("SetupXSell()");
    // The link's id is the name of the button in the same slot, which ties a click on the text to
    // that button.
    EXPECT_EQ(Label("descrip1"),
              "Cook at sea <u><font color=\"ff0000\"><a id='xsellbutton1'>Play now</a></font></u>");
    EXPECT_EQ(Label("descrip2"), "Bake in space <u><font color=\"003cff\"><a id='xsellbutton2'>Try it</a></font></u>")
        << "a colour of three digits gives the default";
    EXPECT_EQ(Label("descrip3"), "Brew at home") << "no link text, no link";
    EXPECT_EQ(Label("centertext1"), "More games");
    EXPECT_EQ(Label("centertext2"), "from us");
    // The list fills three slots, so the text and button of slots 4 to 7 must both be hidden.
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Visible("descrip" + std::to_string(n)), n <= 3);
        EXPECT_EQ(Visible("xsellbutton" + std::to_string(n)), n <= 3);
    }
    EXPECT_FALSE(Visible("gamesite")) << "the list has no site link";
}

TEST_F(XSellWindowTest, CentresTheButtonsOnTheirPositionsAtEachCall)
{
    Build();
    Run("SetupXSell()");
    // The position given in Lua is taken as the centre: 500 - 40 / 2 = 480 and 40 - 20 / 2 = 30.
    // The site button moves too, although it is hidden.
    EXPECT_EQ(Child("xsellbutton1")->GetRect(), TRect(480, 30, 520, 50));
    EXPECT_EQ(Child("gamesite")->GetRect(), TRect(550, 575, 650, 625));
    // The second call starts from the moved rectangle and shifts it by half its size again: 480 -
    // 20 = 460 and 30 - 10 = 20.
    Run("SetupXSell()");
    EXPECT_EQ(Child("xsellbutton1")->GetRect(), TRect(460, 20, 500, 40));
}

TEST_F(XSellWindowTest, OpensOnlyWebAddressesInTheBrowser)
{
    Build();
    Run("SetupXSell()");
    testing::internal::CaptureStderr();
    // Of these six calls one launches and three log a refusal; the numbers beyond the slots, 8 and
    // -1, do neither.
    for (int index : {1, 2, 3, 0, 8, -1})
        Run("LaunchGameLink(" + std::to_string(index) + ")");
    const std::string log = testing::internal::GetCapturedStderr();
    // Game 2 is "javascript:", game 3 a file, and there is no site link.
    EXPECT_EQ(mLaunched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/sea"}}));
    size_t refusals = 0;
    // Searching on from at + 1 steps past the match just counted; from at itself the loop would
    // never end.
    for (size_t at = log.find("ERROR: Not opening a web page"); at != std::string::npos;
         at = log.find("ERROR: Not opening a web page", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 3u) << log;

    // The functions outlive the window: then they do nothing.
    Run("DestroyWindow('xsell')");
    // Destroying is deferred, so a frame has to pass before the window is really gone.
    Frames(1);
    Run("SetupXSell(); LaunchGameLink(1)");
    EXPECT_EQ(mLaunched.size(), 1u);
}

TEST_F(XSellWindowTest, ListsThatCannotBeReadLeaveEverySlotHidden)
{
    // One list breaks off inside a tag, the next is well formed but has another root element, and
    // "missing.xml" is never written.
    fstest::WriteBytes(mRoot / "assets/xsell/broken.xml", "<xsell><gameinfo description='x'");
    fstest::WriteBytes(mRoot / "assets/xsell/other.xml", "<games><gameinfo description='x'/></games>");
    TFile::ScanForResources();
    for (const char* config : {"xsell/missing.xml", "xsell/broken.xml", "xsell/other.xml"}) {
        SCOPED_TRACE(config);
        Build(config);
        testing::internal::CaptureStderr();
        Run("SetupXSell()");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("ERROR: "), std::string::npos);
        for (int n = 1; n <= 7; ++n)
            EXPECT_FALSE(Visible("descrip" + std::to_string(n)));
        // Centring does not depend on the list. The values are those of a first call, since each
        // round builds new windows.
        EXPECT_EQ(Child("xsellbutton1")->GetRect(), TRect(480, 30, 520, 50)) << "still centred";
        // Removes this round's screen, so the next Build's windows are the only ones with these
        // names.
        Run("DestroyWindow('xsell')");
        Frames(1);
    }
}

TEST_F(XSellWindowTest, OnlySixHexadecimalDigitsColourTheLink)
{
    // The third colour reads a"><b once its entities are decoded, and would end the attribute and
    // tag if copied into the label. It must give the default, as the absent colour does, while
    // "00AAff" keeps its mixed case.
    fstest::WriteBytes(mRoot / "assets/xsell/colours.xml",
                       "<xsell><gameinfo description='a' linktext='go' color='00AAff'/>"
                       "<gameinfo description='b' linktext='go'/>"
                       "<gameinfo description='c' linktext='go' color='a\"&gt;&lt;b'/></xsell>");
    TFile::ScanForResources();
    Build("xsell/colours.xml");
    Run("SetupXSell()");
    const char* expected[] = {"00AAff", "003cff", "003cff"};
    // The closing quote is part of the search, so a longer value that merely starts with the
    // expected digits doesn't match.
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(Label("descrip" + std::to_string(n)).find(std::string("color=\"") + expected[n - 1] + "\""),
                  std::string::npos)
            << Label("descrip" + std::to_string(n));
}
