// TRendererCanvas: the window canvas on the renderer facade, the one the window manager draws
// through unless given another. It draws only while the renderer exists (it never creates it).
#pragma once
#include "ui/window_canvas.h"

namespace CV50 {

class TRendererCanvas : public TWindowCanvas {
public:
    bool BeginDraw() override;
    void EndDraw(bool present) override;
    void ClearZBuffer(float value) override;
    TRect GetViewport() override;
    void PushViewport(TRect const& viewport) override;
    void PopViewport() override;
    TURect GetClippingRectangle() override;
    void PushClippingRectangle(TURect const& clip) override;
    void PopClippingRectangle() override;
    void FillRect(TURect const& rect, TColor const& color) override;
};

} // namespace CV50
