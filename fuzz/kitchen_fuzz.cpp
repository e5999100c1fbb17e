// Fuzz target: random object XML through every kitchen class of worlds 2 to 6 and the dish
// visual, as the level builds them (Init with the root's first element and the root, then
// SetupPos), then 100 frames with the heroine putting in and taking out what the object
// accepts. Without the game's services the objects must still never crash or hang.
#include "framework/fx_particles.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "restaurant/dish_visual.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/object_factory.h"
#include "restaurant/primus.h"
#include "restaurant/station.h"

#include <cstdint>
#include <memory>

namespace {

void Exercise(TLRObject& object, const TiXmlElement* level, const TiXmlElement* root)
{
    object.Init(level, root);
    object.SetupPos(level);
    auto* station = dynamic_cast<TLRStation*>(&object);
    for (int frame = 0; frame < 100; ++frame) {
        object.Update(1.0f / 60.0f);
        if (station && frame % 25 == 0) {
            if (station->IsEmpty())
                station->Run(frame % 50 ? kProductNone : kProductMeatRaw);
            else if (!station->IsWork())
                station->Take();
        }
        object.SetPointer(frame % 7 != 0, frame);
        object.HitTest(CV50::TPoint(frame * 7, frame * 5));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using CV50::str;
    using CV50::TFile;
    if (size > UINT32_MAX)
        return 0;
    TFile::AddMemoryFile(str("fuzz/kitchen.xml"), size ? data : reinterpret_cast<uint8_t const*>(""), uint32_t(size));
    CV50::TXmlDocument document;
    const bool loaded = document.LoadFile("fuzz/kitchen.xml");
    TFile::AddMemoryFile(str("fuzz/kitchen.xml"), nullptr, 0);
    const TiXmlElement* root = loaded ? document.RootElement() : nullptr;
    if (!root)
        return 0;
    const TiXmlElement* level = root->FirstChildElement();
    if (level) {
        TLRObjectFactory factory;
        RegisterKitchenClasses(factory);
        for (const char* name : {"TLRSource", "TLRTrigger", "TLRButton", "TLRStation", "TLRStove"}) {
            std::unique_ptr<TLRObject> object = factory.Make(str(name), *level, root);
            if (object)
                Exercise(*object, level, root);
        }
        TLRPrimus burner;
        Exercise(burner, level, root);
    }
    {
        TLRDishVisual dish(root);
        dish.Setup(TLROrder(kProductCutlet, kProductBreadForMeat, kProductPotato, kProductNone, kProductNone));
        dish.StartEat();
        dish.SetEatTime(1.0f);
        for (int frame = 0; frame < 100; ++frame)
            dish.Update(1.0f / 60.0f);
    }
    TStorage<cFxQuality>::DestroyAll();
    TStorage<TFHFXParticle>::DestroyAll();
    return 0;
}
