// TLROrder.
#include "restaurant/order.h"

#include "restaurant/product_names.h"

#include <algorithm>

// Keeps an order as a sorted set of products, so the sequence and repeats of what is added do not
// matter. All additions pass through AddToOrder, which drops "none", and the comparisons rely on
// the sorting.
TLROrder::TLROrder(eProduct p1, eProduct p2, eProduct p3, eProduct p4, eProduct p5)
{
    for (eProduct product : {p1, p2, p3, p4, p5})
        AddToOrder(product);
}

void TLROrder::Init(const TiXmlElement& element)
{
    for (const auto& [name, value] : buildRead::Attributes(&element))
        if (productNames::IsProductAttribute(name.get_utf8()))
            if (auto product = productNames::Parse(value, element, name.get_utf8()))
                AddToOrder(*product);
}

void TLROrder::AddToOrder(eProduct product)
{
    if (product != kProductNone)
        mProducts.insert(product);
}

bool TLROrder::Contain(const TLROrder& other) const
{
    // std::includes needs both ranges sorted alike, which the sets guarantee.
    return std::includes(mProducts.begin(), mProducts.end(), other.mProducts.begin(), other.mProducts.end());
}

bool TLROrder::Compare(const TLROrder& other) const
{
    return mProducts == other.mProducts;
}

bool TLROrder::operator<(const TLROrder& other) const
{
    // Size decides before content, so an order of one product comes before any order of two,
    // whatever their codes.
    if (mProducts.size() != other.mProducts.size())
        return mProducts.size() < other.mProducts.size();
    return std::lexicographical_compare(mProducts.begin(), mProducts.end(), other.mProducts.begin(),
                                        other.mProducts.end());
}
