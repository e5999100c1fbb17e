// TLRPlaceHolder: the neighbour links of the seated guests.
#include "restaurant/place_holder.h"

#include "restaurant/customer_place.h"

// Keeps the seats in the order AddPlace received them and tells each seated guest who sits
// directly before and after it. The links are worked out only when UpdateCustomerLinks runs, so it
// must run again after a guest sits down or leaves.
TLRPlaceHolder* TLRPlaceHolder::mInstance = nullptr;

namespace {

bool LeavesItsSeat(const TLRCustomer* customer)
{
    // Relies on the leaving states standing together in the enum, from kLeaveHappy to kGone.
    return customer->GetState() >= TLRCustomer::kLeaveHappy && customer->GetState() <= TLRCustomer::kGone;
}

TLRCustomer* SeatNeighbour(const TLRCustomerPlace* place)
{
    TLRCustomer* customer = place->GetCustomer();
    return customer && !LeavesItsSeat(customer) ? customer : nullptr;
}

} // namespace

void TLRPlaceHolder::Create()
{
    delete mInstance;
    mInstance = new TLRPlaceHolder;
}

void TLRPlaceHolder::Delete()
{
    delete mInstance;
    mInstance = nullptr;
}

void TLRPlaceHolder::AddPlace(TLRCustomerPlace* place)
{
    if (place)
        mPlaces.push_back(place);
}

void TLRPlaceHolder::UpdateCustomerLinks()
{
    for (size_t i = 0; i < mPlaces.size(); ++i) {
        TLRCustomer* customer = mPlaces[i]->GetCustomer();
        if (!customer)
            continue;
        // An empty or leaving neighbour seat gives null; the search does not go on to the seat
        // beyond.
        TLRCustomer* up = i > 0 ? SeatNeighbour(mPlaces[i - 1]) : nullptr;
        TLRCustomer* down = i + 1 < mPlaces.size() ? SeatNeighbour(mPlaces[i + 1]) : nullptr;
        if (LeavesItsSeat(customer))
            up = down = nullptr;
        customer->SetNeighbourUp(up);
        customer->SetNeighbourDown(down);
    }
}
