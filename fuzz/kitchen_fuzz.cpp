// Fuzz target: the kitchen objects of worlds 2 to 6 and the rollercoaster on bad data. The
// input is an INI text and an object XML text, split at the first NUL byte: the INI feeds the
// rollercoaster's dispatcher and a car; the XML's first element is the level element ("level1"
// in the game) and the document's root the root, for every kitchen class the factory knows,
// each then placed, stepped and used the way the heroine, the apprentice and the level use it.
// No services run: what an object needs of them it must do without.
#include "core/color.h"
#include "fs/file.h"
#include "framework/fx_particles.h"
#include "framework/ini.h"
#include "framework/quality.h"
#include "restaurant/chili.h"
#include "restaurant/cola.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/object_factory.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/trashbin.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kClasses[] = {"TLRTrashbin", "TLRChili",  "TLRHelpCaller",  "TLRJukeBox",    "TLRCola",
                                "TLRMeatChopper", "TLRMincedMeat", "TLRHolder", "TLRDishOfTheDay", "TLRStation"};

TLRDish DishOf(eProduct a, eProduct b)
{
    TLRDish dish;
    dish.AddToOrder(a);
    dish.AddToOrder(b);
    return dish;
}

void UseAsTheGameDoes(TLRObject& object)
{
    TLRDish first = DishOf(kProductCutletBad, kProductNone);
    TLRDish second = DishOf(kProductCutlet, kProductBreadForMeat);
    if (auto* bin = dynamic_cast<TLRTrashbin*>(&object))
        bin->PutItems(first, second);
    if (auto* chili = dynamic_cast<TLRChili*>(&object))
        chili->Take();
    if (auto* jukebox = dynamic_cast<TLRJukeBox*>(&object)) {
        jukebox->SetState(iLRJukeBox::kReady);
        jukebox->Interact();
    }
    if (auto* station = dynamic_cast<TLRStation*>(&object)) {
        station->Run(kProductNone);
        station->Update(kFrame);
        station->Complete();
        station->Take();
    }
    if (auto* tray = dynamic_cast<TLRMincedMeat*>(&object)) {
        tray->FillMeat();
        tray->Take();
    }
    if (auto* holder = dynamic_cast<TLRHolder*>(&object)) {
        holder->PutItem(second);
        holder->GetItem(first);
    }
    if (auto* counter = dynamic_cast<TLRDishOfTheDay*>(&object)) {
        counter->AddDishes(second, 2);
        TLROrder order = second.GetOrder();
        counter->FilterProducts(order);
        counter->GetItem(first);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using CV50::str;
    if (size > UINT32_MAX)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string ini = input.substr(0, split);
    const std::string xml = split == std::string::npos ? std::string() : input.substr(split + 1);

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

    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* level = root ? root->FirstChildElement() : nullptr;
    if (!level)
        return 0;
    TLRObjectFactory factory;
    RegisterKitchenClasses(factory);
    for (const char* name : kClasses) {
        std::unique_ptr<TLRObject> object = factory.Make(str(name), *level, root);
        if (!object)
            continue;
        for (int i = 0; i < 3; ++i)
            object->Update(kFrame);
        object->HitTest(CV50::TPoint(0, 0));
        object->SetTint(CV50::TColor(1, 1, 1, 1));
        UseAsTheGameDoes(*object);
    }
    // The effects the objects started (the level would run and end them).
    TStorage<TFHFXColoredParticle>::DestroyAll();
    TStorage<TFHFXSnowflake>::DestroyAll();
    TStorage<TFHFXNote>::DestroyAll();
    TStorage<cFxQuality>::DestroyAll();
    return 0;
}
