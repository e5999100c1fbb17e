// TEnvObject: the registry's frame pass.
#include "restaurant/env_object.h"

void TEnvObject::Process(float dt)
{
    // By index: new cars may join during the pass, at its end.
    const std::vector<TEnvObject*>& live = TStorage<TEnvObject, 0>::Live();
    for (size_t i = 0; i < live.size(); ++i)
        live[i]->Update(dt);
    TStorage<TEnvObject, 0>::Remove();
}
