// kitchenArt: the catalogue says whether a name is an animation (a picture with its XML) or a
// plain picture, so nothing is loaded to find out.
#include "restaurant/kitchen_art.h"

#include "core/debug.h"
#include "framework/resource_manager.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"

namespace kitchenArt {

std::shared_ptr<CV50::TSprite> NewPicture(const CV50::str& name, int layer, const CV50::str& user)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::str key = name;
    TResourceManager::ReplaceWorldName(key);
    key.downcase();
    TResourceManager::eResourceType kind = TResourceManager::kNone;
    if (resources) {
        const auto entry = resources->GetCatalogue().find(key);
        if (entry != resources->GetCatalogue().end())
            kind = entry->second;
    }
    std::shared_ptr<CV50::TSprite> sprite;
    if (kind == TResourceManager::kAnimation) {
        auto animated = CV50::TAnimatedSprite::Create(layer);
        animated->SetTexture(resources->GetAnimTexture(key, false));
        sprite = animated;
    } else if (kind == TResourceManager::kPicture) {
        sprite = CV50::TSprite::Create(layer, resources->GetTexture(key, false));
    } else {
        CV50::qnWriteDbg("ERROR: " + user + " names the picture \"" + name + "\", which does not exist");
        sprite = CV50::TSprite::Create(layer, nullptr);
    }
    sprite->SetVisible(false);
    return sprite;
}

} // namespace kitchenArt
