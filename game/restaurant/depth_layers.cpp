// TDepthLayers: the threshold table and the scale by depth.
#include "restaurant/depth_layers.h"

#include "core/str.h"
#include "framework/build_read.h"

namespace {

constexpr float kFullSizeY = 585.0f;
constexpr float kShrinkPerPixel = 0.0005f;

} // namespace

void TDepthLayers::Load(const TiXmlElement* element)
{
    mLayers.clear();
    for (int n = 1; element; ++n) {
        const TiXmlElement* entry = buildRead::OptionalChild(element, CV50::str::getFormatted("layer%d", n));
        if (!entry)
            break;
        // A row line (it may lie below the board) and the layer of what stands above it.
        mLayers.push_back({buildRead::Int(entry, "y", buildRead::kOffset), buildRead::Int(entry, "layer", buildRead::kLayer)});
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
