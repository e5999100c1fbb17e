// TPSPlaceHolder.
#include "pirate/place_holder.h"

#include "pirate/customer.h"
#include "pirate/customer_place.h"

namespace {

bool IsLeaving(const TPSCustomer* customer)
{
    // The test is a range, so a state placed between kLeaveHappy and kGone in the enum also counts
    // as leaving.
    return customer->GetState() >= TPSCustomer::kLeaveHappy && customer->GetState() <= TPSCustomer::kGone;
}

TPSCustomer* Neighbour(const TPSCustomerPlace* place)
{
    // A free place and a place whose guest is leaving both give null.
    TPSCustomer* customer = place->GetCustomer();
    return customer && !IsLeaving(customer) ? customer : nullptr;
}

} // namespace

TPSPlaceHolder* TPSPlaceHolder::Create()
{
    // Pointers from an earlier Create dangle after this; on the first call the delete meets null
    // and does nothing.
    Delete();
    sInstance = new TPSPlaceHolder;
    return sInstance;
}

void TPSPlaceHolder::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

void TPSPlaceHolder::AddPlace(TPSCustomerPlace* place)
{
    // The order of the calls decides who is whose neighbour.
    mPlaces.push_back(place);
}

void TPSPlaceHolder::UpdateCustomerLinks()
{
    for (size_t i = 0; i < mPlaces.size(); ++i) {
        TPSCustomer* customer = mPlaces[i]->GetCustomer();
        if (!customer)
            continue;
        const bool leaving = IsLeaving(customer);
        // Both links are rewritten on each call, so old ones don't linger. With A, a leaving B and
        // C in a row, A gets no lower neighbour, C no upper one and B neither.
        customer->SetNeighbourUp(i > 0 && !leaving ? Neighbour(mPlaces[i - 1]) : nullptr);
        customer->SetNeighbourDown(i + 1 < mPlaces.size() && !leaving ? Neighbour(mPlaces[i + 1]) : nullptr);
    }
}
