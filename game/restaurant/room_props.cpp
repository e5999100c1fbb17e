// TRoomProps: props are read once; a prop's place follows only its own clock, so the same
// frames show the same scenery, drawn or not.
#include "restaurant/room_props.h"

#include "core/debug.h"
#include "core/str.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <cmath>
#include <tinyxml.h>

using contentNumber::eOutOfRange;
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
    for (const TiXmlElement* element = interior ? interior->FirstChildElement("prop") : nullptr; element;
         element = element->NextSiblingElement("prop")) {
        const char* texture = element->Attribute("texture");
        std::shared_ptr<CV50::TTexture> picture = PropPicture(str(texture ? texture : ""));
        // Places and the start held to their ranges, so that the slide stays finite; a run beyond
        // its range is refused and the prop left out.
        const auto clamped = [element](const char* name, const contentNumber::sRange& range) {
            return contentNumber::Float(element, name, range, 0.0f, eOutOfRange::kClamp);
        };
        TProp prop{{clamped("from_x", contentNumber::kCoordinate), clamped("from_y", contentNumber::kCoordinate)},
                   {clamped("to_x", contentNumber::kCoordinate), clamped("to_y", contentNumber::kCoordinate)},
                   contentNumber::Float(element, "seconds", contentNumber::kSeconds),
                   clamped("start", contentNumber::kSeconds)};
        if (!picture || !(prop.mSeconds > 0.0f)) {
            const char* fault = picture ? "no run of more than 0 seconds" : "no picture";
            CV50::qnWriteDbg(str::getFormatted("ERROR: The room's prop \"%s\" has %s; it is left out.",
                                               texture ? texture : "", fault));
            continue;
        }
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, picture);
        sprite->GetDrawSpec() = CV50::TDrawSpec(prop.mFrom, 1, 1, 0);
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        sprite->SetLayer(contentNumber::Int(element, "layer", contentNumber::kLayer, 0, eOutOfRange::kClamp));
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
