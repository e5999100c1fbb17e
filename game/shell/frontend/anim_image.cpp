// TAnimImage: the animated sprite drawn at the window's origin, moved by the style's offset.
#include "shell/frontend/anim_image.h"

#include "framework/content_number.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/window_style.h"

using namespace CV50;

// Plays an animated sprite in a picture window. The constructor creates the sprite, SetTexture
// hands it the texture and starts "main", and PostChildrenInit keeps the style's offset in the
// sprite's own draw spec, so Draw can pass a plain spec at the origin.
TWindow* TAnimImageDynamicCreate()
{
    return new TAnimImage;
}

TClassId TAnimImage::ClassId()
{
    return reinterpret_cast<TClassId>(&TAnimImageDynamicCreate);
}

TAnimImage::TAnimImage() : mSprite(TAnimatedSprite::Create(0)) {}

TAnimImage::~TAnimImage() = default;

void TAnimImage::SetTexture(const std::shared_ptr<TAnimatedTexture>& texture)
{
    TImage::SetTexture(texture, 1);
    mSprite->SetTexture(texture);
    mSprite->Play(str("main"));
}

void TAnimImage::PostChildrenInit(TWindowStyle& style)
{
    TImage::PostChildrenInit(style);
    const TVec2 offset(float(style.GetInt(str("off_x"), contentNumber::kCoordinate, 0)),
                       float(style.GetInt(str("off_y"), contentNumber::kCoordinate, 0)));
    // Replaces the sprite's whole draw spec, so a change made to it before this point is lost.
    mSprite->GetDrawSpec() = TDrawSpec(offset, 1, 1, 0);
}

void TAnimImage::Draw()
{
    TBegin2d scope;
    mSprite->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}
