// TLRDish.
#include "restaurant/dish.h"

// Fills the order and product list together, so neither changes without the other.
void TLRDish::SetOrder(const TLROrder& order)
{
    mOrder = order;
    mProducts.assign(order.begin(), order.end());
}

void TLRDish::AddToOrder(eProduct product)
{
    mOrder.AddToOrder(product);
    mProducts.push_back(product);
}
