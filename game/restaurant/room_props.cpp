// TRoomProps: props are read once; a prop's place follows only its own clock, so the same
// frames show the same scenery, drawn or not.
#include "restaurant/room_props.h"

#include "core/debug.h"
#include "core/str.h"
#include "framework/resource_manager.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <cmath>
#include <tinyxml.h>

using CV50::str;

namespace {

float PropAttr(const TiXmlElement& element, const char* name)
{
    double value = 0;
    return element.QueryDoubleAttribute(name, &value) == TIXML_SUCCESS ? float(value) : 0.0f;
}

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
        TProp prop{{PropAttr(*element, "from_x"), PropAttr(*element, "from_y")},
                   {PropAttr(*element, "to_x"), PropAttr(*element, "to_y")},
                   PropAttr(*element, "seconds"),
                   PropAttr(*element, "start")};
        if (!picture || !(prop.mSeconds > 0.0f)) {
            const char* fault = picture ? "no run of more than 0 seconds" : "no picture";
            CV50::qnWriteDbg(str::getFormatted("ERROR: The room's prop \"%s\" has %s; it is left out.",
                                               texture ? texture : "", fault));
            continue;
        }
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, picture);
        sprite->GetDrawSpec() = CV50::TDrawSpec(prop.mFrom, 1, 1, 0);
        sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
        sprite->SetLayer(int(PropAttr(*element, "layer")));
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
