// Text layout: runs and their styles, wrapping at spaces and soft hyphens, alignment, tabs,
// line padding, fallback glyphs, metrics, bounds, scrolling limits and link picking.
#include "text/font_data.h"
#include "text/text_graphic.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

using namespace CV50;

// Lays out short marked-up strings and compares the resulting lines and runs with expected
// positions, styles and source indices, without drawing. Make builds a TTextGraphic in the default
// font, Line reaches into its laid-out lines, and RunText turns a run's indices back into source
// text. Widths that depend on the font are measured from a second layout instead of being written
// down. Setters such as SetLineHeight can replace the line objects, so a test takes its line
// references after the last setter that lays the text out again.
class TextGraphicTest : public ::testing::Test {
protected:
    std::unique_ptr<TTextGraphic> Make(const char* text, int width = 400, int height = 200, unsigned flags = 0,
                                       unsigned size = 16)
    {
        return TTextGraphic::Create(str(text), width, height, flags, str(), size, TColor(0, 0, 0, 1));
    }
    static const TTextLine& Line(const TTextGraphic& g, int i) { return *g.GetLines()[size_t(i)]; }
    // The characters of a run, as laid out.
    static std::string RunText(const char* text, const TTextRun& run)
    {
        // A run's last is inclusive, hence the + 1: in "Hello <b>World</b>" the second run goes
        // from 9 to 13, five characters, with the tags counted in the indices. The indices count
        // characters while substr counts bytes, so this holds for ASCII text only; the soft hyphen
        // below takes two bytes but one index.
        return std::string(text).substr(size_t(run.first), size_t(run.last - run.first + 1));
    }

    // Declared before mFonts, so the built fonts exist before TFontData is constructed and outlast
    // it when the fixture is destroyed.
    texttest::BuiltFonts mResources;
    TFontData mFonts;
};

