// TLROrder: what a customer or a car ordered, and equally which products a dish holds: a set
// of distinct product codes in ascending order. No operation adds code 0 ("none").
#pragma once
#include "framework/game_tags.h"

#include <cstddef>
#include <set>

class TiXmlElement;

class TLROrder {
public:
    using TProducts = std::set<eProduct>;

    TLROrder() = default;
    // The non-zero ones of five products (pass 0 for places left empty).
    TLROrder(eProduct p1, eProduct p2, eProduct p3, eProduct p4, eProduct p5);

    // Adds the product named by every attribute whose name begins with "product". A name that
    // is no product tag is reported (with the element's file) and skipped; "none" adds nothing.
    void Init(const TiXmlElement& element);
    // Adds the product unless it is 0; a product already there changes nothing.
    void AddToOrder(eProduct product);

    bool FindProduct(eProduct product) const { return mProducts.count(product) != 0; }
    // Every product of other is in this order (true for an empty other).
    bool Contain(const TLROrder& other) const;
    // Both hold exactly the same products: the equality of orders wherever they are looked up.
    bool Compare(const TLROrder& other) const;
    // The smaller order is less; orders of one size compare by their first differing code.
    bool operator<(const TLROrder& other) const;

    size_t size() const { return mProducts.size(); }
    bool empty() const { return mProducts.empty(); }
    TProducts::const_iterator begin() const { return mProducts.begin(); }
    TProducts::const_iterator end() const { return mProducts.end(); }

private:
    TProducts mProducts;
};
