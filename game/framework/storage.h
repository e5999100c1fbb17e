// TStorage: the registry of the live effect objects of one class T. An effect adds itself in
// its constructor and asks for its own removal when it has finished; the screen running the
// effects updates them in bulk, then removes the finished ones, and destroys all of them when
// it ends. The registry owns its objects: delete them only through Remove or DestroyAll.
#pragma once
#include <set>
#include <utility>

template <class T, int N = 0>
class TStorage {
public:
    // From T's constructor.
    static void Add(T* object) { Holder().insert(object); }
    // The object stays live (and is still updated) until the next Remove. Asking twice, or for
    // an object that is not registered, changes nothing.
    static void RequestRemove(T* object)
    {
        if (Holder().count(object))
            RemoveHolder().insert(object);
    }

    // Calls fn on every live object in ascending pointer order. An object added during the
    // pass is reached in it only when it sorts after the one being updated.
    static void ForEach(void (T::*fn)())
    {
        for (T* object : Holder())
            (object->*fn)();
    }

    // Deletes the objects that asked for removal.
    static void Remove()
    {
        if (RemoveHolder().empty())
            return;
        std::set<T*> pending;
        pending.swap(RemoveHolder());
        for (T* object : pending)
            Holder().erase(object);
        for (T* object : pending)
            delete object;
    }

    // Deletes every live object, pending or not, once. Objects that their destructors create
    // (a completion callback starting a new effect) stay registered.
    static void DestroyAll()
    {
        std::set<T*> live;
        live.swap(Holder());
        RemoveHolder().clear();
        for (T* object : live)
            delete object;
    }

    static const std::set<T*>& Live() { return Holder(); }
    static const std::set<T*>& Pending() { return RemoveHolder(); }

private:
    static std::set<T*>& Holder()
    {
        static std::set<T*> holder;
        return holder;
    }
    static std::set<T*>& RemoveHolder()
    {
        static std::set<T*> pending;
        return pending;
    }
};
