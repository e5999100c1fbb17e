// What a tutorial hint fitted to its text (framework/tutorial_hint_box.h) must show, whichever
// panel holds it, as the player sees it: every line of the text drawn inside the text window,
// its ink on the frame's cream with a margin of cream on either side, about as wide on the left
// as on the right, the visible buttons inside the hint and under the text's last line, and the
// hint no larger than its layout, which the tests of the arrows measure the hints by. The text's
// ink is where the screen drawn with the text differs from the screen drawn without it; the
// frame's edge is the first dark pixel out from the ink along the rows the ink covers. Shared by
// the tutorials' screen tests.
#pragma once
#include "app/bootstrapper.h"
#include "framework/tutorial_hint_box.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "text/text_graphic.h"
#include "ui/widgets/text.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace hintfit {

// Texts that try a hint: one line, three lines or so, and a word longer than the text window,
// which breaks where the window ends.
inline const std::vector<std::string> kSampleTexts = {
    "Click the stove.",
    "Drag the guests to a free table. When they hold up the menu, take their order and bring the food.",
    "Look at the Supercalifragilisticexpialidociousmeatballs!",
};

// The least cream between the text's ink and the frame on either side, and how far the two
// may differ.
constexpr int kLeastMargin = 5;
constexpr int kMarginDifference = 4;

