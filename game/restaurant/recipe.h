// TLRRecipe: one way of building a dish: stages of products, each stage's products going on in
// any order, the stages strictly one after another. Read from a "recipe" element of
// "config/{world}/recipes.xml"; consumed product by product on a copy to test what may go on
// a dish next.
#pragma once
#include "restaurant/order.h"

#include <set>
#include <vector>

class TiXmlElement;

class TLRRecipe {
public:
    using TStage = std::set<eProduct>;

    // Reads the consecutive "stage" children from the first one on; the first sibling of
    // another name (an element, a comment, text) ends them. A stage's products are the values
    // of its attributes whose names begin with "product" ("none" counts as product 0); a name
    // that is no product is reported and skipped; a stage left without products is dropped.
    void Init(const TiXmlElement& recipe);
    // Takes the product off the first stage (the next stage comes up when it empties); false
    // when there is no stage left or the first stage does not hold the product.
    bool AddProduct(eProduct product);
    // Whether a copy that was given the done products one by one with AddProduct would take
    // the product next (the recipe itself is left as it is).
    bool Accepts(const std::vector<eProduct>& done, eProduct product) const;

    // The order of every product named in the recipe as read (0 left out).
    operator TLROrder() const;
    // Every product of the order is named in the recipe (as TLROrder(recipe).Contain(order),
    // without building the order).
    bool Names(const TLROrder& order) const;
    // Fewer stages is less; then stage by stage, a smaller stage is less, then the first
    // differing code. The all-products set plays no part.
    bool operator<(const TLRRecipe& other) const;

    const std::vector<TStage>& GetStages() const { return mStages; }

private:
    std::vector<TStage> mStages;
    TStage mAllProducts;
};
