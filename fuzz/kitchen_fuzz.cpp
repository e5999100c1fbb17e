// Fuzz target: the kitchen objects of worlds 2 to 6, the dish visual and the rollercoaster on
// bad data. The input is an INI text and an object XML text split at the first NUL byte (no
// NUL: all of it is the XML). The INI feeds the rollercoaster's dispatcher and a car; the XML's
// first element is the level element ("level1" in the game) and the document's root the root,
// for every kitchen class the factory knows, each built as the level builds it (Init, then
// SetupPos), stepped for 100 frames and used the way the heroine, the apprentice and the level
// use it. No services run: what an object needs of them it must do without.
#include "core/color.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "framework/fx_particles.h"
#include "framework/ini.h"
#include "framework/quality.h"
#include "framework/storage.h"
#include "restaurant/chili.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/dish_visual.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/object_factory.h"
#include "restaurant/primus.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/station.h"
#include "restaurant/trashbin.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kClasses[] = {"TLRSource", "TLRTrigger",     "TLRButton",     "TLRStation",      "TLRStove",
                                "TLRTrashbin", "TLRChili",     "TLRHelpCaller", "TLRJukeBox",      "TLRCola",
                                "TLRMeatChopper", "TLRMincedMeat", "TLRHolder",  "TLRDishOfTheDay"};

TLRDish DishOf(eProduct a, eProduct b)
{
    TLRDish dish;
    dish.AddToOrder(a);
    dish.AddToOrder(b);
    return dish;
}

// The heroine and the apprentice putting in and taking out what the object accepts.
void UseAsTheGameDoes(TLRObject& object, int frame)
{
    TLRDish first = DishOf(kProductCutletBad, kProductNone);
    TLRDish second = DishOf(kProductCutlet, kProductBreadForMeat);
    if (auto* station = dynamic_cast<TLRStation*>(&object)) {
        if (station->IsEmpty())
            station->Run(frame % 50 ? kProductNone : kProductMeatRaw);
        else if (!station->IsWork())
            station->Take();
        else
            station->Complete();
    }
    if (auto* bin = dynamic_cast<TLRTrashbin*>(&object))
        bin->PutItems(first, second);
    if (auto* chili = dynamic_cast<TLRChili*>(&object))
        chili->Take();
    if (auto* jukebox = dynamic_cast<TLRJukeBox*>(&object)) {
        jukebox->SetState(iLRJukeBox::kReady);
        jukebox->Interact();
    }
    if (auto* tray = dynamic_cast<TLRMincedMeat*>(&object)) {
        tray->FillMeat();
        tray->Take();
    }
    if (auto* holder = dynamic_cast<TLRHolder*>(&object)) {
        holder->PutItem(second);
        TLRDish taken = first;
        holder->GetItem(taken);
    }
    if (auto* counter = dynamic_cast<TLRDishOfTheDay*>(&object)) {
        counter->AddDishes(second, 2);
        TLROrder order = second.GetOrder();
        counter->FilterProducts(order);
        TLRDish taken = first;
        counter->GetItem(taken);
    }
}

void Exercise(TLRObject& object, const TiXmlElement* level, const TiXmlElement* root)
{
    object.Init(level, root);
    object.SetupPos(level);
    for (int frame = 0; frame < 100; ++frame) {
        object.Update(kFrame);
        if (frame % 25 == 0)
            UseAsTheGameDoes(object, frame);
        object.SetPointer(frame % 7 != 0, frame);
        object.HitTest(CV50::TPoint(frame * 7, frame * 5));
    }
    object.SetTint(CV50::TColor(1, 1, 1, 1));
}

void RunRollercoaster(const std::string& ini)
{
    using CV50::str;
    CV50::TFile::AddMemoryFile(str("fuzz/rollercoaster.ini"), reinterpret_cast<const uint8_t*>(ini.data()),
                               uint32_t(ini.size()));
    {
        TIni table(str("fuzz/rollercoaster.ini"));
        new TEnvRollercoaster(&table, str("fuzz/rollercoaster.ini")); // the registry owns both
        new TEnvRollercoasterCar(table);
        for (int i = 0; i < 3; ++i)
            TEnvObject::Process(kFrame);
        TStorage<TEnvObject, 0>::DestroyAll();
    }
    CV50::TFile::AddMemoryFile(str("fuzz/rollercoaster.ini"), nullptr, 0);
}

void RunKitchen(const std::string& xml)
{
    using CV50::str;
    CV50::TXmlDocument document;
    const TiXmlElement* root = document.LoadText(xml) ? document.RootElement() : nullptr;
    if (!root)
        return;
    if (const TiXmlElement* level = root->FirstChildElement()) {
        TLRObjectFactory factory;
        RegisterKitchenClasses(factory);
        for (const char* name : kClasses) {
            std::unique_ptr<TLRObject> object = factory.Make(str(name), *level, root);
            if (object)
                Exercise(*object, level, root);
        }
        TLRPrimus burner;
        Exercise(burner, level, root);
    }
    TLRDishVisual dish(root);
    dish.Setup(TLROrder(kProductCutlet, kProductBreadForMeat, kProductPotato, kProductNone, kProductNone));
    dish.StartEat();
    dish.SetEatTime(1.0f);
    for (int frame = 0; frame < 100; ++frame)
        dish.Update(kFrame);
}

} // namespace

FRYHAVEN_XML_MUTATOR(0)

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    if (split != std::string::npos)
        RunRollercoaster(input.substr(0, split));
    RunKitchen(split == std::string::npos ? input : input.substr(split + 1));
    // The effects the objects started (the level would run and end them).
    TStorage<TFHFXColoredParticle>::DestroyAll();
    TStorage<TFHFXSnowflake>::DestroyAll();
    TStorage<TFHFXNote>::DestroyAll();
    TStorage<TFHFXParticle>::DestroyAll();
    TStorage<cFxQuality>::DestroyAll();
    return 0;
}
