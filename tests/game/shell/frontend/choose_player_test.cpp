// The choose-player window over the real window script, window manager and settings: the names
// and numbers its dialog's UpdatePlayerChoices receives (a spy here records them), names that
// would break a Lua literal arriving intact, and the selection read back from the buttons.
#include "shell/frontend/choose_player.h"

#include "game/shell/shell_test_support.h"
#include "main/window_types.h"
#include "shell/settings.h"

#include <string>
#include <vector>

namespace {

// Records each call, and switches the current player's button on as a real dialog does.
constexpr const char* kSpyDialog = R"(
function UpdatePlayerChoices(current, count, names)
    gCalls = (gCalls or 0) + 1
    gCurrent, gCount, gNames = current, count, names
    for i = 0, 9 do SetButtonToggleState('button' .. i, i == current) end
end
local buttons = { name = 'players', x = 0, y = 0, w = 1024, h = 768, BeginGroup() }
for i = 0, 9 do
    buttons[#buttons + 1] = Button { name = 'button' .. i, type = kRadio, x = 0, y = i * 40, w = 200, h = 40 }
end
MakeDialog { ChoosePlayerWindow(buttons) }
)";

// The settings are created after the base fixture is up and deleted before it goes down. The Lua
// globals that the spy dialog fills are what the tests read back through Eval.
class ChoosePlayerTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        RegisterWindowTypes(*mManager);
        mSettings = TSettings::CreateSettings();
    }
    void TearDown() override
    {
        TSettings::DeleteSettings();
        shelltest::ShellTest::TearDown();
    }

    // Creates the users in the given order, so a name's place in the list is its index; the table
    // below expects the last one created to be current.
    void AddUsers(std::vector<std::string> const& names)
    {
        for (std::string const& name : names)
            mSettings->CreateNewUser(CV50::str(name.c_str()));
    }
    void Open() { Run(kSpyDialog); }

    TSettings* mSettings = nullptr;
};

TEST_F(ChoosePlayerTest, TheDialogGetsTheFirstTenNamesAndTheWholeCount)
{
    struct Case {
        int users;
        const char* current;
        const char* count;
        const char* shown;
        const char* lastShown;
    };
    // With no users the current index is -1, and gNames[0] is nil because Lua lists start at 1.
    // With 12 users the count is 12 but only p0 to p9 arrive, and current 11 matches none of the
    // ten buttons.
    const Case cases[] = {
        {0, "-1", "0", "0", "nil"},
        {3, "2", "3", "3", "p2"},
        {12, "11", "12", "10", "p9"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.users);
        // Each case starts from an empty user folder, or the users of the case before would add to
        // its count. mSettings must be set again, since AddUsers goes through it.
        TSettings::DeleteSettings();
        std::filesystem::remove_all(mRoot / "user");
        mSettings = TSettings::CreateSettings();
        for (int i = 0; i < c.users; ++i)
            AddUsers({"p" + std::to_string(i)});
        Open();
        EXPECT_EQ(Eval("gCalls"), "1");
        EXPECT_EQ(Eval("gCurrent"), c.current);
        EXPECT_EQ(Eval("gCount"), c.count);
        EXPECT_EQ(Eval("#gNames"), c.shown);
        EXPECT_EQ(Eval("gNames[#gNames]"), c.lastShown);
        // The spy counts on from the old value, so without this the second case would read 2
        // calls.
        Run("gCalls = nil");
    }
}

TEST_F(ChoosePlayerTest, NamesArriveIntactAndNeverRun)
{
    // Quotes, backslashes, line breaks and "]]" can each end or alter some form of Lua literal;
    // three names would also set gRan if they ran as code.
    const std::vector<std::string> names = {
        "Tansy's Cafe", "back\\slash", "two\nlines", "]]", "a\rb", "\"quoted\"", "x', '') gRan = true --",
        "]] gRan = true --[[", "\\'); gRan = true; ('",
    };
    AddUsers(names);
    Open();
    ASSERT_EQ(Eval("gCalls"), "1");
    EXPECT_EQ(Eval("#gNames"), std::to_string(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Eval("gNames[" + std::to_string(i + 1) + "]"), names[i]) << i;
    EXPECT_EQ(Eval("gRan"), "nil");
}

TEST_F(ChoosePlayerTest, TheSelectionChangesUntilTheStartSelectionTakesItIn)
{
    AddUsers({"Tansy", "Basil", "Clove"});
    // Index 1 is neither the last user created nor the fallback 0, so reading 1 back shows that
    // this choice reached the buttons.
    mSettings->SetCurrentUser(1);
    Open();
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "1");
    EXPECT_EQ(Eval("UserChanged()"), "false") << "right after the dialog opens";

    Run("SetButtonToggleState('button2', true)");
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "2");
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Clove");
    EXPECT_EQ(Eval("UserChanged()"), "true");
    EXPECT_EQ(Eval("UserChanged()"), "true") << "asking changes nothing";

    // The start selection moves from 1 to 2, the button now on, so the two agree again.
    Run("UpdateStartSelectedIndex()");
    EXPECT_EQ(Eval("UserChanged()"), "false");

    // With no button on, the first counts as selected.
    Run("SetButtonToggleState('button2', false)");
    // The fallback 0 differs from the start selection 2, so it counts as a change.
    EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "0");
    EXPECT_EQ(Eval("UserChanged()"), "true");
}

} // namespace
