// PSSprites.
#include "pirate/sprites.h"

#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "text/text_graphic.h"

namespace PSSprites {

// Builds and places the sprites of the ship's objects, so that they share the game clock, one way
// of naming a picture's source and one label style. Animated and Label take what they need from
// the singletons and still return a sprite when one of these is null. Adding the sprite to the
// scene is left to the caller, as TPSTansy does with fx::AddSprite.
void Place(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    // Row 2 of the matrix is the translation; the scale sits in the other rows, which stay
    // untouched.
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
}

std::shared_ptr<CV50::TAnimatedSprite> Animated(int layer, const CV50::str& name, bool loadNow)
{
    std::shared_ptr<CV50::TAnimatedSprite> sprite = CV50::TAnimatedSprite::Create(layer);
    if (TUtils* utils = TUtils::GetInstance())
        sprite->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    if (TResourceManager* resources = TResourceManager::GetInstance())
        sprite->SetTexture(resources->GetAnimTexture(name, loadNow));
    return sprite;
}

namespace {

CV50::str Namer(const TiXmlElement* element, const char* attribute)
{
    // Gives the file, a colon, the element's path and the attribute, so a message about a bad
    // picture leads straight to the place to edit.
    return buildRead::File(element) + ": " + buildRead::Path(element) + " " + attribute;
}

} // namespace

std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow)
{
    return fx::Texture(buildRead::Text(element, attribute), loadNow, Namer(element, attribute));
}

std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow,
                                        buildRead::Or<const char*> fallback)
{
    return fx::Texture(buildRead::Text(element, attribute, fallback), loadNow, Namer(element, attribute));
}

std::shared_ptr<TSpriteText> Label(int layer, const char* key, int width, int height, const char* font)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const CV50::str text = platform && platform->IsStringTableLoaded()
                               ? platform->GetStringTable()->GetString(CV50::str(key))
                               : CV50::str(key);
    auto label = TSpriteText::Create(layer);
    // Centred both ways.
    label->mText = CV50::TTextGraphic::Create(text, width, height, 5, CV50::str(font), 20, CV50::TColor(0, 0, 0, 1));
    // Hidden from the start, so a label can join the scene long before its first use.
    label->SetVisible(false);
    return label;
}

void SetLabelBox(TSpriteText& label, float left, float top, float right, float bottom)
{
    // The conversion cuts towards zero: 59.9 becomes 59 and -0.5 becomes 0.
    label.mLeft = int(left);
    label.mTop = int(top);
    label.mRight = int(right);
    label.mBottom = int(bottom);
}

} // namespace PSSprites
