// TStorage: the registry of the live effect objects of one class T. An effect adds itself in
// its constructor and asks for its own removal when it has finished; the screen running the
// effects updates them in bulk, then removes the finished ones, and destroys all of them when
// it ends. The registry owns its objects: delete them only through Remove or DestroyAll.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

// Objects are kept in the order they were added, never in the order of their addresses: a seeded
// game then replays the same way whatever the heap gave each object.
template <class T, int N = 0>
class TStorage {
public:
    // From T's constructor.
    static void Add(T* object) { Holder().push_back(object); }
    // The object stays live (and is still updated) until the next Remove. Asking twice, or for
    // an object that is not registered, changes nothing.
    static void RequestRemove(T* object)
    {
        if (Contains(Holder(), object) && !Contains(RemoveHolder(), object))
            RemoveHolder().push_back(object);
    }

    // Calls fn on every live object in the order they were added. An object added during the
    // pass comes last and is updated in the same pass.
    static void ForEach(void (T::*fn)())
    {
        for (size_t i = 0; i < Holder().size(); ++i)
            (Holder()[i]->*fn)();
    }

    // Deletes the objects that asked for removal.
    static void Remove()
    {
        if (RemoveHolder().empty())
            return;
        std::vector<T*> pending;
        pending.swap(RemoveHolder());
        std::vector<T*>& live = Holder();
        live.erase(std::remove_if(live.begin(), live.end(), [&](T* object) { return Contains(pending, object); }),
                   live.end());
        for (T* object : pending)
            delete object;
    }

    // Deletes every live object, pending or not, once. Objects that their destructors create
    // (a completion callback starting a new effect) stay registered.
    static void DestroyAll()
    {
        std::vector<T*> live;
        live.swap(Holder());
        RemoveHolder().clear();
        for (T* object : live)
            delete object;
    }

    static const std::vector<T*>& Live() { return Holder(); }
    static const std::vector<T*>& Pending() { return RemoveHolder(); }

private:
    static bool Contains(const std::vector<T*>& objects, T* object)
    {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    static std::vector<T*>& Holder()
    {
        static std::vector<T*> holder;
        return holder;
    }
    static std::vector<T*>& RemoveHolder()
    {
        static std::vector<T*> pending;
        return pending;
    }
};
