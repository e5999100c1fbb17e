// TEffectRegistries: a fixed list of effect classes whose live effects sit in their TStorage
// registries (fly texts, particles, flying pictures). A level names the classes in the order its
// frame updates them, and a second list of those that hold the level's end back.
#pragma once
#include "framework/storage.h"

template <class... T>
struct TEffectRegistries {
    // Each registry in turn: every live effect moves on, then the finished ones are deleted.
    static void Update() { (UpdateOne<T>(), ...); }
    static void DestroyAll() { (TStorage<T>::DestroyAll(), ...); }
    static bool AnyAlive() { return (!TStorage<T>::Live().empty() || ...); }

private:
    template <class E>
    static void UpdateOne()
    {
        TStorage<E>::ForEach(&E::Update);
        TStorage<E>::Remove();
    }
};
