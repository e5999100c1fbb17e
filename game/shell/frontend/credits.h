// TCredits: the credits roll ("CreditsWindow"). It reads a credits text file once, lays its
// rows out in a left, a right and a full-width column and scrolls the three upwards in an
// endless loop after an optional pause. A row "left|right" fills the two columns, any other
// row the full width; "[" and "]" mark runs drawn in the header colour.
// Style keys: "file", "font", "fontsize" (16, also the line height), "fontcolor",
// "headercolor", "columnwidth", "columngap", "time" (ms to scroll one copy of the text) and
// "intropause" (ms). Main thread only.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TTextGraphic;
}

// One laid-out row in the text mark-up: trailing white space (and U+FEFF) and then leading
// blanks and tabs removed, "[" and "]" turned into a font colour run of headerColor
// ("rrggbbaa"), a line feed appended.
CV50::str CreditLine(CV50::str const& text, CV50::str const& headerColor);

class TCredits : public CV50::TWindow {
public:
    TCredits();
    ~TCredits() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TCredits"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;

    // How far the roll has moved up, in pixels, at a platform time in ms; the first call
    // starts the roll's clock. 0 while the intro pause lasts.
    float RollOffset(unsigned now);
    // The laid-out height of one copy of the credits.
    int GetLoopHeight() const { return mLoopHeight; }
    // The column texts as laid out (null when the style gave no roll).
    CV50::TTextGraphic* GetColumn(int index) const;

private:
    std::unique_ptr<CV50::TTextGraphic> mLeft, mRight, mFull;
    unsigned mStartTime = 0;
    int mLoopHeight = 0;
    CV50::str mFont;
    int mFontSize = 16;
    CV50::TColor mColor{1, 1, 1, 1};
    int mColumnGap = 0;
    int mPeriod = 0;
    int mIntroPause = 0;
    int mColumnWidth = 0;
    CV50::str mHeaderColor;
    CV50::str mFile;
};

CV50::TWindow* TCreditsDynamicCreate();
