// TDepthLayers: the threshold table and the scale by depth.
#include "restaurant/depth_layers.h"

#include "core/str.h"
#include "restaurant/kitchen_xml.h"

#include <tinyxml.h>

namespace {

constexpr float kFullSizeY = 585.0f;
constexpr float kShrinkPerPixel = 0.0005f;

} // namespace

void TDepthLayers::Load(const TiXmlElement* element)
{
    mLayers.clear();
    for (int n = 1; element; ++n) {
        const TiXmlElement* entry = element->FirstChildElement(CV50::str::getFormatted("layer%d", n).get_utf8());
        if (!entry)
            break;
        mLayers.push_back({kitchenXml::Int(entry, "y", contentNumber::kCoordinate), kitchenXml::Layer(entry, "layer")});
    }
}

const TDepthLayers::sLayer* TDepthLayers::Find(float y) const
{
    for (const sLayer& entry : mLayers)
        if (float(entry.y) > y)
            return &entry;
    return nullptr;
}

float TDepthLayers::Scale(float y)
{
    return 1.0f - (kFullSizeY - y) * kShrinkPerPixel;
}
