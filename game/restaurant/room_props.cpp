// TRoomProps: props are read once; a prop's place follows only its own clock, so the same
// frames show the same scenery, drawn or not.
#include "restaurant/room_props.h"

#include "assets/asset_faults.h"
#include "core/str.h"
#include "framework/build_read.h"
#include "framework/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <cmath>

using CV50::str;

namespace {

// The picture the resource catalogue knows by that name ({world} written out); null otherwise.
std::shared_ptr<CV50::TTexture> PropPicture(str name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return nullptr;
    TResourceManager::ReplaceWorldName(name);
    const auto known = resources->GetCatalogue().find(name);
    if (!name.bytes() || known == resources->GetCatalogue().end() || known->second != TResourceManager::kPicture)
        return nullptr;
    return resources->GetTexture(name, true);
}

} // namespace

TRoomProps::TRoomProps(const TiXmlElement* interior)
{
    // A prop is scenery: one without its picture or its run is left out, named once a run.
    for (const TiXmlElement* element = buildRead::OptionalChild(interior, "prop"); element;
         element = buildRead::Next(element, "prop")) {
        const str texture = buildRead::Text(element, "texture", buildRead::Or{""});
        std::shared_ptr<CV50::TTexture> picture = PropPicture(texture);
        // Places and the start held to their ranges, so that the slide stays finite.
        const auto number = [element](const char* name, const buildRead::sMeaning& meaning) {
            return buildRead::Float(element, name, meaning, buildRead::Or{0.0f});
        };
        TProp prop{{number("from_x", buildRead::kOffset), number("from_y", buildRead::kOffset)},
                   {number("to_x", buildRead::kOffset), number("to_y", buildRead::kOffset)},
                   number("seconds", buildRead::kSeconds),
                   number("start", buildRead::kSeconds)};
        if (!picture || !(prop.mSeconds > 0.0f)) {
            const char* fault = picture ? "no run of more than 0 seconds" : "no picture";
            CV50::qnWriteFaultOnce("ERROR: " + buildRead::File(element) + ": " + buildRead::Path(element) +
                                   ": the room's prop \"" + texture + "\" has " + fault + "; it is left out.");
            continue;
        }
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, picture);
        sprite->GetDrawSpec() = CV50::TDrawSpec(prop.mFrom, 1, 1, 0);
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        sprite->SetLayer(buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0}));
        mProps.push_back(prop);
        mSprites.push_back(sprite);
        Place(mProps.size() - 1);
    }
}

void TRoomProps::Update(float dt)
{
    for (size_t i = 0; i < mProps.size(); ++i) {
        mProps[i].mTime += dt;
        Place(i);
    }
}

void TRoomProps::SetTint(CV50::TColor colour)
{
    for (const auto& sprite : mSprites)
        sprite->GetDrawSpec().mColor = colour;
}

void TRoomProps::Place(size_t index)
{
    TProp& prop = mProps[index];
    prop.mTime = std::fmod(prop.mTime, prop.mSeconds);
    if (prop.mTime < 0.0f)
        prop.mTime += prop.mSeconds;
    const float share = prop.mTime / prop.mSeconds;
    CV50::TMat3& matrix = mSprites[index]->GetDrawSpec().mMatrix;
    matrix.m[2][0] = prop.mFrom.x + (prop.mTo.x - prop.mFrom.x) * share;
    matrix.m[2][1] = prop.mFrom.y + (prop.mTo.y - prop.mFrom.y) * share;
}
