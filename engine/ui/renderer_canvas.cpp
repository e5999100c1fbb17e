// The window canvas on the renderer facade.
#include "ui/renderer_canvas.h"

#include "render/renderer.h"

namespace CV50 {

// Forwards each drawing call to the renderer, which is looked up anew every time instead of being
// stored, so the canvas keeps no pointer that could outlive it. Without a renderer, BeginDraw
// reports false, the queries return default rectangles and the remaining calls do nothing. Pushes
// and pops are passed straight through without being counted here, so callers must keep them
// paired.
bool TRendererCanvas::BeginDraw()
{
    TRenderer* renderer = TRenderer::PeekInstance();
    return renderer && renderer->BeginDraw();
}

void TRendererCanvas::EndDraw(bool present)
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->EndDraw(present);
}

void TRendererCanvas::ClearZBuffer(float value)
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->ClearZBuffer(value);
}

TRect TRendererCanvas::GetViewport()
{
    TRenderer* renderer = TRenderer::PeekInstance();
    // The default rectangle stands in for a missing renderer, so callers need no null check.
    return renderer ? renderer->GetViewport() : TRect();
}

void TRendererCanvas::PushViewport(TRect const& viewport)
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->PushViewport(viewport);
}

void TRendererCanvas::PopViewport()
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->PopViewport();
}

TURect TRendererCanvas::GetClippingRectangle()
{
    TRenderer* renderer = TRenderer::PeekInstance();
    return renderer ? renderer->GetClippingRectangle() : TURect();
}

void TRendererCanvas::PushClippingRectangle(TURect const& clip)
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->PushClippingRectangle(clip);
}

void TRendererCanvas::PopClippingRectangle()
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->PopClippingRectangle();
}

void TRendererCanvas::FillRect(TURect const& rect, TColor const& color)
{
    if (TRenderer* renderer = TRenderer::PeekInstance())
        renderer->FillRect(rect, color, nullptr);
}

} // namespace CV50
