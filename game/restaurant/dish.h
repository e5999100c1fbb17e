// TLRDish: what a hand or a holder has: the order it amounts to, the products in the order
// they were put on (repeats and 0 included), whether it is spiced, and the quality marks
// earned while cooking it. A plain value: copies carry all four.
#pragma once
#include "restaurant/order.h"

#include <vector>

class TLRDish {
public:
    // The order becomes a copy of the given one and the product list its products in ascending
    // code; the chili flag and the quality count stay.
    void SetOrder(const TLROrder& order);
    // Adds the product to the order (unless 0) and appends it to the product list in any case.
    void AddToOrder(eProduct product);

    const TLROrder& GetOrder() const { return mOrder; }
    const std::vector<eProduct>& GetProducts() const { return mProducts; }

    bool mChili = false;
    int mQuality = 0;

private:
    TLROrder mOrder;
    std::vector<eProduct> mProducts;
};
