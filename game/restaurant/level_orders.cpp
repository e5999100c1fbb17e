// TLRLevel: every order the level's guests may place can be made by the kitchen as built. What a
// hand can get is worked out from the objects as the heroine uses them (TLRTansy::ProcessObject)
// and what a hand may hold is the cooking manager's to say, so the recipes are read through the
// rules that cook: a source gives its product; a station cooks what it makes of a product a hand
// can carry to it alone, or of nothing; a cook makes ready what her active order buttons take; the
// minced-meat tray holds what its chopper refills it with once the chopper can chop; and the two
// hands' own rule (the raw kebab of raw diced pork and a skewer) makes what it makes of two
// products. An order is made when its products go on one dish one after another as the recipes
// let them.
#include "restaurant/level.h"

#include "restaurant/cooking_manager.h"
#include "restaurant/customer_queue.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/station.h"

#include <set>
#include <vector>

namespace {

using TProducts = std::set<eProduct>;

CV50::str Tag(eProduct product)
{
    return Tags<eProduct>::ms_tag_table.getTag(product);
}

// What the built kitchen gives and what a hand can carry alone, grown until nothing is added.
class TKitchenMakes {
public:
    TKitchenMakes(const std::list<TLRObject*>& objects, TLRCookingManager& cooking) : mCooking(cooking)
    {
        for (size_t before = size_t(-1); before != mGiven.size() + mCarried.size();) {
            before = mGiven.size() + mCarried.size();
            for (const TLRObject* object : objects)
                Add(*object, objects);
            Carry();
        }
    }

    // Why the order cannot be made, or an empty text when it can.
    CV50::str Why(const TLROrder& order) const
    {
        for (eProduct product : order)
            if (!mGiven.count(product))
                return "nothing built gives \"" + Tag(product) + "\"";
        return Assembles(TLRDish(), order) ? CV50::str() : CV50::str("the recipes put its products on no one dish");
    }

private:
    // The heroine's way with the object.
    void Add(const TLRObject& object, const std::list<TLRObject*>& objects)
    {
        if (const auto* cook = dynamic_cast<const iLRCook*>(&object)) {
            cook->Serves(mGiven);
        } else if (object.IsObjectID(kObjectTrigger)) {
            return; // an order button gives nothing itself: its cook serves what it takes
        } else if (object.IsObjectID(kObjectStation)) {
            if (const auto* station = dynamic_cast<const TLRStation*>(&object))
                Cooks(*station, mGiven);
        } else if (object.IsObjectID(kObjectSource)) {
            if (const auto* source = dynamic_cast<const iLRSource*>(&object); source && source->GetProductType())
                mGiven.insert(source->GetProductType());
        } else if (const auto* tray = dynamic_cast<const TLRMincedMeat*>(&object)) {
            // The level links the tray to its chopper when both were built.
            for (const TLRObject* other : objects)
                if (const auto* chopper = dynamic_cast<const TLRMeatChopper*>(other)) {
                    TProducts chopped;
                    Cooks(*chopper, chopped);
                    if (!chopped.empty() && tray->GetProduct())
                        mGiven.insert(tray->GetProduct());
                }
        }
    }
    // What the station cooks of a product carried to it alone, or of nothing.
    void Cooks(const TLRStation& station, TProducts& given) const
    {
        if (station.IsRawType(kProductNone))
            given.insert(station.WhatCook(kProductNone));
        for (eProduct raw : mCarried)
            if (station.IsRawType(raw))
                given.insert(station.WhatCook(raw));
        given.erase(kProductNone);
    }
    // A hand alone, or with one product carried, takes a product given: what comes out as one
    // product alone in a hand can be carried.
    void Carry()
    {
        std::vector<eProduct> held{kProductNone};
        held.insert(held.end(), mCarried.begin(), mCarried.end());
        for (eProduct first : held)
            for (eProduct product : mGiven) {
                TLRDish hands[2];
                if (first)
                    hands[0].AddToOrder(first);
                if (!mCooking.PerformAction(hands[0], hands[1], product, false))
                    continue;
                for (const TLRDish& hand : hands)
                    if (hand.GetOrder().size() == 1)
                        mCarried.insert(*hand.GetOrder().begin());
            }
    }
    // The dish grows product by product of the order, as the recipes permit, to the order.
    bool Assembles(const TLRDish& dish, const TLROrder& order) const
    {
        if (dish.GetOrder().Compare(order))
            return true;
        for (eProduct product : order) {
            if (!mCooking.Permit(dish, product, mCooking.GetRecipes()))
                continue;
            TLRDish next = dish;
            next.AddToOrder(product);
            if (Assembles(next, order))
                return true;
        }
        return false;
    }

    TLRCookingManager& mCooking;
    TProducts mGiven;
    TProducts mCarried;
};

CV50::str Products(const TLROrder& order)
{
    CV50::str listed;
    for (eProduct product : order)
        listed += (listed.bytes() ? ", " : "") + Tag(product);
    return listed;
}

} // namespace

void TLRLevel::CheckOrders()
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    if (!cooking || !mQueue)
        return;
    const TKitchenMakes makes(mObjects, *cooking);
    const TLROrder* dayDish = mDishOfTheDay && !mDishOfTheDay->IsEmpty() ? &mDishOfTheDay->GetOrder() : nullptr;
    bool missed = false;
    mQueue->ForEachOrder(dayDish, [&](const CV50::str& element, const CV50::str& what, const TLROrder& order) {
        if (missed)
            return;
        if (const CV50::str why = makes.Why(order); why.bytes()) {
            OrderMissed(element, what + " (" + Products(order) + ") cannot be made: " + why);
            missed = true;
        }
    });
}
