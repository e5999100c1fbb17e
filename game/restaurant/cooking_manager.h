// TLRCookingManager: the cooking rules of one level: the world's recipes, the orders placed and
// not yet served, and the priority recipes that answer them. It decides whether a product may
// go on a dish next and into which of two hands a product or a whole dish goes (the apprentice
// passes her one dish as both hands). Its orders-changed event tells the level and the heroine,
// synchronously, after the open orders changed. One per level; main thread only.
#pragma once
#include "framework/event.h"
#include "framework/singleton.h"
#include "restaurant/dish.h"
#include "restaurant/recipe.h"

#include <set>
#include <vector>

class TiXmlElement;

class TLRCookingManager : public Singleton<TLRCookingManager> {
public:
    using TRecipes = std::set<TLRRecipe>;

    TLRCookingManager() = default;
    ~TLRCookingManager() override = default;

    // The root of "config/{world}/recipes.xml" from the resource manager; null when it is missing
    // or did not parse, a fault of the build naming the file (buildRead::AnyRoot).
    static const TiXmlElement* RecipesRoot();

    // Empties the orders and both recipe sets, then reads every "recipe" child of the root
    // (recipes with equal stages count once). A null root leaves no recipes: every Permit
    // refuses. Fires nothing.
    void Init(const TiXmlElement* root);

    // Appends the order, rebuilds the priority recipes and fires the event.
    void AddOrder(const TLROrder& order);
    // Removes the first equal open order; only when no equal one is left open (or none was
    // there) rebuilds the priority recipes and fires the event.
    void RemoveOrder(const TLROrder& order);
    // Some open order holds every product of the order, or of the dish.
    bool ContainOrder(const TLROrder& order) const;
    bool ContainOrder(const TLRDish& dish) const { return ContainOrder(dish.GetOrder()); }
    bool FindInOrders(eProduct product) const;
    // The dish with the product added is still on the way to some open order.
    bool IsOrder(const TLRDish& dish, eProduct product) const;
    // The product may go on the dish next under one of the recipes of the set.
    bool Permit(const TLRDish& dish, eProduct product, const TRecipes& recipes) const;
    // Adds the recipes that answer the open orders: those making exactly an order, else those
    // making more than it. Never removes one.
    void RebuildPriority();
    // A dish of exactly raw diced pork and a skewer becomes a plain raw kebab.
    static void checkSkewer(TLRDish& dish);

    // Puts the product into one hand; false when neither may take it (the kebab rule may still
    // have turned a hand's pork and skewer into a raw kebab).
    bool PerformAction(TLRDish& first, TLRDish& second, eProduct product, bool priorityOnly);
    // Puts every product of the dish into one hand, the same for all, under the priority
    // recipes only; false, with both hands unchanged, when neither takes them all.
    bool PerformAction(TLRDish& first, TLRDish& second, const TLRDish& dish);

    Event0<void>& GetOrdersChanged() { return mOrdersChanged; }
    const std::vector<TLROrder>& GetOrders() const { return mOrders; }
    const TRecipes& GetPriorityRecipes() const { return mPriorityRecipes; }
    const TRecipes& GetRecipes() const { return mRecipes; }

private:
    // The preferred hand, then the other, under the recipe set; true when one took it.
    bool PutInHands(TLRDish& preferred, TLRDish& other, eProduct product, const TRecipes& recipes) const;
    // The dish's products added one by one to a copy of the hand under the priority recipes;
    // the hand takes the copy only when all went on.
    bool TakeWholeDish(TLRDish& hand, const TLRDish& dish) const;

    Event0<void> mOrdersChanged;
    std::vector<TLROrder> mOrders;
    TRecipes mPriorityRecipes;
    TRecipes mRecipes;
};
