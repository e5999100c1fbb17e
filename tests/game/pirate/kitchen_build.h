// The pirate kitchen's objects built from a level record in the order the pirate level builds
// them (coffee, cola taps, ice, dish of the day, raw centre, snack, dessert, raw left 3 to 1,
// raw right 1 to 3, sauces, batter, warmers 2 then 1, bin, then the cook with her item places,
// the fryers and grills, the heroine and the apprentice), until the level itself does. An object
// whose configuration is missing is left out, as the level leaves it out.
#pragma once
#include "pirate/apprentice.h"
#include "pirate/coffee_st.h"
#include "pirate/cola_st.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/cook.h"
#include "pirate/holder_st.h"
#include "pirate/item_place.h"
#include "pirate/main_st.h"
#include "pirate/supply_st.h"
#include "pirate/tansy.h"
#include "pirate/trash_st.h"

#include <memory>
#include <vector>

class TLevelData;

namespace pirate_test {

struct TPSKitchen {
    // In construction order; owns every object.
    std::vector<std::unique_ptr<TPSGameObject>> objects;
    TPSCoffeeSt* coffee = nullptr;
    TPSColaSt* leftCola = nullptr;
    TPSColaSt* rightCola = nullptr;
    TPSDishDaySupplySt* dishDay = nullptr;
    TPSSupplySt* rawCentre1 = nullptr;
    TPSSupplySt* batter = nullptr;
    TPSHolderSt* holder1 = nullptr;
    TPSHolderSt* holder2 = nullptr;
    TPSTrashSt* bin = nullptr;
    TPSSupplySt* rawLeft1 = nullptr;
    TPSSupplySt* rawRight1 = nullptr;
    TPSCook* cook = nullptr;
    std::vector<TPSItemPlace*> places;
    std::vector<TPSMainSt*> left;  // by layout slot
    std::vector<TPSMainSt*> right; // by layout slot
    TPSTansy* tansy = nullptr;
    TPSTansyApprentice* apprentice = nullptr;

    // As the level ends: its objects, then every effect they made.
    ~TPSKitchen();
    // The apprentice first, then every object in order, as the level steps them.

    void Update(float dt);
    // The kinds of the objects, in order.
    std::vector<int> Kinds() const;
};

std::unique_ptr<TPSKitchen> BuildKitchen(const TLevelData& record);

} // namespace pirate_test
