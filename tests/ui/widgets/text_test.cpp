// The text window: built from Lua tables through the window script, its label translated by the
// string table, read and changed by the label functions, scrolled, and its links clicked.
#include "fs/string_table.h"
#include "text/text_graphic.h"
#include "ui/widgets/text.h"
#include "ui/window_script_test_support.h"

#include <filesystem>
#include <fstream>

using namespace CV50;

// Each test runs Lua tables through the script to build text windows, then checks them from both
// sides: through the Lua label functions and through the C++ window that Text() finds by name. The
// string table holds a single entry, "greeting" to "Hello there", so a translated label is easy to
// tell from one shown as written.
class TextWindowTest : public screentest::WindowScriptTest {
protected:
    TStringTable* MakeStringTable() override { return new TStringTable; }
    void SetUp() override
    {
        // The base set-up has to run first: mRoot and mPlatform are both used below.
        screentest::WindowScriptTest::SetUp();
        const std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
                                "<Row><Cell><Data ss:Type=\"String\">greeting</Data></Cell>"
                                "<Cell><Data ss:Type=\"String\">Hello there</Data></Cell></Row>\n"
                                "</Table></Worksheet></Workbook>\n";
        const std::filesystem::path file = mRoot / "assets/text_strings.xml";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the merge reads it.
        std::ofstream(file) << xml;
        ASSERT_TRUE(mPlatform->GetStringTable()->MergeStringTable(str(("::" + file.string()).c_str())));
    }
    TText* Text(const char* name) { return TWindow::GetCast<TText>(mScreen->GetChildWindow(str(name), -1)); }
    // Only stderr is captured, so failures of expectations inside the call, which gtest prints to
    // stdout, don't mix with the log. Captures can't be nested.
    std::string Captured(const std::function<void()>& call)
    {
        testing::internal::CaptureStderr();
        call();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(TextWindowTest, LabelsComeFromTheStringTableOrStandAsWritten)
{
    mScript->EnableStringTable(true);
    Run("Text { name = 'keyed', label = 'greeting', w = 200, h = 40 }()");
    Run("Text { name = 'literal', label = '#Literal', w = 200, h = 40, font = { 'fonts/none.mvec', 0, { 1, 0, 0, 1 } } }()");
    // "12.5" has no entry in the table and still has to come back unchanged.
    Run("Text { name = 'number', label = '12.5', w = 200, h = 40 }()");
    EXPECT_EQ(Eval("GetLabel('keyed')"), "Hello there");
    EXPECT_EQ(Eval("GetLabel('literal')"), "Literal");
    EXPECT_EQ(Eval("GetLabel('number')"), "12.5");

    Run("SetLabel('literal', 'Changed')");
    EXPECT_EQ(Eval("GetLabel('literal')"), "Changed");
    // Read after SetLabel, so size and colour must survive a change of text. The font table asks
    // for size 0, which comes out as 12, and for red.
    const TTextRun& sized = Text("literal")->GetGraphic()->GetLines()[0]->runs[0];
    EXPECT_EQ(sized.size, 12);
    EXPECT_FLOAT_EQ(sized.color.r, 1.0f);
    // No font table: green, size 16, the built-in font.
    const TTextRun& plain = Text("keyed")->GetGraphic()->GetLines()[0]->runs[0];
    EXPECT_EQ(plain.size, 16);
    EXPECT_FLOAT_EQ(plain.color.g, 1.0f);
    EXPECT_FLOAT_EQ(plain.color.r, 0.0f);
}

TEST_F(TextWindowTest, WindowWithoutSizeHasNoGraphicAndSaysSo)
{
    const std::string log = Captured([&] { Run("Text { name = 'empty', label = 'x', w = 0, h = 0 }()"); });
    EXPECT_NE(log.find("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'x'"),
              std::string::npos)
        << log;
    // The window itself is still created and can be found by name; it only lacks a graphic, so
    // setting its text must do no harm and leave the text empty.
    TText* text = Text("empty");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGraphic(), nullptr);
    text->SetText(str("ignored"));
    EXPECT_EQ(text->GetText(), str());
}

TEST_F(TextWindowTest, ScrollGoesHalfALinePastTheLimit)
{
    Run("Text { name = 'long', label = '1<br>2<br>3<br>4<br>5<br>6', w = 100, h = 40, font = { '', 20 } }()");
    TText* text = Text("long");
    ASSERT_NE(text, nullptr);
    // Six lines of size 20 in a window 40 high: two fit, which leaves 4 to scroll.
    ASSERT_EQ(text->GetGraphic()->GetMaxScroll(1.0f), 4);
    // The fraction scales the limit with its extra half line: 1.0 gives 4 + 0.5 = 4.5, and 0.5
    // gives half of that, 2.25.
    text->SetScroll(1.0f, 0);
    EXPECT_FLOAT_EQ(text->GetGraphic()->GetScroll(), 4.5f);
    text->SetScroll(0.5f, 0);
    EXPECT_FLOAT_EQ(text->GetGraphic()->GetScroll(), 2.25f);
}

TEST_F(TextWindowTest, LinkClicksLookForTheNamedButton)
{
    // A window with the linked name that is no button; "absent" names no window at all. The two
    // links so reach two different errors.
    Run("Window { name = 'plain', w = 10, h = 10 }()");
    Run("Text { name = 'links', label = '<a id=\"plain\">Plain</a> <a id=\"absent\">Absent</a>', w = 300, h = 40 }()");
    TText* text = Text("links");
    ASSERT_NE(text, nullptr);
    const TTextLine& line = *text->GetGraphic()->GetLines()[0];
    // Gives a point 2 pixels inside the first run of the link. With anchorX 10, shiftX 0.5 and
    // startX 30, x is 10 + 30 + 2 = 42, as the shifted anchor is cut to a whole number first. An
    // id without a run gives a point outside the window.
    auto pointIn = [&](const char* id) {
        for (const TTextRun& run : line.runs)
            if (run.linkId == str(id))
                return TPoint(int(float(line.anchorX) + line.shiftX) + run.startX + 2, 8);
        return TPoint(-1, -1);
    };
    EXPECT_TRUE(text->OnMouseMove(pointIn("plain")));
    EXPECT_EQ(text->GetGraphic()->GetHighlightedLink(), str("plain"));
    // A second move over the same link changes no highlight, so it returns false.
    EXPECT_FALSE(text->OnMouseMove(pointIn("plain")));

    std::string log = Captured([&] {
        EXPECT_TRUE(text->OnMouseDown(pointIn("plain")));
        EXPECT_TRUE(text->OnMouseUp(pointIn("plain")));
    });
    EXPECT_NE(log.find("ERROR: Command window plain not a derived class of TButton"), std::string::npos) << log;
    log = Captured([&] {
        text->OnMouseDown(pointIn("absent"));
        text->OnMouseUp(pointIn("absent"));
    });
    EXPECT_NE(log.find("ERROR: Command window absent not found"), std::string::npos) << log;
    // Down on one link, up over the other: nothing runs.
    log = Captured([&] {
        text->OnMouseDown(pointIn("plain"));
        EXPECT_TRUE(text->OnMouseUp(pointIn("absent")));
    });
    EXPECT_EQ(log.find("ERROR: "), std::string::npos) << log;
    // The release above ended the press, so a release without a new press is not handled, even
    // over a link.
    EXPECT_FALSE(text->OnMouseUp(pointIn("plain")));
    EXPECT_TRUE(text->OnMouseLeave());
    EXPECT_EQ(text->GetGraphic()->GetHighlightedLink(), str());
}
