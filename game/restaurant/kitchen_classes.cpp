// One line per kitchen class: the class name the object files use and how to make it.
#include "restaurant/kitchen_classes.h"

#include "restaurant/button.h"
#include "restaurant/chili.h"
#include "restaurant/cola.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/granny.h"
#include "restaurant/help_caller.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/juice_granny.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/object_factory.h"
#include "restaurant/simple_granny.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/stove.h"
#include "restaurant/trashbin.h"

#include <memory>

namespace {

template <class T>
void Add(TLRObjectFactory& factory, const char* className)
{
    factory.Register(CV50::str(className), [](int) { return std::make_unique<T>(); });
}

} // namespace

void RegisterKitchenClasses(TLRObjectFactory& factory)
{
    Add<TLRSource>(factory, "TLRSource");
    Add<TLRTrigger>(factory, "TLRTrigger");
    Add<TLRButton>(factory, "TLRButton");
    Add<TLRStation>(factory, "TLRStation");
    Add<TLRStove>(factory, "TLRStove");
    // The granny's burners are built at the level the factory's number gives.
    factory.Register(CV50::str("TLRGranny"), [](int burnerLevel) { return std::make_unique<TLRGranny>(burnerLevel); });
    // The simple granny's preparing time is "cooking_time<number>".
    factory.Register(CV50::str("TLRSimpleGranny"), [](int timeIndex) { return std::make_unique<TLRSimpleGranny>(timeIndex); });
    factory.Register(CV50::str("TLRJuiceGranny"), [](int timeIndex) { return std::make_unique<TLRJuiceGranny>(timeIndex); });
    Add<TLRTrashbin>(factory, "TLRTrashbin");
    Add<TLRChili>(factory, "TLRChili");
    Add<TLRHelpCaller>(factory, "TLRHelpCaller");
    Add<TLRJukeBox>(factory, "TLRJukeBox");
    Add<TLRCola>(factory, "TLRCola");
    Add<TLRMeatChopper>(factory, "TLRMeatChopper");
    Add<TLRMincedMeat>(factory, "TLRMincedMeat");
    Add<TLRHolder>(factory, "TLRHolder");
    Add<TLRDishOfTheDay>(factory, "TLRDishOfTheDay");
}
