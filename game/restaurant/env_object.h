// TEnvObject: a piece of moving scenery around a restaurant room (the rollercoaster and its
// cars). Every one is kept, updated and deleted by the registry TStorage<TEnvObject, 0>: its
// constructor registers it, a finished one asks for its removal, and the room that runs the
// scenery calls Process every frame and TStorage<TEnvObject, 0>::DestroyAll when it goes.
// Delete environment objects only through the registry. Main thread only.
#pragma once
#include "framework/storage.h"

class TEnvObject {
public:
    virtual ~TEnvObject() = default;
    TEnvObject(const TEnvObject&) = delete;
    TEnvObject& operator=(const TEnvObject&) = delete;

    virtual void Update(float dt) = 0;

    // One frame of dt seconds: every live object in the registry's order (one created during
    // the pass may or may not be reached in it), then the ones that asked to go are deleted.
    static void Process(float dt);

protected:
    TEnvObject() { TStorage<TEnvObject, 0>::Add(this); }
    // Deleted by the registry at the end of the current pass.
    void RequestRemove() { TStorage<TEnvObject, 0>::RequestRemove(this); }
};
