// Fuzz target: one element of any pirate-kitchen configuration (a supply box, the bin, a warmer
// and its table, the coffee machine, a cola tap variant, a dish-of-the-day counter) built into
// every station of the ship's kitchen, then 100 frames of updates with clicks, exchanges and
// highlights, and item displays fed the element's numbers as item codes.
#include "framework/fly_effects.h"
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "fs/xml.h"
#include "pirate/coffee_st.h"
#include "pirate/cola_st.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/holder_st.h"
#include "pirate/item.h"
#include "pirate/plate.h"
#include "pirate/supply_st.h"
#include "pirate/trash_st.h"
#include "render/draw_spec.h"
#include "fuzz_xml_input.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The element's attribute values read as item codes.
std::vector<int> Codes(const TiXmlElement* element)
{
    std::vector<int> codes;
    // Values are taken in attribute order and names are ignored, so a position or a price serves
    // as an item code just as an id does.
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        codes.push_back(CV50::str(a->Value()).to_int());
    return codes;
}

void Exercise(const TiXmlElement* element)
{
    // Falls back to the element itself when it has no child, so the two-element constructors below
    // never get a null second element.
    const TiXmlElement* second = element->FirstChildElement() ? element->FirstChildElement() : element;
    std::vector<std::unique_ptr<TPSGameObject>> objects;
    objects.push_back(std::make_unique<TPSSupplySt>(element));
    objects.push_back(std::make_unique<TPSTrashSt>(element));
    objects.push_back(std::make_unique<TPSHolderSt>(element, second));
    objects.push_back(std::make_unique<TPSCoffeeSt>(element));
    objects.push_back(std::make_unique<TPSColaSt>(true, element));
    objects.push_back(std::make_unique<TPSColaSt>(false, element));
    // Held by its own type until the quantity is set, then moved into the list of base pointers.
    auto counter = std::make_unique<TPSDishDaySupplySt>(element, second);
    counter->SetItemQuantity(3);
    objects.push_back(std::move(counter));
    objects.push_back(std::make_unique<TPSItem>());
    // Must stay the last one added: the frame loop casts objects.back() to TPSPlate without a
    // check.
    objects.push_back(std::make_unique<TPSPlate>());

    const std::vector<int> codes = Codes(element);
    const CV50::TDrawSpec spec;
    for (int frame = 0; frame < 100; ++frame) {
        // One code a frame, shared by all objects and cycling through the attributes: with three
        // of them, frame 7 uses codes[1]. An element without attributes uses the frame number,
        // which also avoids a modulo by zero.
        const int code = codes.empty() ? frame : codes[size_t(frame) % codes.size()];
        for (const auto& object : objects) {
            object->Update(1.0f / 60.0f);
            // Runs on frames 0, 7, 14 up to 98. The second item is 22 on the odd ones, SetItem
            // gets the code only on 0, 35 and 70 (0 otherwise), and the highlight switches on at
            // 0, off at 7, on at 14.
            if (frame % 7 == 0) {
                sPSItemInfo first(code), second(frame % 2 ? 22 : 0);
                object->AquireTansyItem(first, second, frame % 3 == 0);
                object->SetItem(sPSItemInfo(frame % 5 ? 0 : code));
                // Built anew for each object, so one object's filtering cannot change what the
                // next one sees.
                std::list<int> wanted{5, 6, 1000, code};
                object->FilterApprenticeList(wanted);
                object->HighLight(frame % 14 == 0);
            }
            // The remainder keeps the code's sign, so x runs from -1023 to 1023 and a negative
            // code presses left of the origin; y goes from 0 to 693.
            object->HitTest(CV50::TPoint(code % 1024, frame * 7), spec);
        }
        if (frame % 10 == 0) {
            auto* plate = static_cast<TPSPlate*>(objects.back().get());
            plate->SetItem(code, frame % 20 == 0);
            plate->SetEatTime(float(frame) / 10.0f);
            plate->SetEating(true);
        }
    }
    // The objects go before the effect storages are emptied, so nothing their destructors do comes
    // after DestroyAll, and the next top element starts with empty storages.
    objects.clear();
    TStorage<TFHFXSnowflake>::DestroyAll();
    TStorage<TFHFXColoredParticle>::DestroyAll();
    TStorage<cFxQuality>::DestroyAll();
}

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    CV50::TXmlDocument document;
    const bool loaded = LoadFuzzXml("fuzz/kitchen.xml", data, size, document);
    if (!loaded)
        return 0;
    // The elements belong to the document, which therefore has to outlive this loop.
    for (const TiXmlElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement())
        Exercise(element);
    return 0;
}
