// The screen: the root modal layer, cleared before anything else draws.
#include "ui/screen.h"

#include "ui/window_canvas.h"
#include "ui/window_manager.h"

namespace CV50 {

// Fills the viewport with the clear colour through the window manager's canvas, or draws nothing
// when there is no manager or canvas.
TClassId TScreen::ClassId()
{
    return reinterpret_cast<TClassId>(&TScreen::ClassId);
}

TScreen::TScreen()
{
    SetName("_screen_");
    // The fill covers the whole viewport, so the screen declares itself opaque from the start.
    AddFlags(kWindowOpaque);
}

void TScreen::Draw()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowCanvas* canvas = manager ? manager->GetCanvas() : nullptr;
    if (!canvas)
        return;
    const TRect v = canvas->GetViewport();
    canvas->FillRect(TURect(static_cast<uint32_t>(v.left), static_cast<uint32_t>(v.top), static_cast<uint32_t>(v.right),
                            static_cast<uint32_t>(v.bottom)),
                     mClearColor);
}

} // namespace CV50
