// TPSPlaceHolder: the pirate level's seats in level order, so that each seated guest knows the
// guests of the seats just before and after its own (across tables too) and can react to their
// noise, hearts and photos. It does not own the seats. The level creates it at its start and
// deletes it at its end; others create it only when there is none. Main thread only.
#pragma once
#include <vector>

class TPSCustomerPlace;

class TPSPlaceHolder {
public:
    // Replaces any registry with a new, empty one.
    static TPSPlaceHolder* Create();
    static void Delete();
    static TPSPlaceHolder* GetInstance() { return sInstance; }

    void AddPlace(TPSCustomerPlace* place);
    // Links every seated guest to its neighbours; guests leaving or gone (26 to 29) are nobody's
    // neighbour and have none.
    void UpdateCustomerLinks();

    const std::vector<TPSCustomerPlace*>& GetPlaces() const { return mPlaces; }

private:
    TPSPlaceHolder() { mPlaces.reserve(6); }

    static inline TPSPlaceHolder* sInstance = nullptr;
    std::vector<TPSCustomerPlace*> mPlaces;
};
