// One line per kitchen class: the class name the object files use and how to make it.
#include "restaurant/kitchen_classes.h"

#include "restaurant/object_factory.h"

void RegisterKitchenClasses(TLRObjectFactory& factory)
{
    (void)factory;
}