TEST_F(TextGraphicTest, BoldTagSplitsRunsOnOneLine)
{
    const char* text = "Hello <b>World</b>";
    auto g = Make(text);
    ASSERT_EQ(g->GetLineCount(), 1);
    const auto& runs = Line(*g, 0).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(RunText(text, runs[0]), "Hello ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(RunText(text, runs[1]), "World");
    EXPECT_TRUE(runs[1].bold);
    // Runs on a line share one running x: a style change alone leaves neither gap nor overlap.
    EXPECT_EQ(runs[1].startX, runs[0].endX);
}

TEST_F(TextGraphicTest, BackslashMakesTheNextCharacterLiteral)
{
    // The second text ends in the backslash itself, with no character left to make literal. In
    // both, the run still covers the whole source, backslash included, because runs index the
    // source and not the visible characters.
    for (const char* text : {"a\\<b>c", "ab\\"}) {
        auto g = Make(text);
        ASSERT_EQ(g->GetLineCount(), 1) << text;
        ASSERT_EQ(Line(*g, 0).runs.size(), 1u) << text;
        EXPECT_EQ(RunText(text, Line(*g, 0).runs[0]), text);
        EXPECT_FALSE(Line(*g, 0).runs[0].bold);
        EXPECT_GT(Line(*g, 0).runs[0].endX, 10) << text;
    }
}

TEST_F(TextGraphicTest, WrapsAtSpacesThenCharacterByCharacter)
{
    const char* text = "Hello World";
    // Measuring "Hello" first keeps the test independent of the font's widths; the 10 spare pixels
    // are too few for "World".
    const int oneWord = Make("Hello")->GetLines()[0]->runs[0].endX;
    auto g = Make(text, oneWord + 10);
    ASSERT_EQ(g->GetLineCount(), 2);
    // The space at the break is in neither of the two runs compared here, so the second line
    // starts right at its word.
    EXPECT_EQ(RunText(text, Line(*g, 0).runs.back()), "Hello");
    EXPECT_EQ(RunText(text, Line(*g, 1).runs.front()), "World");

    // In 12 pixels no two of these letters fit side by side and there is no space to break at, so
    // line i holds just character i. With kNoWrap the same box width is ignored.
    auto narrow = Make("Wxyz", 12);
    ASSERT_EQ(narrow->GetLineCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Line(*narrow, i).runs.front().first, i);
    EXPECT_EQ(Make("Wxyz", 12, 200, TTextGraphic::kNoWrap)->GetLineCount(), 1);
}

TEST_F(TextGraphicTest, SoftHyphenBreaksAndIsDrawnAtTheLineEnd)
{
    const char* text = "extra\xC2\xAD" "ordinary";
    // Measured with a visible hyphen, because the first line must have room for the one drawn at
    // the break. The remainder may wrap again in so narrow a box, so the line count is only held
    // to at least 2.
    const int extra = Make("extra-")->GetLines()[0]->runs[0].endX;
    auto g = Make(text, extra + 8);
    ASSERT_GE(g->GetLineCount(), 2);
    // "extra" takes 0 to 4, so a run that begins at 5 shows that the hyphen got a run of its own.
    EXPECT_EQ(Line(*g, 0).runs.back().first, 5); // the soft hyphen itself
    EXPECT_EQ(Line(*g, 1).runs.front().first, 6);
    // Without a break it takes no room.
    auto wide = Make(text);
    EXPECT_EQ(wide->GetLineCount(), 1);
    EXPECT_EQ(Line(*wide, 0).runs.back().endX, Make("extraordinary")->GetLines()[0]->runs[0].endX);
}

TEST_F(TextGraphicTest, AlignmentTagsOpenLinesAndRestoreTheFlags)
{
    auto g = Make("<center>Title</center>Next", 200, 100, TTextGraphic::kRight);
    ASSERT_EQ(g->GetLineCount(), 3);
    EXPECT_EQ(Line(*g, 0).height, 0);
    // The anchor is a place in the box and not in the text: 200 / 2 = 100 when centred, and the
    // last pixel, 200 - 1 = 199, when right-aligned. The latter also shows that the closing tag
    // brought back the flags given to Make.
    EXPECT_EQ(Line(*g, 1).anchorX, 100);
    EXPECT_EQ(Line(*g, 2).anchorX, 199);
    const int width = Line(*g, 1).runs.back().endX;
    EXPECT_NEAR(Line(*g, 1).shiftX, -width / 2.0f, 2.0f);
}

TEST_F(TextGraphicTest, FontLinkOutlineBreakAndTabTags)
{
    const char* text = "<font color='FF000080' size='20'>a</font><font color=\"#FF0000\">b</font>"
                       "<a id='Shop' color='00FF00'>c</a><outline size='3' track='wide'>d</outline><br pad='10'>"
                       "e<tab pos='100'>f";
    auto g = Make(text);
    ASSERT_EQ(g->GetLineCount(), 2);
    // The runs with characters (tags between them leave empty runs).
    std::vector<TTextRun> runs;
    // With last inclusive, an empty run has last below first; leaving those out makes the indices
    // below match the letters a to d.
    for (const TTextRun& run : Line(*g, 0).runs)
        if (run.last >= run.first)
            runs.push_back(run);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
    // Eight digits carry alpha in the last pair, 0x80 = 128; the six-digit colour of the next run
    // leaves alpha at 1.
    EXPECT_FLOAT_EQ(runs[0].color.a, 128 / 255.0f);
    EXPECT_EQ(runs[0].size, 20);
    EXPECT_FLOAT_EQ(runs[1].color.a, 1.0f);
    EXPECT_EQ(runs[1].size, 16);
    EXPECT_EQ(runs[2].linkId, str("Shop"));
    EXPECT_FLOAT_EQ(runs[2].linkColor.g, 1.0f);
    EXPECT_FLOAT_EQ(runs[3].outlineSize, 3.0f);
    EXPECT_EQ(runs[3].tracking, 1);
    // The tallest font on the line (20), the outline of 3 on both sides (6) and the pad of the
    // <br> (10) add up to 36.
    EXPECT_EQ(Line(*g, 0).height, 20 + 6 + 10);
    const auto& second = Line(*g, 1).runs;
    ASSERT_EQ(second.size(), 2u);
    // The tab is kept on the run before it, in quarter pixels: pos 100 is stored as 400, while
    // startX of the run after it is in whole pixels.
    EXPECT_EQ(second[0].tab, 400);
    EXPECT_EQ(second[1].startX, 100);
}

TEST_F(TextGraphicTest, TabMovesBackwardsToo)
{
    auto g = Make("a long start<tab pos='10'>x");
    // The text before the tab already ends beyond 10, so the position is absolute and may place a
    // run over earlier text.
    EXPECT_EQ(Line(*g, 0).runs.back().startX, 10);
}

TEST_F(TextGraphicTest, MissingGlyphsComeFromTheDefaultFontInTheirOwnRun)
{
    // This font has only "A" and "W", so "z" has to come from the default font.
    const std::vector<uint8_t> tiny = texttest::BuildMvec({
        {'A', 0, 50, -100, 0, 60, texttest::BoxOutline(0, -100, 50, 0)},
        {'W', 0, 80, -100, 0, 90, {}},
    });
    TFile::AddMemoryFile(str("fonts/tiny.mvec"), tiny.data(), uint32_t(tiny.size()));
    auto g = TTextGraphic::Create(str("AzA\xE4\xB8\x80" "A"), 400, 100, 0, str("fonts/tiny.mvec"), 16, TColor());
    const auto& runs = g->GetLines()[0]->runs;
    // The expected split is "A", then "z" from the default font, then the rest from index 2 to 4.
    // The character found in neither font does not split the third run, although it lies within
    // its indices.
    ASSERT_EQ(runs.size(), 3u);
    const TMvecFont* fallback = mFonts.GetMvec(str("fonts/default.mvec"));
    EXPECT_EQ(runs[0].last, 0);
    EXPECT_EQ(runs[1].font, fallback);
    EXPECT_EQ(runs[1].first, 1);
    EXPECT_EQ(runs[1].last, 1);
    EXPECT_EQ(runs[2].font, mFonts.GetMvec(str("fonts/tiny.mvec")));
    EXPECT_EQ(runs[2].last, 4); // the CJK character is in neither font and is skipped
    // The second argument decides whether the default font counts as well; "z" is found only
    // there.
    EXPECT_TRUE(g->IsCodePointPrintable('z', true));
    EXPECT_FALSE(g->IsCodePointPrintable('z', false));
    TFile::AddMemoryFile(str("fonts/tiny.mvec"), nullptr, 0);
}

TEST_F(TextGraphicTest, LineMetricsFollowTheFontSize)
{
    const TMvecFont& font = *mFonts.GetMvec(str("__DEFAULT"));
    const float ascent = font.GetAscent(), descent = font.GetDescent();
    for (unsigned size : {10u, 16u, 24u, 40u}) {
        auto g = Make("Wg", 400, 100, 0, size);
        const TTextRun& run = g->GetLines()[0]->runs[0];
        // The factor 4 gives quarter pixels. At size 20, 80 % is 16 pixels or 64 quarters; if
        // ascent and descent add up to 100 font units, the scale is 0.64, and 100 * 0.64 / 4 gives
        // the 16 pixels again.
        const float scale = 0.8f * float(size) * 4 / (ascent + descent);
        EXPECT_FLOAT_EQ(run.scale, scale) << size;
        EXPECT_EQ(run.baselineOffset, int(scale * (ascent + font.GetLeading(true)))) << size;
        EXPECT_EQ(g->GetLines()[0]->height, int(size));
        // The ink of "W" fills 80 % of the line with the descent: its cap height in pixels.
        EXPECT_NEAR(ascent * scale / 4, 0.8f * float(size) * ascent / (ascent + descent), 1e-3f) << size;
    }
}

TEST_F(TextGraphicTest, SameSettingsDoNotLayOutAgain)
{
    auto g = Make("Same");
    // Holding the old line by shared_ptr keeps its address from being reused, so comparing
    // pointers reliably tells a kept layout from a new one.
    const std::shared_ptr<TTextLine> before = g->GetLines()[0];
    g->SetText(str("Same"));
    g->SetFlags(0);
    g->SetLineHeight(16);
    g->SetColor(TColor(0, 0, 0, 1));
    g->SetFont(str("__DEFAULT"));
    g->SetRotation(0, 0, 0);
    EXPECT_EQ(g->GetLines()[0], before);
    // One real change proves that the comparison can fail: the setters above repeated the values
    // from Make, and 17 differs from its 16.
    g->SetLineHeight(17);
    EXPECT_NE(g->GetLines()[0], before);
}

TEST_F(TextGraphicTest, ScrollLimitBoundsAndVerticalPlacement)
{
    auto g = Make("1<br>2<br>3<br>4<br>5<br>6<br>7<br>8<br>9<br>10", 200, 50, 0, 20);
    ASSERT_EQ(g->GetLineCount(), 10);
    // Two whole lines of 20 fit into 50 pixels, so scrolling ends at 10 - 2 = 8, in lines. Text
    // that fits its box cannot scroll.
    EXPECT_EQ(g->GetMaxScroll(1), 8);
    EXPECT_EQ(Make("short", 200, 50)->GetMaxScroll(1), 0);

    auto centred = Make("one<br>two", 200, 100, TTextGraphic::kVCenter, 20);
    EXPECT_EQ(centred->GetTop(), 50);
    // The two lines are 40 pixels high together; moved up by half of that from the middle at 50,
    // they cover 30 to 70.
    EXPECT_FLOAT_EQ(centred->GetVerticalShift(), -20);

    auto line = Make("Bounds");
    TRect one, two;
    line->GetTextBounds(one, 1);
    EXPECT_EQ(line->GetTextBounds(two, 2), 32);
    EXPECT_GT(two.right, one.right);
}

TEST_F(TextGraphicTest, PickFindsLinksAndRolloverReportsChanges)
{
    auto g = Make("<a id='go'>Go</a> stay<br>next <a id='two'>link</a>");
    g->SetLinePadding(6);
    const TTextLine& first = Line(*g, 0);
    // Anchor, shift and the run's start add up to its x in the box; 2 more pixels move the point
    // inside the word.
    const int inGo = int(first.anchorX + first.shiftX) + first.runs[0].startX + 2;
    EXPECT_EQ(g->Pick(TPoint(inGo, 5)), str("go"));
    EXPECT_EQ(g->Pick(TPoint(-5, 5)), str());
    EXPECT_EQ(g->Pick(TPoint(inGo + 200, 5)), str());
    // The padding below the first line belongs to the second line's runs.
    const TTextLine& second = Line(*g, 1);
    const int inLink = int(second.anchorX + second.shiftX) + second.runs.back().startX + 2;
    EXPECT_EQ(g->Pick(TPoint(inLink, first.height + 3)), str("two"));

    // Rollover returns true only when the highlighted link changes: entering "go" does, moving one
    // pixel within it does not, and leaving counts once.
    EXPECT_TRUE(g->Rollover(TPoint(inGo, 5)));
    EXPECT_EQ(g->GetHighlightedLink(), str("go"));
    EXPECT_FALSE(g->Rollover(TPoint(inGo + 1, 5)));
    EXPECT_TRUE(g->Rollover(std::nullopt));
    EXPECT_FALSE(g->Rollover(std::nullopt));
}

TEST_F(TextGraphicTest, DeepNestingAndBrokenMarkupStayBounded)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "<font size='" + std::to_string(10 + i) + "'><center>";
    text += "deep";
    // Five more closing pairs than opening ones, so the surplus must not take the style below the
    // base font; the size of 16 at the end checks that.
    for (int i = 0; i < 45; ++i)
        text += "</font></center>";
    text += "<unknown tag='1'>x<notclosed";
    auto g = Make(text.c_str());
    EXPECT_GT(g->GetLineCount(), 40);
    const TTextLine& last = Line(*g, g->GetLineCount() - 1);
    // "x" then the unclosed '<' and its letters as text, in the base font.
    ASSERT_FALSE(last.runs.empty());
    EXPECT_EQ(last.runs.back().size, 16);
    EXPECT_EQ(last.runs.back().last, int(text.size()) - 1);
}

