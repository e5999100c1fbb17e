// One line per kitchen class: the class name the object files use and how to make it.
#include "restaurant/kitchen_classes.h"

#include "restaurant/chili.h"
#include "restaurant/help_caller.h"
#include "restaurant/jukebox.h"
#include "restaurant/object_factory.h"
#include "restaurant/trashbin.h"

namespace {

template <class T>
void RegisterClass(TLRObjectFactory& factory, const char* name)
{
    factory.Register(CV50::str(name), [](int) { return std::make_unique<T>(); });
}

} // namespace

void RegisterKitchenClasses(TLRObjectFactory& factory)
{
    RegisterClass<TLRTrashbin>(factory, "TLRTrashbin");
    RegisterClass<TLRChili>(factory, "TLRChili");
    RegisterClass<TLRHelpCaller>(factory, "TLRHelpCaller");
    RegisterClass<TLRJukeBox>(factory, "TLRJukeBox");
}
