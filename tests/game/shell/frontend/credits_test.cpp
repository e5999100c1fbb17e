// The credits roll: rows as the mark-up lays them out, the three columns read from a credits
// file, the roll's clock on injected platform times, and a style that cannot roll.
#include "shell/frontend/credits.h"

#include "../shell_test_support.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "script/script_test_support.h"
#include "text/text_graphic.h"

#include <sstream>

namespace {

using CV50::str;

TEST(CreditLineTest, LaysOutOneRow)
{
    const str header("ff7f00ff");
    const struct {
        const char* text;
        const char* row;
    } cases[] = {
        {"Lead", "Lead\n"},
        {"[Team]", "<font color='ff7f00ff'>Team</font>\n"},
        {"\t\t  Art by [Jo] and [Al]  \t", "Art by <font color='ff7f00ff'>Jo</font> and <font color='ff7f00ff'>Al</font>\n"},
        {"two  blanks inside\r", "two  blanks inside\n"},
        {"Thanks\xEF\xBB\xBF \xEF\xBB\xBF", "Thanks\n"},
        {"   ", "\n"},
        {"", "\n"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(CreditLine(str(c.text), header).view(), std::string_view(c.row)) << c.text;
}

class CreditsTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        mManager->AddWindowType(str("CreditsWindow"), TCredits::ClassId(), &TCreditsDynamicCreate);
    }
    // A roll of 400 by 100 pixels over the file's text (the last line without a line feed).
    TCredits* Roll(std::string const& text, std::string const& style)
    {
        fstest::WriteBytes(mRoot / "assets/credits.txt", text);
        CV50::TFile::ScanForResources();
        Run("CreditsWindow { name = 'roll', x = 0, y = 0, w = 400, h = 100, file = 'credits.txt', columnwidth = 150, "
            "headercolor = { 1, 0.5, 0, 1 }, " + style + " }()");
        CV50::TWindow* window = mScreen->GetChildWindow(str("roll"), -1);
        return window && window->IsKindOf(TCredits::ClassId()) ? static_cast<TCredits*>(window) : nullptr;
    }
    static std::string Text(TCredits* roll, int column) { return std::string(roll->GetColumn(column)->GetText().view()); }
};

TEST_F(CreditsTest, SplitsRowsIntoColumnsAndAddsAScreenOfEmptyRowsBeforeTheSecondCopy)
{
    TCredits* roll = Roll("Lead|[Team]\nThanks for playing\n\tCode | Ann", "fontsize = 20, time = 1000");
    ASSERT_NE(roll, nullptr);
    // One leading row, three rows, 100 / 20 = 5 empty rows; then the same again. Empty rows
    // hold a blank, so that every row is laid out one line high.
    const std::string blank = " \n";
    std::string tail;
    for (int row = 0; row < 5; ++row)
        tail += blank;
    const std::string left = blank + "Lead\n" + blank + "Code\n" + tail;
    const std::string right = blank + "<font color='ff7f00ff'>Team</font>\n" + blank + "Ann\n" + tail;
    const std::string full = blank + blank + "Thanks for playing\n" + blank + tail;
    EXPECT_EQ(Text(roll, 0), left + left);
    EXPECT_EQ(Text(roll, 1), right + right);
    EXPECT_EQ(Text(roll, 2), full + full);
    EXPECT_GT(roll->GetLoopHeight(), 0);
}

TEST_F(CreditsTest, StandsStillThroughTheIntroPauseAndIsBackAtItsStartAfterEachPeriod)
{
    TCredits* roll = Roll("Lead|[Team]\nMore\n", "fontsize = 20, time = 1000, intropause = 3000");
    ASSERT_NE(roll, nullptr);
    const unsigned start = 50000;
    ASSERT_GT(roll->GetLoopHeight(), 0);
    const struct {
        unsigned after;
        float offset;
    } cases[] = {
        {0, 0}, {2999, 0}, {3000, 0}, {3500, float(unsigned(roll->GetLoopHeight()) * 500 / 1000)},
        {4000, 0}, {5000, 0}, {5250, float(unsigned(roll->GetLoopHeight()) * 250 / 1000)},
    };
    for (auto const& c : cases)
        EXPECT_FLOAT_EQ(roll->RollOffset(start + c.after), c.offset) << c.after;
}

// A time or font size of 0 is the roll's fault; one its reader named already (no number, or out
// of its range) is named there alone. One line per fault, and nothing rolls.
TEST_F(CreditsTest, ATimeOrFontSizeNotAbove0IsNamedOnceAndNothingRolls)
{
    const std::string rule = "ERROR: The credits credits.txt need a \"time\" and a \"fontsize\" above 0; they do not roll.\n";
    const struct {
        const char* style;
        std::string lines;
    } cases[] = {
        {"fontsize = 20, time = 0", rule},
        {"fontsize = 0, time = 1000", rule},
        {"fontsize = 20, time = 'abc'", "ERROR: roll: style time is \"abc\", no number; the value is refused\n"},
        {"fontsize = 20, time = -5", "ERROR: roll: style time is -5, out of its range 0 to 3600000; the value is refused\n"},
        {"fontsize = -5, time = 1000", "ERROR: roll: style fontsize is -5, out of its range 0 to 4096; 0 is used\n"},
        {"fontsize = -5, time = 0", "ERROR: roll: style fontsize is -5, out of its range 0 to 4096; 0 is used\n" + rule},
    };
    for (const auto& c : cases) {
        scripttest::TDebugCapture debug;
        TCredits* roll = Roll("Lead|[Team]\n", c.style);
        ASSERT_NE(roll, nullptr) << c.style;
        Frames(1);
        std::string errors;
        std::istringstream log(debug.Take());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("ERROR: ", 0) == 0)
                errors += line + "\n";
        EXPECT_EQ(errors, c.lines) << c.style;
        EXPECT_EQ(roll->GetColumn(0), nullptr) << c.style;
        EXPECT_EQ(roll->RollOffset(1000), 0.0f) << c.style;
        EXPECT_EQ(roll->RollOffset(5000), 0.0f) << c.style;
        roll->Draw();
        mScreen->DestroyAllChildren();
        Frames(1);
    }
}

} // namespace