inline std::string Describe(const CV50::TRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The screen as drawn now.
using DrawnScreen = std::function<testsupport::Picture()>;

// The running program's screen, drawn again as it stands, without a step.
inline DrawnScreen ScreenOf(CV50::TBootstrapper& boot, CV50::TDisplay& display)
{
    return [&boot, &display] {
        boot.GetPlatformData()->HandleFrameDraw();
        return testsupport::ShownFrame(display);
    };
}

// The visible children of the hint but its text: its buttons.
inline std::vector<CV50::TWindow*> ShownButtons(CV50::TWindow& hint, const CV50::TWindow& text)
{
    struct TVisible : CV50::TWindowSpider {
        const CV50::TWindow* text;
        std::vector<CV50::TWindow*> found;
        bool Process(CV50::TWindow* window) override
        {
            if (window != text && (window->GetFlags() & CV50::TWindow::kWindowVisible))
                found.push_back(window);
            return true;
        }
    } visible;
    visible.text = &text;
    hint.ForEachChild(visible);
    return visible.found;
}

// Rows of a hint (from its top) where the frame comes nearest the text beside it, though the
// text may not reach down to them: the ship's porthole at its widest. Empty for a plain frame.
struct FrameRows {
    int top = 0, bottom = 0;
};

// The text as drawn: its ink's rectangle on the screen, the lines the ink makes (runs of rows
// with ink) and the cream between the ink and the hint's frame on either side, the least over
// the ink's rows and the frame rows.
struct DrawnText {
    CV50::TRect ink{0, 0, -1, -1};
    int lines = 0;
    int left = 0, right = 0;
};

inline DrawnText MeasureDrawnText(const testsupport::Picture& with, const testsupport::Picture& without,
                                  const CV50::TRect& hint, FrameRows frameRows)
{
    const auto at = [](const testsupport::Picture& p, int x, int y) { return &p.bgra[size_t(4 * (y * p.width + x))]; };
    const auto differs = [&](int x, int y) {
        const uint8_t *a = at(with, x, y), *b = at(without, x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    };
    const auto dark = [&](int x, int y) {
        const uint8_t* p = at(without, x, y);
        return 114 * p[0] + 587 * p[1] + 299 * p[2] < 150 * 1000;
    };
    const CV50::TRect area(std::max(int(hint.left), 0), std::max(int(hint.top), 0),
                           std::min(int(hint.right), with.width), std::min(int(hint.bottom), with.height));
    DrawnText drawn;
    CV50::TRect& ink = drawn.ink;
    ink = CV50::TRect(with.width, with.height, 0, 0);
    bool inLine = false;
    for (int y = 0; y < with.height; ++y) {
        bool row = false;
        for (int x = 0; x < with.width; ++x)
            if (differs(x, y)) {
                row = true;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
            }
        if (row) {
            ink.top = std::min(ink.top, y), ink.bottom = y + 1;
            drawn.lines += !inLine;
        }
        inLine = row;
    }
    if (ink.right <= ink.left)
        return drawn;
    drawn.left = drawn.right = area.right - area.left;
    const int top = frameRows.bottom > frameRows.top ? std::min(int(ink.top), hint.top + frameRows.top) : ink.top;
    const int bottom =
        frameRows.bottom > frameRows.top ? std::max(int(ink.bottom), hint.top + frameRows.bottom) : ink.bottom;
    for (int y = std::max(top, area.top); y < std::min(bottom, area.bottom); ++y) {
        int x = ink.left - 1;
        while (x >= area.left && !dark(x, y))
            --x;
        drawn.left = std::min(drawn.left, ink.left - 1 - x);
        x = ink.right;
        while (x < area.right && !dark(x, y))
            ++x;
        drawn.right = std::min(drawn.right, x - ink.right);
    }
    return drawn;
}

inline void ExpectHintFitsItsText(const DrawnScreen& drawnScreen, CV50::TWindow& hint, CV50::TText& text,
                                  const TTutorialHintBox& box, const std::string& what, FrameRows frameRows = {})
{
    const testsupport::Picture with = drawnScreen();
    text.SetFlag(CV50::TWindow::kWindowVisible, false);
    const testsupport::Picture without = drawnScreen();
    text.SetFlag(CV50::TWindow::kWindowVisible, true);
    ASSERT_TRUE(with.width > 0 && with.width == without.width && with.height == without.height) << what;
    const CV50::TRect fitted = hint.GetWindowRect();
    const DrawnText drawn = MeasureDrawnText(with, without, fitted, frameRows);
    const CV50::TRect& ink = drawn.ink;
    ASSERT_LT(ink.left, ink.right) << what << ": no text shows in the hint " << Describe(fitted);
    const CV50::TRect window = text.GetWindowRect();
    EXPECT_TRUE(window.Contains(ink)) << what << ": the text " << Describe(ink) << " is drawn outside its window "
                                      << Describe(window);
    EXPECT_TRUE(fitted.Contains(ink)) << what << ": the hint " << Describe(fitted) << " leaves out the text "
                                      << Describe(ink);
    const auto& laidOut = text.GetGraphic()->GetLines();
    const auto written = std::count_if(laidOut.begin(), laidOut.end(), [](const auto& line) { return line->height > 0; });
    EXPECT_EQ(drawn.lines, int(written)) << what << ": lines drawn against lines of text laid out";
    EXPECT_GE(std::min(drawn.left, drawn.right), kLeastMargin)
        << what << ": the text " << Describe(ink) << " comes within " << drawn.left << " px of the frame on the left and "
        << drawn.right << " px on the right";
    EXPECT_LE(std::abs(drawn.left - drawn.right), kMarginDifference)
        << what << ": " << drawn.left << " px of cream left of the text, " << drawn.right << " px right of it";
    for (CV50::TWindow* button : ShownButtons(hint, text)) {
        const CV50::TRect rect = button->GetWindowRect();
        EXPECT_TRUE(fitted.Contains(rect)) << what << ": the hint " << Describe(fitted) << " leaves out its button "
                                           << Describe(rect);
        EXPECT_GE(rect.top, ink.bottom) << what << ": its button " << Describe(rect) << " covers the text "
                                        << Describe(ink);
    }
    const CV50::TRect& layout = box.GetLayout();
    EXPECT_LE(fitted.right - fitted.left, layout.right - layout.left) << what << ": wider than its layout";
    EXPECT_LE(fitted.bottom - fitted.top, layout.bottom - layout.top) << what << ": taller than its layout";
}

// The sample texts in a hint fitted by hand (a frames panel's), with and without its button;
// the text and the button as they were after.
inline void ExpectSampleTextsFit(const DrawnScreen& drawnScreen, CV50::TWindow& hint, CV50::TText& text,
                                 CV50::TWindow& button, TTutorialHintBox& box, FrameRows frameRows = {})
{
    const CV50::str shown = text.GetText();
    const bool buttonShown = button.GetFlags() & CV50::TWindow::kWindowVisible;
    for (size_t i = 0; i < kSampleTexts.size(); ++i) {
        text.SetText(CV50::str(kSampleTexts[i].c_str()));
        button.SetFlag(CV50::TWindow::kWindowVisible, i % 2 == 1);
        box.Fit();
        ExpectHintFitsItsText(drawnScreen, hint, text, box, "\"" + kSampleTexts[i] + "\"", frameRows);
    }
    text.SetText(shown);
    button.SetFlag(CV50::TWindow::kWindowVisible, buttonShown);
    box.Fit();
}

} // namespace hintfit
