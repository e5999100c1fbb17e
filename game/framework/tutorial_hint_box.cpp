// TTutorialHintBox: the layout read once, the size fitted per hint, the picture in nine pieces.
#include "framework/tutorial_hint_box.h"

#include "core/debug.h"
#include "framework/content_number.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "script/lua_value.h"
#include "ui/widgets/image.h"
#include "ui/widgets/text.h"
#include "ui/window.h"
#include "ui/window_style.h"

#include <algorithm>
#include <cmath>

using CV50::str;

namespace {

// Collects the children of a window but one.
class TOtherChildren : public CV50::TWindowSpider {
public:
    explicit TOtherChildren(const CV50::TWindow* skipped) : mSkipped(skipped) {}
    bool Process(CV50::TWindow* window) override
    {
        // The text is fitted on its own, so it must not be collected with the children that Adopt
        // records as the button row.
        if (window != mSkipped)
            mFound.push_back(window);
        return true;
    }
    std::vector<CV50::TWindow*> mFound;

private:
    const CV50::TWindow* mSkipped;
};

// Looks at the window's own flag and not at its parents', so Fit counts a shown button even if the
// hint holding it is hidden.
bool Visible(const CV50::TWindow* window)
{
    return window->GetFlags() & CV50::TWindow::kWindowVisible;
}

} // namespace

// Has to run before Adopt, which checks the band against the picture. Without a table mStretchRead
// stays false: Fit then changes nothing and Draw stretches the picture as one piece.
void TTutorialHintBox::ReadStyle(CV50::TWindowStyle& style, const str& panelName)
{
    const std::unique_ptr<CV50::TLuaTable> band = style.GetTable(str("hint_stretch"));
    if (!band)
        return;
    mStretchRead = band->GetSize() == 4;
    if (!mStretchRead) {
        CV50::qnWriteDbg(str::getFormatted(
            "ERROR: The hint_stretch of the tutorial panel %s is not { left, top, right, bottom }: its hint keeps its size.",
            panelName));
        return;
    }
    auto edge = [&style](int element) {
        return contentNumber::ToInt(style.GetFloat(str("hint_stretch"), element, contentNumber::kCoordinate, 0));
    };
    mStretch = CV50::TRect(edge(1), edge(2), edge(3), edge(4));
    for (int element = 1; element <= 4; ++element)
        mStretchNamed = mStretchNamed || style.Named(str::getFormatted("hint_stretch[%d]", element));
}

// Call it once, while the children still stand as the script laid them out, since every later size
// is counted from the rectangles read here. When it returns early mPicture stays null, which turns
// both Fit and Draw into no-ops and leaves the image its own texture.
void TTutorialHintBox::Adopt(CV50::TWindow* hint, CV50::TText* text)
{
    mHint = hint;
    mText = text;
    auto* image = CV50::TWindow::GetCast<CV50::TImage>(hint);
    if (!image || !image->GetTexture() || !text) {
        if (hint)
            CV50::qnWriteDbg(str::getFormatted(
                "ERROR: The tutorial hint %s is no picture with a text: it keeps its size.", hint->GetName()));
        return;
    }
    const int width = int(image->GetTexture()->GetWidth()), height = int(image->GetTexture()->GetHeight());
    // The band must be non-empty and inside the picture, though it may touch the edges. For a
    // picture 300 wide, 100 to 200 passes and 100 to 100 fails. A rejected band only stops the
    // fitting: the picture is still taken over below.
    if (mStretchRead && (mStretch.left < 0 || mStretch.right <= mStretch.left || mStretch.right > width ||
                         mStretch.top < 0 || mStretch.bottom <= mStretch.top || mStretch.bottom > height)) {
        if (!mStretchNamed)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The hint_stretch of %s lies outside its %d x %d picture.",
                                               hint->GetName(), width, height));
        mStretchRead = false;
    }
    // The layout starts at 0, 0, so its right and bottom serve as the largest width and height in
    // the sums below.
    mLayout = CV50::TRect(0, 0, hint->GetWindowWidth(), hint->GetWindowHeight());
    mTextLayout = text->GetRect();
    TOtherChildren others(text);
    hint->ForEachChild(others);
    for (CV50::TWindow* button : others.mFound)
        mButtons.push_back({button, button->GetRect()});
    // The box draws the picture from now on, at the size it fits.
    mPicture = image->GetTexture();
    mScale = image->GetScale();
    image->SetTexture(nullptr, mScale);
}

// Keeps the layout's left and right margins. With a hint 300 wide and its text window from 20 to
// 280, a text 100 wide gives 20 + 100 + 300 - 280 = 140.
int TTutorialHintBox::FittedWidth(int textWidth) const
{
    return mTextLayout.left + textWidth + mLayout.right - mTextLayout.right;
}

