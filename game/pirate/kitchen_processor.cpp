// TPSKitchenProcessor: the split of DecomposeOrder without the sauces, the snack and the dessert,
// which nobody prepares.
#include "pirate/kitchen_processor.h"

#include "pirate/game_object.h"
#include "pirate/item_info.h"

#include <algorithm>

// Keeps the list of ordered components that are still wanted. AddOrder and RemoveOrder both pass
// the code through Components, so an order comes off by the same parts it was entered with. Create
// deletes a former instance first, which makes pointers to that one invalid.
TPSKitchenProcessor* TPSKitchenProcessor::Create()
{
    Destroy();
    sInstance = new TPSKitchenProcessor;
    return sInstance;
}

void TPSKitchenProcessor::Destroy()
{
    delete sInstance;
    sInstance = nullptr;
}

std::list<int> TPSKitchenProcessor::Components(int code)
{
    std::list<int> components;
    DecomposeOrder(components, code);
    // Example: 1210100 splits into 1000000, 200000 and 10000, and the sauce goes, leaving two
    // tracked parts.
    components.remove_if([](int component) {
        return component == PSCode::kSnack || component == PSCode::kDessert || component >= PSCode::kSauce1;
    });
    return components;
}

void TPSKitchenProcessor::AddOrder(int code)
{
    // Moves the nodes of the temporary list to the end, which keeps the order in which orders
    // came.
    mOrders.splice(mOrders.end(), Components(code));
}

void TPSKitchenProcessor::RemoveOrder(int code)
{
    for (int component : Components(code))
        RemoveItem(component);
}

void TPSKitchenProcessor::RemoveItem(int component)
{
    TPSGameObject::ExcludeItemFromList(component, mOrders);
}

bool TPSKitchenProcessor::IsInList(int component) const
{
    return std::find(mOrders.begin(), mOrders.end(), component) != mOrders.end();
}

void TPSKitchenProcessor::DumpOrders(std::list<int>& codes) const
{
    codes.insert(codes.end(), mOrders.begin(), mOrders.end());
}
