// The effects' shared services: each tolerates a missing service, so effects made in a test
// or after teardown never dereference a null singleton.
#include "framework/fx_support.h"

#include "core/mat.h"
#include "framework/audio_manager.h"
#include "framework/bezier_function_union.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/sprite.h"
#include "render/texture.h"

namespace fx {

// Looks each service up anew on every call instead of keeping a pointer, so an effect can outlive
// the singletons: it then gets a tick of 0, null textures and curves, and its sprite and sound
// calls do nothing. Callers therefore have to check the returned pointers. Transform alone needs
// no service.
float GameTick()
{
    TUtils* utils = TUtils::GetInstance();
    return utils ? utils->GetTimer(TUtils::kGameTimer).GetTickTime() : 0.0f;
}

void AddSprite(const std::shared_ptr<CV50::TSprite>& sprite)
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->AddChild(sprite);
}

void RemoveSprite(const std::shared_ptr<CV50::TSprite>& sprite)
{
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->RemoveChild(sprite);
}

std::shared_ptr<CV50::TTexture> Texture(const CV50::str& name, bool loadNow, const CV50::str& namer)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(name, loadNow, namer) : nullptr;
}

std::unique_ptr<TBezierFunctionUnion> StartCurves(const CV50::str& file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return nullptr;
    std::unique_ptr<TBezierFunctionUnion> curves(resources->GetBezierUnion(file));
    // Started here so that callers receive curves already running; a null union is passed on
    // unstarted.
    if (curves)
        curves->Start(false);
    return curves;
}

void PlaySound(const CV50::str& name)
{
    if (name.bytes() == 0)
        return;
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(name);
}

CV50::TMat3 Transform(float sx, float sy, float angle, const CV50::TVec2& position)
{
    CV50::TMat3 matrix;
    matrix.Scale(sx, sy);
    matrix.Rotate(angle);
    // Written after scaling and turning, so neither alters it: with a scale of 2 and position
    // (100, 50), the row still holds (100, 50).
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
    return matrix;
}

} // namespace fx