// Needs mPicture, which Fit has checked. Take a layout 200 high, its text window from 10 to 110
// and its buttons ending at 180. A text 40 high gives 10 + 40 + 70 + 20 = 140 with buttons and 10
// + 40 + 20 = 70 without.
CV50::TPoint TTutorialHintBox::SizeFor(int textWidth, int textHeight, bool buttons) const
{
    // Hidden buttons count here too, because the bottom margin belongs to the layout and not to
    // what is shown now.
    int rowBottom = mTextLayout.bottom;
    for (const sButton& button : mButtons)
        rowBottom = std::max(rowBottom, button.layout.bottom);
    const int under = mLayout.bottom - rowBottom;
    int bottom = mTextLayout.top + textHeight;
    if (buttons)
        bottom += rowBottom - mTextLayout.bottom;
    // The buttons keep their laid-out left positions, so a row needs the full width.
    const int width = buttons ? mLayout.right : FittedWidth(textWidth);
    const int fixedWidth = int(std::lround(float(int(mPicture->GetWidth()) - (mStretch.right - mStretch.left)) * mScale));
    const int fixedHeight =
        int(std::lround(float(int(mPicture->GetHeight()) - (mStretch.bottom - mStretch.top)) * mScale));
    // std::clamp requires the lower bound not to exceed the upper one. The inner min ensures that
    // when the picture's fixed parts are larger than the layout.
    return CV50::TPoint(std::clamp(width, std::min(fixedWidth, mLayout.right), mLayout.right),
                        std::clamp(bottom + under, std::min(fixedHeight, mLayout.bottom), mLayout.bottom));
}

// Set the text and the buttons' visibility first, as both are measured here. It can be repeated
// for each hint, because positions are counted from the stored layout and do not drift.
void TTutorialHintBox::Fit()
{
    if (!mPicture || !mStretchRead)
        return;
    CV50::TRect bounds;
    mText->GetTextBounds(&bounds);
    // A centred text starts inside its window: the box fits the lines' span.
    const int textLeft = std::clamp(int(bounds.left), 0, mTextLayout.right - mTextLayout.left);
    const int textWidth = std::clamp(int(bounds.right) - textLeft, 0, mTextLayout.right - mTextLayout.left);
    const int textHeight = std::clamp(int(bounds.bottom), 0, mTextLayout.bottom - mTextLayout.top);
    const bool buttons = std::any_of(mButtons.begin(), mButtons.end(), [](const sButton& b) { return Visible(b.window); });
    const CV50::TPoint size = SizeFor(textWidth, textHeight, buttons);
    mHint->SetWindowSize(unsigned(size.x), unsigned(size.y));
    // The width stays the layout's because textLeft was measured in it. If centred lines span 80
    // to 180 and the layout's left is 20, the window moves to 20 - 80 = -60 and the lines start at
    // 20.
    mText->SetWindowSize(unsigned(mTextLayout.right - mTextLayout.left), unsigned(textHeight));
    // A box held wider than its text (by the button row or the picture's fixed parts) shows as
    // much cream right of the text as left of it.
    mText->SetWindowPos(mTextLayout.left - textLeft + std::max(0, size.x - FittedWidth(textWidth)) / 2,
                        mTextLayout.top);
    // The row keeps the layout's margin above the box's bottom: under the text's last line, or
    // lower where the picture's fixed parts hold the box taller than the text.
    const int shift = size.y - mLayout.bottom;
    // The shift is zero or negative, as the box never outgrows the layout. A box 140 high in a
    // layout of 200 moves a button from 150 up to 90.
    for (const sButton& button : mButtons)
        button.window->SetWindowPos(button.layout.left, button.layout.top + shift);
}

void TTutorialHintBox::Draw(const CV50::TWindow& holder) const
{
    if (!mPicture || !mHint || !Visible(mHint) || !CV50::TRenderer::GetInstance())
        return;
    const CV50::TRect box = mHint->GetWindowRect();
    const CV50::TRect origin = holder.GetWindowRect();
    const int x = box.left - origin.left, y = box.top - origin.top;
    const int width = int(mPicture->GetWidth()), height = int(mPicture->GetHeight());
    const CV50::TRect band = mStretchRead ? mStretch : CV50::TRect(0, 0, width, height);
    // The picture's edges and the box's for each of the three columns and rows.
    const int sourceX[4] = {0, band.left, band.right, width};
    const int sourceY[4] = {0, band.top, band.bottom, height};
    const int boxW = box.right - box.left, boxH = box.bottom - box.top;
    // The outer columns keep their scaled size and the middle one takes the rest. A picture 300
    // wide with a band from 100 to 200, at scale 0.5 in a box 120 wide, gives the edges 0, 50, 70
    // and 120.
    const int boxX[4] = {0, int(std::lround(float(band.left) * mScale)),
                         boxW - int(std::lround(float(width - band.right) * mScale)), boxW};
    const int boxY[4] = {0, int(std::lround(float(band.top) * mScale)),
                         boxH - int(std::lround(float(height - band.bottom) * mScale)), boxH};
    CV50::TBegin2d scope;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const int sw = sourceX[column + 1] - sourceX[column], sh = sourceY[row + 1] - sourceY[row];
            const int dw = boxX[column + 1] - boxX[column], dh = boxY[row + 1] - boxY[row];
            // An empty source piece would divide by zero in the scale below. Without a band the
            // outer pieces are all empty and only the middle one is drawn.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
                continue;
            CV50::TDrawSpec piece;
            piece.mFlags = CV50::kDrawSourceRect | CV50::kDrawOwnOrigin;
            piece.mSourceRect = CV50::TRect(sourceX[column], sourceY[row], sourceX[column + 1], sourceY[row + 1]);
            piece.mMatrix.Scale(float(dw) / float(sw), float(dh) / float(sh));
            piece.mMatrix.m[2][0] = float(x + boxX[column]);
            piece.mMatrix.m[2][1] = float(y + boxY[row]);
            mPicture->DrawSprite(piece);
        }
}
