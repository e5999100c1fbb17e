// kitchenArt: the catalogue says whether a name is an animation (a picture with its XML) or a
// plain picture, so nothing is loaded to find out.
#include "restaurant/kitchen_art.h"

#include "core/mat.h"
#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/texture.h"

namespace kitchenArt {

// Turns names from the kitchen files into textures, animations and sprites, and writes sprite
// transforms. The attribute versions read the name through buildRead, build a label of file, tag
// and attribute with Namer, and pass both on to the loader. NewPicture instead asks the catalogue
// which kind of sprite to make. The resource manager and the utilities may be absent, in which
// case the results are null or, from NewPicture, a sprite without a texture.
std::shared_ptr<CV50::TSprite> NewPicture(const CV50::str& name, int layer, const CV50::str& namer)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // The name is copied because both steps change the string in place. The world is filled in
    // before lowering the case, so the inserted part is lowered too and the whole key is in one
    // case for the lookup.
    CV50::str key = name;
    TResourceManager::ReplaceWorldName(key);
    key.downcase();
    TResourceManager::eResourceType kind = TResourceManager::kNone;
    if (resources)
        if (const auto entry = resources->GetCatalogue().find(key); entry != resources->GetCatalogue().end())
            kind = entry->second;
    std::shared_ptr<CV50::TSprite> sprite;
    // The kind can be kAnimation only if the catalogue was searched, so resources is not null in
    // this branch. A name that is not listed keeps kNone and takes the plain branch.
    if (kind == TResourceManager::kAnimation) {
        auto animated = CV50::TAnimatedSprite::Create(layer);
        animated->SetTexture(resources->GetAnimTexture(key, false, namer));
        sprite = animated;
    } else {
        sprite = CV50::TSprite::Create(layer, resources ? resources->GetTexture(key, false, namer) : nullptr);
    }
    sprite->SetVisible(false);
    return sprite;
}

std::unique_ptr<TBezierFunctionUnion> LoopingCurves(const char* file)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    // The unique_ptr takes over the raw pointer from GetBezierUnion, so the caller owns this
    // playback and its curves end with it.
    std::unique_ptr<TBezierFunctionUnion> curves(resources ? resources->GetBezierUnion(CV50::str(file)) : nullptr);
    if (curves)
        curves->Start(true);
    return curves;
}

std::shared_ptr<CV50::TAnimatedTexture> Animation(const CV50::str& name, bool loadNow, const CV50::str& namer)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetAnimTexture(name, loadNow, namer) : nullptr;
}

namespace {

// "config/log_ride/o_stove.xml: level1 texture": the file and place that name a picture.
CV50::str Namer(const TiXmlElement* element, const char* attribute)
{
    // Without an element there is no file or tag to name, so the label is the attribute alone.
    return element ? buildRead::File(element) + ": " + buildRead::Tag(element) + " " + attribute : CV50::str(attribute);
}

} // namespace

std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow)
{
    // The fallback of an empty string makes the attribute optional. NeededPicture and
    // NeededAnimation pass no fallback, which is their only difference from the optional pair.
    return fx::Texture(buildRead::Text(element, attribute, buildRead::Or{""}), loadNow, Namer(element, attribute));
}

std::shared_ptr<CV50::TAnimatedTexture> Animation(const TiXmlElement* element, const char* attribute, bool loadNow)
{
    return Animation(buildRead::Text(element, attribute, buildRead::Or{""}), loadNow, Namer(element, attribute));
}

std::shared_ptr<CV50::TTexture> NeededPicture(const TiXmlElement* element, const char* attribute, bool loadNow)
{
    return fx::Texture(buildRead::Text(element, attribute), loadNow, Namer(element, attribute));
}

std::shared_ptr<CV50::TAnimatedTexture> NeededAnimation(const TiXmlElement* element, const char* attribute,
                                                        bool loadNow)
{
    return Animation(buildRead::Text(element, attribute), loadNow, Namer(element, attribute));
}

std::shared_ptr<CV50::TClock> GameClock()
{
    TUtils* utils = TUtils::GetInstance();
    return utils ? utils->GetTimer(TUtils::kGameTimer).GetClock() : nullptr;
}

void Place(CV50::TSprite& sprite, const CV50::TVec2& point)
{
    // Row 2 of the matrix holds the translation. Writing just these two cells leaves rows 0 and 1,
    // with the scale and turn, as they were.
    sprite.GetDrawSpec().mMatrix.m[2][0] = point.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = point.y;
}

// Replaces the scale instead of multiplying it: calling this twice with 0.5 leaves 0.5, not 0.25.
// Any turn in rows 0 and 1 is lost, while row 2, the position that Place writes, is kept.
void Scale(CV50::TSprite& sprite, float scale)
{
    CV50::TMat3& matrix = sprite.GetDrawSpec().mMatrix;
    const CV50::TMat3 scaled = CV50::TMat3().Scale(scale);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = scaled.m[row][column];
}

} // namespace kitchenArt
