// TLRStandGranny: a granny who leaves each finished dish on a stand beside her, where the heroine
// takes it (the simple granny's places, the juice granny's blenders). Her stands are read from
// her level element's "place" children, each at an offset from her; they move and layer with
// her, come first among her child objects, and a product a stand holds is not ordered from her
// again. Her working time is "cooking_time<number>", the number given at construction.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/build_read.h"
#include "framework/game_tags.h"
#include "framework/time_interval.h"
#include "restaurant/granny_base.h"

#include <memory>
#include <vector>

template <class TStand>
class TLRStandGranny : public TLRGrannyBase {
public:
    struct sPlace {
        std::unique_ptr<TStand> object;
        CV50::TVec2 offset;
    };

    void SetPosition(const CV50::TVec2& p) override
    {
        PlaceGranny(p);
        for (const sPlace& place : mPlaces)
            place.object->SetPosition(Plus(p, place.offset));
        TLRObject::SetPosition(p);
    }
    void SetLayer(int layer) override
    {
        LayerGranny(layer, layer + mButtonLayer, layer + mTicketLayer);
        for (const sPlace& place : mPlaces)
            place.object->SetLayer(layer + 10);
        TLRObject::SetLayer(layer);
    }
    // Each stand, then the order buttons.
    void GetChildObjects(std::vector<TLRObject*>& children) override
    {
        for (const sPlace& place : mPlaces)
            children.push_back(place.object.get());
        AppendOrderButtons(children);
    }

    // Keeps the products that no ticket and no stand holds.
    void FilterProducts(TLROrder& order) const
    {
        TLROrder kept;
        for (int value = 1; value <= kProductDirtyGlass; ++value) {
            const auto product = eProduct(value);
            if (order.FindProduct(product) && !HasTicket(product) && !Holds(product))
                kept.AddToOrder(product);
        }
        order = kept;
    }

    const std::vector<sPlace>& GetPlaces() const { return mPlaces; }

protected:
    // The finished product itself, on a stand.
    void Ready(eProduct ticket, std::set<eProduct>& ready) const override
    {
        if (!mPlaces.empty())
            ready.insert(ticket);
    }
    // The layers of her order buttons and tickets above her own.
    TLRStandGranny(int timeIndex, int buttonLayer, int ticketLayer)
        : mTimeIndex(timeIndex), mButtonLayer(buttonLayer), mTicketLayer(ticketLayer)
    {
    }

    // The object's keys, one stand per "place" child of the level element (at least one,
    // initialised from it, at its "offset"), the granny's keys and the length of her working
    // time, all needed.
    void ReadStandGranny(const TiXmlElement* level, const TiXmlElement* root, sTimeInterval& working)
    {
        TLRObject::Init(level, root);
        for (const TiXmlElement* element = buildRead::Child(level, "place"); element;
             element = buildRead::Next(element, "place")) {
            auto stand = std::make_unique<TStand>();
            stand->Init(element, element);
            mPlaces.push_back({std::move(stand), buildRead::Pair(element, "offset", buildRead::kOffset, buildRead::kOffset)});
        }
        ReadGranny(root);
        const CV50::str key = CV50::str::getFormatted("cooking_time%d", mTimeIndex);
        working.SetLength(buildRead::Float(root, key.get_utf8(), buildRead::kDuration));
    }

    // The first stand that holds nothing; null when every one holds a product.
    const sPlace* GetFreePlace() const
    {
        for (const sPlace& place : mPlaces)
            if (place.object->GetProductType() == kProductNone)
                return &place;
        return nullptr;
    }

    std::vector<sPlace> mPlaces;

private:
    bool Holds(eProduct product) const
    {
        for (const sPlace& place : mPlaces)
            if (place.object->GetProductType() == product)
                return true;
        return false;
    }

    int mTimeIndex;
    int mButtonLayer;
    int mTicketLayer;
};
