// BuildKitchen.
#include "game/pirate/kitchen_build.h"

#include "framework/level_effects.h"
#include "shell/level_data.h"

#include <algorithm>

namespace pirate_test {

namespace {

// Hands the object over to the kitchen's list and returns a plain pointer for the links. The
// pointer is read before the move empties the unique_ptr, and it stays valid as the vector grows
// because only the owners move. A null object is not stored and comes back as null, which callers
// test for.
template <class T>
T* Add(TPSKitchen& kitchen, std::unique_ptr<T> object)
{
    T* raw = object.get();
    if (object)
        kitchen.objects.push_back(std::move(object));
    return raw;
}

} // namespace

TPSKitchen::~TPSKitchen()
{
    // Cleared by hand because members are destroyed only after the destructor's body, which would
    // put the effects before the objects.
    objects.clear();
    TLevelEffects::DestroyAll();
}

void TPSKitchen::Update(float dt)
{
    if (apprentice)
        apprentice->Update(dt);
    // The apprentice is in the list too and has already been stepped, so it is skipped here to
    // move once a frame.
    for (const auto& object : objects)
        if (object.get() != apprentice)
            object->Update(dt);
}

std::vector<int> TPSKitchen::Kinds() const
{
    std::vector<int> kinds;
    for (const auto& object : objects)
        kinds.push_back(object->GetObjectID());
    return kinds;
}

// The order of the Add calls is the order of the objects list, and so of Update and Kinds; moving
// a block changes both. Objects that link to others come after them.
std::unique_ptr<TPSKitchen> BuildKitchen(const TLevelData& r)
{
    auto kitchen = std::make_unique<TPSKitchen>();
    TPSKitchen& k = *kitchen;
    if (r.mUpgCoffee)
        k.coffee = Add(k, TPSCoffeeSt::Create());
    // mUpgYoghurt1 decides whether there are taps at all, mUpgCola which ones: 1 and 2 give a
    // pair, anything else a single left tap with rightCola left null.
    if (r.mUpgYoghurt1) {
        if (r.mUpgCola == 1) {
            k.leftCola = Add(k, TPSColaSt::Create(true, CV50::str("level_2_left")));
            k.rightCola = Add(k, TPSColaSt::Create(false, CV50::str("level_2_right")));
        } else if (r.mUpgCola == 2) {
            k.leftCola = Add(k, TPSColaSt::Create(true, CV50::str("level_3_left")));
            k.rightCola = Add(k, TPSColaSt::Create(false, CV50::str("level_3_right")));
        } else {
            k.leftCola = Add(k, TPSColaSt::Create(true, CV50::str("level_1")));
        }
    }
    if (r.mUpgYoghurt2)
        Add(k, TPSSupplySt::Create(CV50::str("cola_ice01")));
    if (r.mDishDay1Type) {
        k.dishDay = Add(k, TPSDishDaySupplySt::Create(r.mDishDay1Type));
        if (k.dishDay)
            k.dishDay->SetItemQuantity(r.mDishDay1Count);
    }
    if (r.mUpgVegetProd1)
        k.rawCentre1 = Add(k, TPSSupplySt::Create(CV50::str("raw_center_1")));
    // Kept only until the cook exists and can be linked to it; the kitchen has no field for this
    // box.
    TPSSupplySt* rawCentre2 = nullptr;
    if (r.mUpgVegetProd2)
        rawCentre2 = Add(k, TPSSupplySt::Create(CV50::str("raw_center_2")));
    if (r.mUpgDonut)
        Add(k, TPSSupplySt::Create(CV50::str("snack_bottom")));
    if (r.mUpgDessert)
        Add(k, TPSSupplySt::Create(CV50::str("dessert")));
    // Listed from 3 down to 1 to match the building order: i = 0 makes raw_left_3 and i = 2 makes
    // raw_left_1, the one box the apprentice is given.
    const int32_t leftProducts[] = {r.mUpgGarnishProd3, r.mUpgGarnishProd2, r.mUpgGarnishProd1};
    for (int i = 0; i < 3; ++i)
        if (leftProducts[i]) {
            TPSSupplySt* box = Add(k, TPSSupplySt::Create(CV50::str::getFormattedUnsafe("raw_left_%d", 3 - i)));
            if (i == 2)
                k.rawLeft1 = box;
        }
    const int32_t rightProducts[] = {r.mUpgMeatProd1, r.mUpgMeatProd2, r.mUpgMeatProd3};
    for (int i = 0; i < 3; ++i)
        if (rightProducts[i]) {
            TPSSupplySt* box = Add(k, TPSSupplySt::Create(CV50::str::getFormattedUnsafe("raw_right_%d", i + 1)));
            if (i == 0)
                k.rawRight1 = box;
        }
    if (r.mUpgSouse1 && r.mUpgSouse2) {
        Add(k, TPSSupplySt::Create(CV50::str("souse_1")));
        Add(k, TPSSupplySt::Create(CV50::str("souse_2")));
    } else if (r.mUpgSouse1) {
        Add(k, TPSSupplySt::Create(CV50::str("souse_1_single")));
    }
    k.batter = Add(k, TPSSupplySt::Create(CV50::str("batter_1")));
    if (r.mUpgHeater) {
        // The second warmer needs an upgrade above 1 and is built before the first.
        if (r.mUpgHeater > 1)
            k.holder2 = Add(k, TPSHolderSt::Create(2));
        k.holder1 = Add(k, TPSHolderSt::Create(1));
    }
    k.bin = Add(k, TPSTrashSt::Create());

    k.cook = Add(k, TPSCook::Create());
    // A raw centre box passes its orders to its linked objects, so the link has to wait for the
    // cook. Boxes that aren't owned are null and skipped.
    for (TPSSupplySt* box : {k.rawCentre1, rawCentre2})
        if (box && k.cook)
            box->mLinkedObjects.push_back(k.cook);
    const std::vector<int> placeIds = r.mUpgVegetPlace ? std::vector<int>{201, 202} : std::vector<int>{101};
    for (int id : placeIds)
        if (TPSItemPlace* place = Add(k, TPSItemPlace::Create(id))) {
            // A negative level is raised to 0 first, since the cast would turn -1 into a huge
            // unsigned number.
            place->Upgrade(unsigned(std::max(r.mUpgMcFreshBox, 0)));
            k.places.push_back(place);
            if (k.cook)
                k.cook->mLinkedObjects.push_back(place);
        }
    for (bool left : {true, false})
        for (int id : TPSMainSt::LayoutIds(r, left)) {
            // An id of 0 marks an empty slot. Null is still pushed for it, and for a station that
            // could not be created, so that an index in left or right remains the layout slot.
            TPSMainSt* station = id ? Add(k, TPSMainSt::Create(id, left)) : nullptr;
            if (station && (left ? r.mUpgStoveSafeFlames : r.mUpgMrBakeware) != 0)
                station->UpgradeBakeware();
            (left ? k.left : k.right).push_back(station);
        }

    k.tansy = Add(k, TPSTansy::Create());
    k.apprentice = Add(k, TPSTansyApprentice::Create());
    if (k.tansy)
        k.tansy->SetTrashBin(k.bin);
    if (k.apprentice) {
        TPSTansyApprentice::sKitchen links;
        links.leftCola = k.leftCola;
        links.rightCola = k.rightCola;
        // Copies slot by slot up to the shorter of the two lists, empty slots included.
        for (size_t i = 0; i < k.left.size() && i < links.left.size(); ++i)
            links.left[i] = k.left[i];
        for (size_t i = 0; i < k.right.size() && i < links.right.size(); ++i)
            links.right[i] = k.right[i];
        // Ordered by warmer number, not by building order; a warmer that isn't owned is null.
        links.holders = {k.holder1, k.holder2};
        links.rawLeft = k.rawLeft1;
        links.rawRight = k.rawRight1;
        links.batter = k.batter;
        links.cook = k.cook;
        links.tansy = k.tansy;
        // The links are copied from the fields filled above, so this has to follow everything the
        // apprentice works with.
        k.apprentice->SetKitchen(links);
        if (r.mUpgApprentice == 1)
            k.apprentice->UseUpgradedDuration();
    }
    return kitchen;
}

} // namespace pirate_test
