// PSSprites.
#include "pirate/sprites.h"

#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"

namespace PSSprites {

void Place(CV50::TSprite& sprite, const CV50::TVec2& position)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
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

} // namespace PSSprites
