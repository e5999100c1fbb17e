// TLROrder.
#include "restaurant/order.h"

#include "restaurant/product_names.h"

#include <algorithm>
#include <tinyxml.h>

TLROrder::TLROrder(eProduct p1, eProduct p2, eProduct p3, eProduct p4, eProduct p5)
{
    for (eProduct product : {p1, p2, p3, p4, p5})
        AddToOrder(product);
}

void TLROrder::Init(const TiXmlElement& element)
{
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        if (productNames::IsProductAttribute(attribute->Name()))
            if (auto product = productNames::Parse(CV50::str(attribute->Value()), element, attribute->Name()))
                AddToOrder(*product);
}

void TLROrder::AddToOrder(eProduct product)
{
    if (product != kProductNone)
        mProducts.insert(product);
}

bool TLROrder::Contain(const TLROrder& other) const
{
    return std::includes(mProducts.begin(), mProducts.end(), other.mProducts.begin(), other.mProducts.end());
}

bool TLROrder::Compare(const TLROrder& other) const
{
    return mProducts == other.mProducts;
}

bool TLROrder::operator<(const TLROrder& other) const
{
    if (mProducts.size() != other.mProducts.size())
        return mProducts.size() < other.mProducts.size();
    return std::lexicographical_compare(mProducts.begin(), mProducts.end(), other.mProducts.begin(),
                                        other.mProducts.end());
}
