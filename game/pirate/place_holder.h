// TPSPlaceHolder: the pirate level's seats in level order, for the seated guests' neighbour links
// (TPlaceHolderBase). Main thread only.
#pragma once
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "restaurant/place_holder_base.h"

class TPSPlaceHolder : public TPlaceHolderBase<TPSPlaceHolder, TPSCustomerPlace> {
    friend class TPlaceHolderBase<TPSPlaceHolder, TPSCustomerPlace>;
    TPSPlaceHolder() = default;
};
