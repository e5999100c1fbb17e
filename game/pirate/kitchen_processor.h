// TPSKitchenProcessor: the dish components that customers and cars have ordered and not yet
// received, as a multiset of codes in the order they came: the drinks 5 and 6 whole, and of a
// dish its centre, ten-thousands and thousands values (never the plate or the sauce). The level
// asks it whether the dish of the day is wanted; the apprentice copies it to choose his work.
// The pirate level creates it before its objects and destroys it with them. Main thread only.
#pragma once
#include <list>

class TPSKitchenProcessor {
public:
    static TPSKitchenProcessor* Create();
    static void Destroy();
    // Null before Create and after Destroy.
    static TPSKitchenProcessor* GetInstance() { return sInstance; }

    // Appends the code's components.
    void AddOrder(int code);
    // Removes one of each of the code's components (the first from the front); a component that
    // is not listed is skipped.
    void RemoveOrder(int code);
    // Erases the first element equal to the component, if any.
    void RemoveItem(int component);
    bool IsInList(int component) const;
    // Appends the list, in order, to the given one (which is not cleared first).
    void DumpOrders(std::list<int>& codes) const;

    // The components an ordered code is tracked by.
    static std::list<int> Components(int code);

private:
    TPSKitchenProcessor() = default;

    static inline TPSKitchenProcessor* sInstance = nullptr;

    std::list<int> mOrders;
};
