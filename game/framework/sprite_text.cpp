// TSpriteText: the text is drawn before the sprite's own texture and children.
#include "framework/sprite_text.h"

#include "render/draw_spec.h"

// Composes the parent's draw spec with the sprite's own only to obtain the text's alpha; the box
// edges give its centre and height, and the inherited draw then receives the parent spec
// unchanged.
std::shared_ptr<TSpriteText> TSpriteText::Create(int layer)
{
    return std::make_shared<TSpriteText>(layer);
}

void TSpriteText::SetColor(const CV50::TColor& color)
{
    if (mText)
        mText->SetColor(color);
}

void TSpriteText::Draw(const CV50::TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    if (mText) {
        const CV50::TDrawSpec composed = GetDrawSpec().GetRelative(parent);
        // Halving in float keeps half pixels: left 10 and right 21 give 15.5.
        const CV50::TVec2 centre(float(mLeft) + float(mRight - mLeft) * 0.5f, float(mTop) + float(mBottom - mTop) * 0.5f);
        mText->Draw(centre, unsigned(mBottom - mTop), 1.0f, composed.mAlpha, nullptr);
    }
    CV50::TSprite::Draw(parent, depth);
}
