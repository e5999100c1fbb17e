// TWindowCanvas: what the window system needs of the renderer to draw its layers - frames,
// the viewport and clipping stacks and a plain fill. The window manager draws through the
// canvas it is given (none: nothing draws), so window logic stays free of any graphics API
// and tests can watch what is drawn. The renderer facade implements it for the game.
#pragma once
#include "core/color.h"
#include "core/rect.h"

namespace CV50 {

class TWindowCanvas {
public:
    virtual ~TWindowCanvas() = default;

    // False when no frame can be drawn now.
    virtual bool BeginDraw() = 0;
    virtual void EndDraw(bool present) = 0;
    virtual void ClearZBuffer(float value) = 0;
    // The current viewport, in screen pixels.
    virtual TRect GetViewport() = 0;
    // Makes the rectangle (screen pixels) the drawing area: drawing then uses its client coordinates.
    virtual void PushViewport(TRect const& viewport) = 0;
    virtual void PopViewport() = 0;
    // The current clipping rectangle, in screen pixels.
    virtual TURect GetClippingRectangle() = 0;
    virtual void PushClippingRectangle(TURect const& clip) = 0;
    virtual void PopClippingRectangle() = 0;
    // Fills the rectangle of the current viewport's coordinates with a colour, untextured.
    virtual void FillRect(TURect const& rect, TColor const& color) = 0;
};

} // namespace CV50
