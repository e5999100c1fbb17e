// TLRPlaceHolder: the level's seats in table order. From it every seated guest learns the guests
// on the seats before and after its own (the neighbours its noise reaches and its photo is taken
// with). One per level: the level creates and deletes it. Main thread only.
#pragma once
#include <vector>

class TLRCustomerPlace;

class TLRPlaceHolder {
public:
    static TLRPlaceHolder* GetInstance() { return mInstance; }
    static void Create();
    static void Delete();

    void AddPlace(TLRCustomerPlace* place);
    // Renews every seated guest's neighbours; a guest leaving or gone (states 26 to 29) is
    // nobody's neighbour and has none.
    void UpdateCustomerLinks();
    const std::vector<TLRCustomerPlace*>& GetPlaces() const { return mPlaces; }

private:
    TLRPlaceHolder() { mPlaces.reserve(6); }
    static TLRPlaceHolder* mInstance;
    std::vector<TLRCustomerPlace*> mPlaces;
};
