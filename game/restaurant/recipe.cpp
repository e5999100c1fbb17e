// TLRRecipe. Stages are few and small, so the consumed first stage is erased from the front.
#include "restaurant/recipe.h"

#include "restaurant/product_names.h"

#include <algorithm>

namespace {
constexpr const char* kStage = "stage";
}

void TLRRecipe::Init(const TiXmlElement& recipe)
{
    // The stages stand together: the first node after them that is no stage ends them.
    for (const TiXmlElement* stage = buildRead::OptionalChild(&recipe, kStage); stage;
         stage = buildRead::NextInRun(stage, kStage)) {
        TStage products;
        for (const auto& [name, value] : buildRead::Attributes(stage))
            if (productNames::IsProductAttribute(name.get_utf8()))
                if (auto product = productNames::Parse(value, *stage, name.get_utf8())) {
                    products.insert(*product);
                    mAllProducts.insert(*product);
                }
        if (!products.empty())
            mStages.push_back(std::move(products));
    }
}

bool TLRRecipe::AddProduct(eProduct product)
{
    if (mStages.empty() || !mStages.front().erase(product))
        return false;
    if (mStages.front().empty())
        mStages.erase(mStages.begin());
    return true;
}

bool TLRRecipe::Accepts(const std::vector<eProduct>& done, eProduct product) const
{
    // The stage a copy would be on and what it would have taken off that stage so far.
    size_t stage = 0;
    std::vector<eProduct> taken;
    const auto take = [&](eProduct next) {
        if (stage >= mStages.size() || !mStages[stage].count(next) ||
            std::find(taken.begin(), taken.end(), next) != taken.end())
            return false;
        taken.push_back(next);
        if (taken.size() == mStages[stage].size()) {
            ++stage;
            taken.clear();
        }
        return true;
    };
    for (eProduct next : done)
        take(next);
    return take(product);
}

TLRRecipe::operator TLROrder() const
{
    TLROrder order;
    for (eProduct product : mAllProducts)
        order.AddToOrder(product);
    return order;
}

bool TLRRecipe::Names(const TLROrder& order) const
{
    return std::includes(mAllProducts.begin(), mAllProducts.end(), order.begin(), order.end());
}

bool TLRRecipe::operator<(const TLRRecipe& other) const
{
    if (mStages.size() != other.mStages.size())
        return mStages.size() < other.mStages.size();
    for (size_t i = 0; i < mStages.size(); ++i) {
        const TStage& a = mStages[i];
        const TStage& b = other.mStages[i];
        if (a.size() != b.size())
            return a.size() < b.size();
        if (a != b)
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    return false;
}
