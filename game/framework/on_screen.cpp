// OnScreen: pictures kept inside the screen.
#include "framework/on_screen.h"

#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/texture.h"

#include <algorithm>
#include <cmath>

namespace onScreen {
namespace {

// The draw settings (TDrawSpec) of a sprite held at the screen's origin.
const CV50::TDrawSpec& ScreenSpec()
{
    static const CV50::TDrawSpec screen(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return screen;
}

// A picture drawn right up to the screen's edge reads as cut there.
constexpr float kMargin = 4.0f;

float KeepInside(float centre, float half, float size)
{
    if (2.0f * (half + kMargin) >= size)
        return size / 2.0f;
    if (centre - half < kMargin)
        return half + kMargin;
    if (centre + half > size - kMargin)
        return size - kMargin - half;
    return centre;
}

float ScaleOf(const CV50::TMat3& matrix)
{
    return std::hypot(matrix.m[0][0], matrix.m[0][1]);
}

} // namespace

CV50::TVec2 Keep(const CV50::TVec2& centre, const CV50::TVec2& half)
{
    return CV50::TVec2(KeepInside(centre.x, half.x, kWidth), KeepInside(centre.y, half.y, kHeight));
}

CV50::TVec2 Beside(const CV50::TVec2& point, const CV50::TVec2& offset, const CV50::TVec2& half, float above)
{
    CV50::TVec2 kept = Keep(point + offset, half);
    if ((kept.x - point.x) * offset.x < 0.0f)
        kept = Keep(CV50::TVec2(kept.x, std::min(kept.y, above - half.y)), half);
    return kept;
}

CV50::TVec2 HalfSize(CV50::TSprite& sprite)
{
    const std::shared_ptr<CV50::TTexture>& texture = sprite.GetTexture();
    if (!texture)
        return CV50::TVec2(0.0f, 0.0f);
    const float scale = ScaleOf(sprite.GetDrawSpec().mMatrix);
    return CV50::TVec2(float(texture->GetWidth()) * scale / 2.0f, float(texture->GetHeight()) * scale / 2.0f);
}

void PlaceChild(CV50::TSprite& child, CV50::TSprite& parent, const CV50::TVec2& offset)
{
    const CV50::TMat3& frame = parent.GetDrawSpec().mMatrix;
    const float scale = ScaleOf(frame);
    CV50::TVec2 half = HalfSize(child);
    half.x *= scale;
    half.y *= scale;
    const CV50::TVec2 at(frame.m[2][0] + offset.x * scale, frame.m[2][1] + offset.y * scale);
    const CV50::TVec2 kept = Keep(at, half);
    CV50::TMat3& matrix = child.GetDrawSpec().mMatrix;
    matrix.m[2][0] = scale > 0.0f ? offset.x + (kept.x - at.x) / scale : offset.x;
    matrix.m[2][1] = scale > 0.0f ? offset.y + (kept.y - at.y) / scale : offset.y;
}

bool Shows(CV50::TSprite& sprite, const CV50::TPoint& point)
{
    return sprite.HitTest(point, ScreenSpec(), -1, 0);
}

bool CanReadBack()
{
    const CV50::TRenderer* renderer = CV50::TRenderer::PeekInstance();
    return renderer && renderer->CanBeginPass();
}

bool Covers(CV50::TSprite& sprite, const CV50::TPoint& point)
{
    // About a third opaque for a normally blended picture (the pick reads the square of its
    // alpha): a soft dark outline shows there against a light ground, a faint shadow does not.
    constexpr int kDrawnAlpha = 24;
    return Shows(sprite, point) && CanReadBack() && sprite.HitTest(point, ScreenSpec(), kDrawnAlpha, 0);
}

} // namespace onScreen