// A tag's number out of its range, or no number, is one line naming the text, the tag and the
// number as written, then the clamp (or, with no number, what stood before); a text laid out
// again for a new box setting names nothing again, a new text names its own.
TEST_F(TextGraphicTest, TagNumbersAreHeldToTheirRangeWithOneLinePerText)
{
    // Names the run field a case checks; kNone is for pads and tab positions, where only the
    // logged line is compared.
    enum class eRead { kFontSize, kOutline, kNone };
    const struct {
        const char* text;
        eRead read;
        float value;      // of the run "x"
        const char* line; // null: none
    } cases[] = {
        {"<font size='20'>x</font>", eRead::kFontSize, 20, nullptr},
        {"<font color='FF0000'>x</font>", eRead::kFontSize, 16, nullptr},
        {"<font size='1e39'>x</font>", eRead::kFontSize, 10000,
         "ERROR: text \"<font size='1e39'>x</font>\": tag <font> size is 1e39, out of its range 0 to 10000; 10000 is "
         "used\n"},
        {"<font size='-2147483648'>x</font>", eRead::kFontSize, 0,
         "ERROR: text \"<font size='-2147483648'>x</font>\": tag <font> size is -2147483648, out of its range 0 to "
         "10000; 0 is used\n"},
        {"<font size='NaN'>x</font>", eRead::kFontSize, 16,
         "ERROR: text \"<font size='NaN'>x</font>\": tag <font> size is \"NaN\", no number; the value is refused\n"},
        {"<font size='abc'>x</font>", eRead::kFontSize, 16,
         "ERROR: text \"<font size='abc'>x</font>\": tag <font> size is \"abc\", no number; the value is refused\n"},
        {"<outline size='1e39'>x</outline>", eRead::kOutline, 1000,
         "ERROR: text \"<outline size='1e39'>x</outline>\": tag <outline> size is 1e39, out of its range 0 to 1000; "
         "1000 is used\n"},
        {"a<br pad='2147483648'>x", eRead::kNone, 0,
         "ERROR: text \"a<br pad='2147483648'>x\": tag <br> pad is 2147483648, out of its range -100000 to 100000; "
         "100000 is used\n"},
        {"a<tab pos='-1e39'>x", eRead::kNone, 0,
         "ERROR: text \"a<tab pos='-1e39'>x\": tag <tab> pos is -1e39, out of its range -100000 to 100000; -100000 is "
         "used\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture spans the first layout and both setters, and the log is compared whole, so a
        // message repeated by a later layout would fail the case.
        testing::internal::CaptureStderr();
        auto g = Make(c.text);
        g->SetColor(TColor(1, 0, 0, 1)); // laid out again
        g->SetFlags(TTextGraphic::kNoWrap);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, c.line ? c.line : "");
        // In the <br> case "x" stands on the second line, so the run is taken from the last line
        // and not the first.
        const TTextRun& run = Line(*g, g->GetLineCount() - 1).runs.back();
        if (c.read == eRead::kFontSize) {
            EXPECT_EQ(run.size, int(c.value));
        } else if (c.read == eRead::kOutline) {
            EXPECT_FLOAT_EQ(run.outlineSize, c.value);
        }
    }
    testing::internal::CaptureStderr();
    auto g = Make("<font size='abc'>x</font>");
    // The bad number is the same as before and only the text differs, so reporting goes by text
    // and not by value.
    g->SetText(str("<font size='abc'>y</font>"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("text \"<font size='abc'>y</font>\""), std::string::npos) << "a new text is named: " << log;
}
