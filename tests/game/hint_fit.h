// What a tutorial hint fitted to its text (framework/tutorial_hint_box.h) must show, whichever
// panel holds it: every line of the text inside the text window, the text and the visible
// buttons inside the hint, the buttons under the text's last line, and the hint no larger than
// its layout, which the tests of the arrows measure the hints by. Shared by the tutorials'
// screen tests.
#pragma once
#include "framework/tutorial_hint_box.h"
#include "ui/widgets/text.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hintfit {

inline std::string Describe(const CV50::TRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") to (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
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

inline void ExpectHintFitsItsText(CV50::TWindow& hint, CV50::TText& text, const TTutorialHintBox& box,
                                  const std::string& what)
{
    CV50::TRect lines;
    text.GetTextBounds(&lines);
    const CV50::TRect window = text.GetWindowRect();
    const CV50::TRect shown(window.left + lines.left, window.top + lines.top, window.left + lines.right,
                            window.top + lines.bottom);
    EXPECT_TRUE(window.Contains(shown)) << what << ": the text " << Describe(shown) << " is cut off by its window "
                                        << Describe(window);
    const CV50::TRect fitted = hint.GetWindowRect();
    EXPECT_TRUE(fitted.Contains(shown)) << what << ": the hint " << Describe(fitted) << " leaves out the text "
                                        << Describe(shown);
    for (CV50::TWindow* button : ShownButtons(hint, text)) {
        const CV50::TRect rect = button->GetWindowRect();
        EXPECT_TRUE(fitted.Contains(rect)) << what << ": the hint " << Describe(fitted) << " leaves out its button "
                                           << Describe(rect);
        EXPECT_GE(rect.top, shown.bottom) << what << ": its button " << Describe(rect) << " covers the text "
                                          << Describe(shown);
    }
    const CV50::TRect& layout = box.GetLayout();
    EXPECT_LE(fitted.right - fitted.left, layout.right - layout.left) << what << ": wider than its layout";
    EXPECT_LE(fitted.bottom - fitted.top, layout.bottom - layout.top) << what << ": taller than its layout";
}

} // namespace hintfit
