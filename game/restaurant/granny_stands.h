// TGrannyStands: what a granny keeps beside her (the simple granny's places, the juice granny's
// blenders), each at an offset from her. They are read from her level element's children of one
// name, move and layer with her, are listed among her child objects, and tell which products
// they hold.
#pragma once
#include "core/vec.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/object.h"
#include "framework/game_tags.h"

#include <tinyxml.h>

#include <memory>
#include <vector>

template <class T>
class TGrannyStands {
public:
    struct sStand {
        std::unique_ptr<T> object;
        CV50::TVec2 offset;
    };

    // One stand per child element of the name, initialised from it, at its "offset".
    void Read(const TiXmlElement* level, const char* name)
    {
        for (const TiXmlElement* element = level ? level->FirstChildElement(name) : nullptr; element;
             element = element->NextSiblingElement(name)) {
            auto stand = std::make_unique<T>();
            stand->Init(element, element);
            mStands.push_back({std::move(stand), kitchenXml::Vec2(element, "offset")});
        }
    }
    void SetPosition(const CV50::TVec2& granny)
    {
        for (const sStand& stand : mStands)
            stand.object->SetPosition(CV50::TVec2(granny.x + stand.offset.x, granny.y + stand.offset.y));
    }
    void SetLayer(int layer)
    {
        for (const sStand& stand : mStands)
            stand.object->SetLayer(layer);
    }
    void AppendTo(std::vector<TLRObject*>& children) const
    {
        for (const sStand& stand : mStands)
            children.push_back(stand.object.get());
    }
    // The first stand that holds nothing; null when every one holds a product.
    const sStand* FirstEmpty() const
    {
        for (const sStand& stand : mStands)
            if (stand.object->GetProductType() == kProductNone)
                return &stand;
        return nullptr;
    }
    std::vector<eProduct> Held() const
    {
        std::vector<eProduct> held;
        for (const sStand& stand : mStands)
            held.push_back(stand.object->GetProductType());
        return held;
    }
    const std::vector<sStand>& Get() const { return mStands; }

private:
    std::vector<sStand> mStands;
};
