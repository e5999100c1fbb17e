// kitchenArt: the catalogue says whether a name is an animation (a picture with its XML) or a
// plain picture, so nothing is loaded to find out.
#include "restaurant/kitchen_art.h"

#include "core/debug.h"
#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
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

std::unique_ptr<TBezierFunctionUnion> LoopingCurves(const char* file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    std::unique_ptr<TBezierFunctionUnion> curves(resources ? resources->GetBezierUnion(CV50::str(file)) : nullptr);
    if (curves)
        curves->Start(true);
    return curves;
}

std::shared_ptr<CV50::TAnimatedTexture> Animation(const CV50::str& name, bool loadNow)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetAnimTexture(name, loadNow) : nullptr;
}

std::shared_ptr<CV50::TClock> GameClock()
{
    TUtils* utils = TUtils::GetInstance();
    return utils ? utils->GetTimer(TUtils::kGameTimer).GetClock() : nullptr;
}

void Place(CV50::TSprite& sprite, const CV50::TVec2& point)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = point.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = point.y;
}

void Scale(CV50::TSprite& sprite, float scale)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    const CV50::TMat3 scaled = CV50::TMat3().Scale(scale);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = scaled.m[row][column];
}

} // namespace kitchenArt
