// TLRCookingManager.
#include "restaurant/cooking_manager.h"

#include "framework/build_read.h"
#include "restaurant/level_sources.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the open orders and two recipe sets, and uses them to judge where a product may go. Init
// loads the full set; AddOrder and RemoveOrder change the orders and derive the priority set from
// them before firing the event. PerformAction picks a hand and asks Permit, first with the
// priority recipes and then, if allowed, with the full set. Raw pork and a skewer bypass the
// recipes when a single product is placed.
constexpr const char* kRecipesFile = levelSources::kRecipes.mFile;

// The product list is exactly the one product.
bool HoldsOnly(const TLRDish& dish, eProduct product)
{
    // The size test comes first, so front() is not reached on an empty list.
    return dish.GetProducts().size() == 1 && dish.GetProducts().front() == product;
}

} // namespace

const TiXmlElement* TLRCookingManager::RecipesRoot()
{
    return buildRead::AnyRoot(CV50::str(kRecipesFile));
}

void TLRCookingManager::Init(const TiXmlElement* root)
{
    mOrders.clear();
    mRecipes.clear();
    mPriorityRecipes.clear();
    if (!root)
        return;
    for (const TiXmlElement* element = buildRead::OptionalChild(root, "recipe"); element;
         element = buildRead::Next(element, "recipe")) {
        TLRRecipe recipe;
        recipe.Init(*element);
        mRecipes.insert(std::move(recipe));
    }
}

void TLRCookingManager::AddOrder(const TLROrder& order)
{
    mOrders.push_back(order);
    // The priority set is brought up to date before the event, so listeners see the orders and
    // recipes in step.
    RebuildPriority();
    mOrdersChanged();
}

void TLRCookingManager::RemoveOrder(const TLROrder& order)
{
    auto same = [&order](const TLROrder& open) { return open.Compare(order); };
    auto found = std::find_if(mOrders.begin(), mOrders.end(), same);
    if (found != mOrders.end())
        mOrders.erase(found);
    // With two equal orders open, the first removal stops here silently; the second goes on to the
    // event.
    if (std::any_of(mOrders.begin(), mOrders.end(), same))
        return;
    // Rebuilding just inserts, so the recipes of the removed order stay in the priority set until
    // Init.
    RebuildPriority();
    mOrdersChanged();
}

bool TLRCookingManager::ContainOrder(const TLROrder& order) const
{
    return std::any_of(mOrders.begin(), mOrders.end(), [&order](const TLROrder& open) { return open.Contain(order); });
}

bool TLRCookingManager::FindInOrders(eProduct product) const
{
    return std::any_of(mOrders.begin(), mOrders.end(),
                       [product](const TLROrder& open) { return open.FindProduct(product); });
}

bool TLRCookingManager::IsOrder(const TLRDish& dish, eProduct product) const
{
    // The product is tried on a copy; the caller's dish is unchanged. Recipes are not consulted
    // here.
    TLRDish next = dish;
    next.AddToOrder(product);
    return ContainOrder(next);
}

bool TLRCookingManager::Permit(const TLRDish& dish, eProduct product, const TRecipes& recipes) const
{
    if (dish.GetOrder().FindProduct(product))
        return false;
    for (const TLRRecipe& recipe : recipes) {
        // One and the same recipe must pass both tests: it covers what is already on the dish, and
        // it takes this product next after those placed.
        if (recipe.Names(dish.GetOrder()) && recipe.Accepts(dish.GetProducts(), product))
            return true;
    }
    return false;
}

void TLRCookingManager::RebuildPriority()
{
    for (const TLROrder& order : mOrders) {
        bool exact = false;
        // The search runs on after a match, so recipes that reach the same order through different
        // stages are all added.
        for (const TLRRecipe& recipe : mRecipes)
            if (TLROrder(recipe).Compare(order)) {
                mPriorityRecipes.insert(recipe);
                exact = true;
            }
        if (exact)
            continue;
        // Reached when no recipe makes exactly the order. An order of A and B with recipes AB and
        // ABC gets AB alone; without AB it gets ABC.
        for (const TLRRecipe& recipe : mRecipes)
            if (recipe.Names(order))
                mPriorityRecipes.insert(recipe);
    }
}

void TLRCookingManager::checkSkewer(TLRDish& dish)
{
    if (dish.GetProducts().size() != 2 || !dish.GetOrder().FindProduct(kProductDicedPorkRaw) ||
        !dish.GetOrder().FindProduct(kProductSkewer))
        return;
    // The dish is replaced by a new one, so pork and skewer are gone and the kebab is its sole
    // product.
    dish = TLRDish();
    dish.AddToOrder(kProductKebabRaw);
}

bool TLRCookingManager::PerformAction(TLRDish& first, TLRDish& second, eProduct product, bool priorityOnly)
{
    // The kebab: pork and a skewer go together whatever the recipes say.
    bool added = false;
    const eProduct partner = product == kProductSkewer       ? kProductDicedPorkRaw
                             : product == kProductDicedPorkRaw ? kProductSkewer
                                                               : kProductNone;
    if (partner != kProductNone) {
        if (HoldsOnly(first, partner)) {
            first.AddToOrder(product);
            added = true;
        } else if (HoldsOnly(second, partner)) {
            second.AddToOrder(product);
            added = true;
        }
    }
    // Both hands are checked before the result is returned, so the caller finds the finished
    // kebab, not the pair.
    checkSkewer(first);
    checkSkewer(second);
    if (added)
        return true;

    // The hand on the way to an order comes first; an empty second hand beats a first one
    // that leads nowhere.
    const bool secondFirst = !IsOrder(first, product) && (IsOrder(second, product) || second.GetOrder().empty());
    TLRDish& preferred = secondFirst ? second : first;
    TLRDish& other = secondFirst ? first : second;
    // Both hands are tried under the priority recipes before either is tried under the full set,
    // so the other hand on a priority recipe beats the preferred one on an ordinary recipe.
    if (PutInHands(preferred, other, product, mPriorityRecipes))
        return true;
    if (priorityOnly)
        return false;
    return PutInHands(preferred, other, product, mRecipes);
}

bool TLRCookingManager::PutInHands(TLRDish& preferred, TLRDish& other, eProduct product, const TRecipes& recipes) const
{
    for (TLRDish* hand : {&preferred, &other})
        if (Permit(*hand, product, recipes)) {
            hand->AddToOrder(product);
            // Stopping at the first hand that takes it keeps the product from being added twice,
            // also when both references are the same dish.
            return true;
        }
    return false;
}

bool TLRCookingManager::PerformAction(TLRDish& first, TLRDish& second, const TLRDish& dish)
{
    // The second hand is tried just when the first refused, and a refusal leaves that hand as it
    // was.
    return TakeWholeDish(first, dish) || TakeWholeDish(second, dish);
}

bool TLRCookingManager::TakeWholeDish(TLRDish& hand, const TLRDish& dish) const
{
    TLRDish next = hand;
    for (eProduct product : dish.GetProducts()) {
        // Permit sees the copy with the earlier products already on it, so their order matters. A
        // dish without products passes the loop and counts as taken.
        if (!Permit(next, product, mPriorityRecipes))
            return false;
        next.AddToOrder(product);
    }
    hand = next;
    checkSkewer(hand);
    return true;
}
