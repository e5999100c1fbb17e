// TScreen: the root of the window tree - the bottom modal layer that covers the display, clears
// the frame before anything else draws and clips every modal layer.
#pragma once
#include "core/color.h"
#include "ui/modal_window.h"

namespace CV50 {

class TScreen : public TModalWindow {
public:
    TScreen();

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TScreen"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TModalWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    // Fills the current viewport with the clear colour.
    void Draw() override;

    void SetClearColor(TColor const& color) { mClearColor = color; }

private:
    TColor mClearColor;
};

} // namespace CV50
