// Layout of a window from its Lua style: the keys "x", "y", "w", "h" and "align" become the
// window's pixel rectangle. Positions below 40000 are pixels; 40000 to 119999 are relative to
// the parent's centre (kCenter 80000 centres); above that relative to the parent's far edge
// (kMax 160000 is the edge). Sizes above 119999 end relative to the far edge; a negative size
// ends at the position. Values already on the window (left or width not 0) win over the style.
#include "ui/window.h"

#include "ui/style_ranges.h"
#include "ui/window_style.h"

namespace CV50 {

namespace {

constexpr int kLayoutAbsoluteMax = TWindow::kRelativeMin - 1; // 39999
constexpr int kLayoutRelativeMax = TWindow::kFarMin - 1;      // 119999

bool LayoutIsCentreRelative(int v)
{
    return v >= TWindow::kRelativeMin && v <= kLayoutRelativeMax;
}

// One axis of the layout, so that the X and Y passes share their steps.
struct LayoutAxis {
    const char* posKey;
    const char* sizeKey;
    int alignCentre;
    int alignFar;
    int (TWindow::*extent)() const;
};

constexpr LayoutAxis kLayoutX{"x", "w", TWindow::kHAlignCenter, TWindow::kHAlignRight, &TWindow::GetWindowWidth};
constexpr LayoutAxis kLayoutY{"y", "h", TWindow::kVAlignCenter, TWindow::kVAlignBottom, &TWindow::GetWindowHeight};

void LayoutFromStyle(TWindow& window, TWindowStyle& style, bool secondPass, LayoutAxis const& axis)
{
    const bool isX = &axis == &kLayoutX;
    const int currentSize = (window.*axis.extent)();
    int pos = style.GetInt(axis.posKey, styleRange::kLayoutPlace, 0);
    int size = style.GetInt(axis.sizeKey, styleRange::kLayoutPlace, currentSize);
    int align = style.GetInt("align", styleRange::kAlign, -1);
    if (align == -1)
        align = 0;
    const int alignBits = align & (axis.alignCentre | axis.alignFar);

    if (TWindow* parent = window.GetParent(); parent && (parent->*axis.extent)() == 0) {
        // The parent is not laid out yet: leave what depends on it to the second pass.
        if (size < 0 || size > kLayoutRelativeMax || pos > kLayoutAbsoluteMax || alignBits)
            return;
    }
    if (!secondPass && size == 0 && (alignBits || pos > kLayoutAbsoluteMax))
        return;

    window.FixSize(&pos, &size, axis.extent, (align & axis.alignCentre) != 0, (align & axis.alignFar) != 0);

    TRect const& r = window.GetRect();
    if (isX) {
        if (r.left != 0)
            pos = r.left;
        window.SetWindowPos(pos, r.top);
        if (window.GetWindowWidth() != 0)
            size = window.GetWindowWidth();
        window.SetWindowSize(static_cast<unsigned>(size), static_cast<unsigned>(window.GetWindowHeight()));
    } else {
        if (r.top != 0)
            pos = r.top;
        window.SetWindowPos(r.left, pos);
        if (window.GetWindowHeight() != 0)
            size = window.GetWindowHeight();
        window.SetWindowSize(static_cast<unsigned>(window.GetWindowWidth()), static_cast<unsigned>(size));
    }
}

} // namespace

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style, bool secondPass)
{
    SizeAndPositionFromStyle_X(style, secondPass);
    SizeAndPositionFromStyle_Y(style, secondPass);
}

void TWindow::SizeAndPositionFromStyle_X(TWindowStyle& style, bool secondPass)
{
    LayoutFromStyle(*this, style, secondPass, kLayoutX);
}

void TWindow::SizeAndPositionFromStyle_Y(TWindowStyle& style, bool secondPass)
{
    LayoutFromStyle(*this, style, secondPass, kLayoutY);
}

void TWindow::FixSize(int* pos, int* size, int (TWindow::*parentExtent)() const, bool centre, bool far)
{
    // Alignment moves only absolute and far-relative positions.
    if (!LayoutIsCentreRelative(*pos)) {
        if (centre) {
            if (*size == 0)
                return;
            *pos -= *size / 2;
        } else if (far) {
            if (*size == 0)
                return;
            *pos -= *size;
        }
    }
    if (!mParent)
        return;
    const int extent = (mParent->*parentExtent)();
    if (*size > kLayoutRelativeMax) {
        if (*pos <= kLayoutAbsoluteMax) {
            _AdjustPos(pos, *size, extent);
            *size = extent + *size - *pos - kMax;
        } else {
            _AdjustMaxPos(pos, size, extent);
        }
    } else if (*size >= 0) {
        _AdjustPos(pos, *size, extent);
    } else {
        *size = -*size;
        if (*size <= kLayoutRelativeMax) {
            _AdjustPos(pos, *size, extent);
            *pos -= *size;
        } else if (*pos > kLayoutAbsoluteMax) {
            _AdjustMaxPos(pos, size, extent);
        } else {
            // A far-relative size ending at an absolute position: the size the far edge gives.
            *size = extent + *size - *pos - kMax;
        }
    }
}

void TWindow::_AdjustPos(int* pos, int size, int extent)
{
    const int v = *pos;
    if (v > kLayoutRelativeMax)
        *pos = v + extent - kMax;
    else if (LayoutIsCentreRelative(v))
        *pos = v + (extent - size) / 2 - kCenter;
}

void TWindow::_AdjustMaxPos(int* pos, int* size, int extent)
{
    const int s = *size - kMax;
    const int v = *pos;
    if (v > kLayoutRelativeMax) {
        *pos = v + extent - kMax;
        *size = s + extent - *pos;
    } else if (LayoutIsCentreRelative(v)) {
        const int d = v - kCenter;
        if (d >= 0) {
            *pos = 2 * d - s / 2;
            *size = extent - 2 * d + s;
        } else {
            *pos = -(s / 2);
            *size = extent + 2 * d + s;
        }
    } else {
        *size = s + extent - v;
    }
}

} // namespace CV50
