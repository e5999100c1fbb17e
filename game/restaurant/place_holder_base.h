// TPlaceHolderBase: a level's seats in table order, in both restaurants (TPSPlaceHolder on the
// pirate ship, TLRPlaceHolder in worlds 2 to 6). From it every seated guest learns the guests on
// the seats before and after its own, across tables too: the neighbours its noise reaches and
// its photo is taken with. It does not own the seats. One per level and family (THolder): the
// level creates it at its start and deletes it at its end; others create it only when there is
// none. Main thread only.
#pragma once
#include "restaurant/customer_base.h"

#include <vector>

template <class THolder, class TSeat>
class TPlaceHolderBase {
public:
    TPlaceHolderBase(const TPlaceHolderBase&) = delete;
    TPlaceHolderBase& operator=(const TPlaceHolderBase&) = delete;

    static THolder* GetInstance() { return sInstance; }
    // Replaces any registry with a new, empty one.
    static THolder* Create()
    {
        Delete();
        sInstance = new THolder;
        return sInstance;
    }
    static void Delete()
    {
        delete sInstance;
        sInstance = nullptr;
    }

    // Null is ignored.
    void AddPlace(TSeat* place)
    {
        if (place)
            mPlaces.push_back(place);
    }
    // Renews every seated guest's neighbours; a guest leaving or gone (states 26 to 29) is
    // nobody's neighbour and has none.
    void UpdateCustomerLinks()
    {
        for (size_t i = 0; i < mPlaces.size(); ++i) {
            TCustomerBase* customer = mPlaces[i]->GetCustomer();
            if (!customer)
                continue;
            TCustomerBase* up = i > 0 ? Neighbour(*mPlaces[i - 1]) : nullptr;
            TCustomerBase* down = i + 1 < mPlaces.size() ? Neighbour(*mPlaces[i + 1]) : nullptr;
            if (Leaves(*customer))
                up = down = nullptr;
            customer->SetNeighbourUp(up);
            customer->SetNeighbourDown(down);
        }
    }
    const std::vector<TSeat*>& GetPlaces() const { return mPlaces; }

protected:
    TPlaceHolderBase() { mPlaces.reserve(6); }
    ~TPlaceHolderBase() = default;

private:
    static bool Leaves(const TCustomerBase& customer)
    {
        return customer.GetState() >= TCustomerBase::kLeaveHappy && customer.GetState() <= TCustomerBase::kGone;
    }
    static TCustomerBase* Neighbour(const TSeat& place)
    {
        TCustomerBase* customer = place.GetCustomer();
        return customer && !Leaves(*customer) ? customer : nullptr;
    }

    static inline THolder* sInstance = nullptr;
    std::vector<TSeat*> mPlaces;
};
