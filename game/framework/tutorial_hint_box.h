// TTutorialHintBox: a tutorial hint window sized to its text. The panel's script lays the hint
// out at its largest: a picture ("Bitmap") holding the text window and, under the text, its
// buttons in a row. The box keeps that layout's margins: the text's left, top and right ones,
// the gap between the text and the buttons and the margin under the buttons, which it also keeps
// under the text when no button shows. It shrinks to the lines of the text shown, its width too
// when no button shows, and never grows past the layout, whose text window holds the longest
// hint; in a box wider than the text the text stands in the middle. The picture is drawn in nine pieces: a band of it (picture pixels, the panel's
// "hint_stretch" { left, top, right, bottom }) shrinks while the rest keeps its size, so the frame
// stays whole and the box never gets smaller than the picture's fixed parts. A panel whose script
// names no band keeps its hint as laid out. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"

#include <memory>
#include <vector>

namespace CV50 {
class TTexture;
class TText;
class TWindow;
class TWindowStyle;
} // namespace CV50

class TTutorialHintBox {
public:
    // The band of the picture that stretches, from the panel's style (none: the box keeps the
    // layout's size; reported when it is not four numbers).
    void ReadStyle(CV50::TWindowStyle& style, const CV50::str& panelName);
    // Reads the layout of the hint window and its children and takes its picture over (reported
    // when the hint shows no picture or the band lies outside it: the box then keeps the layout).
    void Adopt(CV50::TWindow* hint, CV50::TText* text);
    // Sizes the hint to the text it shows now and its buttons visible now, the buttons placed
    // under the text (on the box's bottom margin).
    void Fit();
    // Draws the picture over the hint window, in the coordinates of the window that holds it
    // (whose own drawing, before its children's, calls this).
    void Draw(const CV50::TWindow& holder) const;

    // The largest box, as laid out (hint-window coordinates): 0 size before Adopt.
    const CV50::TRect& GetLayout() const { return mLayout; }

private:
    // The box's width fitted to a text of that width, the layout's margins round it.
    int FittedWidth(int textWidth) const;
    // The size for a text of that width and height, with or without the button row.
    CV50::TPoint SizeFor(int textWidth, int textHeight, bool buttons) const;

    CV50::TRect mStretch;
    bool mStretchRead = false;
    // An edge of the band was no number or out of its range, and its reader named it: the band
    // lying outside the picture for that is not named again.
    bool mStretchNamed = false;
    CV50::TWindow* mHint = nullptr;
    CV50::TText* mText = nullptr;
    std::shared_ptr<CV50::TTexture> mPicture;
    float mScale = 1.0f;
    // The layout: the hint's size, the text window and each button, in the hint's coordinates.
    CV50::TRect mLayout;
    CV50::TRect mTextLayout;
    struct sButton {
        CV50::TWindow* window;
        CV50::TRect layout;
    };
    std::vector<sButton> mButtons;
};
