// TLRPlaceHolder: the seats of a level of worlds 2 to 6 in table order, for the seated guests'
// neighbour links (TPlaceHolderBase). Main thread only.
#pragma once
#include "restaurant/customer_place.h"
#include "restaurant/place_holder_base.h"

class TLRPlaceHolder : public TPlaceHolderBase<TLRPlaceHolder, TLRCustomerPlace> {
    friend class TPlaceHolderBase<TLRPlaceHolder, TLRCustomerPlace>;
    TLRPlaceHolder() = default;
};
