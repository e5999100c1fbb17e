// TEnvObject: the registry's frame pass.
#include "restaurant/env_object.h"

void TEnvObject::Process(float dt)
{
    // A std::set keeps its iterators through insertions, so new cars may join during the pass.
    for (TEnvObject* object : TStorage<TEnvObject, 0>::Live())
        object->Update(dt);
    TStorage<TEnvObject, 0>::Remove();
}
