// TTextSprite: drawing the text along the sprite's transform, bounds from the background.
#include "text/text_sprite.h"

#include "render/texture.h"
#include "text/text_graphic.h"

#include <algorithm>
#include <cmath>

namespace CV50 {

// Text sprites cannot be created by type name: the id is the address of ClassId itself.
TClassId TTextSprite::ClassId()
{
    return reinterpret_cast<TClassId>(&TTextSprite::ClassId);
}

// The graphic starts with placeholder settings: no text, no flags, no font name, size 10 and
// black. Create then replaces them through the setters, so it has to come after construction.
TTextSprite::TTextSprite(unsigned width, unsigned height, int layer)
    : TSprite(layer), mWidth(width), mHeight(height),
      mGraphic(TTextGraphic::Create(str(), int(width), int(height), 0, str(), 10, TColor(0, 0, 0, 1)))
{
}

TTextSprite::~TTextSprite() = default;

std::shared_ptr<TTextSprite> TTextSprite::Create(unsigned width, unsigned height, unsigned flags, const str& font,
                                                 unsigned size, const TColor& color, int layer)
{
    auto sprite = std::make_shared<TTextSprite>(width, height, layer);
    sprite->SetColor(color);
    // Zero flags can be skipped because the graphic was built with 0.
    if (flags)
        sprite->SetFlags(flags);
    if (font.bytes() != 0)
        sprite->SetFont(font);
    sprite->mGraphic->SetLineHeight(size);
    return sprite;
}

void TTextSprite::SetFlags(unsigned flags)
{
    mFlags = flags;
    mGraphic->SetFlags(flags);
    // The offset is the anchored point measured from the box's top left corner. A box of 200 by 50
    // gives (100, 25) for flags 5 and (200, 50) for flags 10. Centre wins when both horizontal
    // flags are set.
    mOffset.x = (flags & 1) ? float(mWidth) / 2 : (flags & 2) ? float(mWidth) : 0.0f;
    mOffset.y = (flags & 4) ? float(mHeight) / 2 : (flags & 8) ? float(mHeight) : 0.0f;
}

void TTextSprite::SetText(const str& text)
{
    mGraphic->SetText(text);
}

void TTextSprite::SetFont(const str& font)
{
    mGraphic->SetFont(font);
}

void TTextSprite::SetColor(const TColor& color)
{
    mGraphic->SetColor(color);
}

void TTextSprite::SetLinePadding(int pixels)
{
    mGraphic->SetLinePadding(pixels);
}

int TTextSprite::GetLineCount() const
{
    return mGraphic->GetLineCount();
}

void TTextSprite::Draw(const TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    const TDrawSpec rel = GetDrawSpec().GetRelative(parent);
    auto& children = GetChildren();
    auto it = children.begin();
    const auto end = children.end();
    // Children with negative layers go behind the background and text, the others in front. The
    // second loop continues from the same iterator, which relies on the list being sorted by
    // layer. A depth of 0 draws no children.
    if (depth != 0)
        for (; it != end && (*it)->GetLayer() < 0; ++it) {
            // The copied pointer keeps the child alive while it draws, even if its Draw releases
            // it from the list.
            const std::shared_ptr<TSprite> child = *it;
            child->Draw(rel, depth - 1);
        }
    if (GetTexture())
        GetTexture()->DrawSprite(rel);

    // Position, scale and angle from the matrix; the text turns about its anchored point.
    const float (&m)[3][3] = rel.mMatrix.m;
    // Subtracting the offset puts the anchored point on the sprite's position: a centred box 200
    // wide on a sprite at x 300 starts at x 200.
    const TVec2 position(m[2][0] - mOffset.x, m[2][1] - mOffset.y);
    // Scale and angle both come from the matrix's first row, so the text is scaled evenly by the
    // horizontal factor. A first row of (0, 2, 0) gives scale 2 and 90 degrees.
    const float scale = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
    const float degrees = float(std::atan2(m[0][1], m[0][0]) / (2 * M_PI) * 360.0);
    mGraphic->SetRotation(degrees, int(unsigned(std::max(mOffset.x, 0.0f))), int(unsigned(std::max(mOffset.y, 0.0f))));
    mGraphic->Draw(position, mHeight, scale, rel.mAlpha, nullptr);

    if (depth != 0)
        for (; it != end; ++it) {
            const std::shared_ptr<TSprite> child = *it;
            child->Draw(rel, depth - 1);
        }
}

TRect TTextSprite::GetRect(const TDrawSpec& parent, int depth)
{
    const TDrawSpec rel = GetDrawSpec().GetRelative(parent);
    // An inside-out rectangle stands for no area. It stays that way without a texture and
    // children, and HitTest then fails for every point, as left lies beyond right.
    TRect rect(10000000, 10000000, -10000000, -10000000);
    if (const std::shared_ptr<TTexture>& texture = GetTexture()) {
        const bool source = rel.mFlags & kDrawSourceRect;
        const float w = source ? float(rel.mSourceRect.right - rel.mSourceRect.left) : float(texture->GetWidth());
        const float h = source ? float(rel.mSourceRect.bottom - rel.mSourceRect.top) : float(texture->GetHeight());
        // Without an origin of its own the picture is centred on the sprite: 64 by 32 has its
        // corner at (-32, -16).
        const TVec2 corner = (GetDrawSpec().mFlags & kDrawOwnOrigin) ? TVec2(-GetDrawSpec().mOrigin.x, -GetDrawSpec().mOrigin.y)
                                                                     : TVec2(-w / 2, -h / 2);
        const float(&m)[3][3] = rel.mMatrix.m;
        float lowX = 1e30f, lowY = 1e30f, highX = -1e30f, highY = -1e30f;
        // All four corners are transformed because a turn can make any of them the outermost. At
        // 90 degrees a picture of 64 by 32 yields a rectangle 32 wide and 64 high.
        for (const TVec2& p : {corner, TVec2(corner.x + w, corner.y), TVec2(corner.x + w, corner.y + h),
                               TVec2(corner.x, corner.y + h)}) {
            const float x = p.x * m[0][0] + p.y * m[1][0] + m[2][0];
            const float y = p.x * m[0][1] + p.y * m[1][1] + m[2][1];
            lowX = std::min(lowX, x), highX = std::max(highX, x);
            lowY = std::min(lowY, y), highY = std::max(highY, y);
        }
        rect = TRect(int32_t(lowX), int32_t(lowY), int32_t(highX), int32_t(highY));
    }
    if (depth != 0)
        for (auto it = GetChildren().begin(), end = GetChildren().end(); it != end; ++it)
            rect.Union(rect, (*it)->GetRect(rel, depth - 1));
    return rect;
}

// Tests the upright rectangle around the sprite and its children, so points in the empty corners
// beside a turned picture also hit. The right and bottom edges are outside.
bool TTextSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth)
{
    const TRect r = GetRect(parent, depth);
    return r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom;
}

} // namespace CV50
