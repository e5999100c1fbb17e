// One line per kitchen class: the class name the object files use and how to make it.
#include "restaurant/kitchen_classes.h"

#include "restaurant/button.h"
#include "restaurant/granny.h"
#include "restaurant/object_factory.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/stove.h"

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
}
