// kitchenPlan: the objects of each world's kitchen, in the order the level lists them.
#include "restaurant/kitchen_plan.h"

#include "shell/level_data.h"

namespace kitchenPlan {

namespace {


// Translates the upgrade levels of a record into an ordered series of calls on an iBuilder, which
// decides what each call does. Build runs BuildGeneral for the shared objects, then BuildOwn,
// which picks one function per world. The order of the calls is the order of the kitchen's list,
// so moving a line moves an object. Pointers the level needs later are collected in sWired on the
// way, and a level of 0 is still passed on, because the builder is what skips it.
void BuildChopper(const TLevelData& r, iBuilder& builder, sWired& wired)
{
    wired.mMeatChopper = builder.Object("TLRMeatChopper", r.mUpgMeatChopper, "o_meat_chopper");
    wired.mMincedMeat = builder.Object("TLRMincedMeat", r.mUpgMeatPlace, "o_minced_meat");
}

void BuildLogRide(const TLevelData& r, iBuilder& builder, sWired& wired)
{
    // The cook's number is the sum of two upgrades, so 2 and 1 give 3; the factory hands it to
    // TLRGranny as the burner level. Each order trigger is active once its own vegetable upgrade
    // is above 0.
    builder.Cook("TLRGranny", r.mUpgVovar + r.mUpgMcFreshBox, kProductSoupClamRaw, r.mUpgVegetProd1 > 0,
                 kProductSoupTomatoRaw, r.mUpgVegetProd2 > 0);
    builder.Object("TLRSource", r.mUpgGarnishProd1, "o_potato");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_meat");
    // Shares mUpgMeatProd1 with the meat, so the two appear and rise together. The second breadbin
    // has a fixed level 1 and is there from the start.
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_breadbin1");
    builder.Object("TLRSource", 1, "o_breadbin2");
    BuildChopper(r, builder, wired);
}

void BuildHauntedHouse(const TLevelData& r, iBuilder& builder)
{
    // Here mUpgVovar alone is the number, which TLRSimpleGranny takes as the index of its cooking
    // time.
    builder.Cook("TLRSimpleGranny", r.mUpgVovar, kProductSaladGreen, r.mUpgVegetProd1 > 0, kProductSaladRed,
                 r.mUpgVegetProd2 > 0);
    builder.Object("TLRSource", r.mUpgGarnishProd1, "o_spaghetti");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_meatballs");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_brown_eyes");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_pink_eyes");
}

void BuildSubmarine(const TLevelData& r, iBuilder& builder)
{
    // The juice triggers follow the fruit upgrades, unlike the other worlds' triggers, because the
    // vegetable upgrades drive the two greenbins below.
    builder.Cook("TLRJuiceGranny", r.mUpgVovar, kProductOrangeJuice, r.mUpgFruit1 > 0, kProductGreenJuice,
                 r.mUpgFruit2 > 0);
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_meat");
    builder.Object("TLRSource", r.mUpgMeatProd2, "o_ham");
    builder.Object("TLRSource", r.mUpgGarnishProd1, "o_breadbin1");
    builder.Object("TLRSource", r.mUpgGarnishProd2, "o_breadbin2");
    builder.Object("TLRSource", r.mUpgVegetProd1, "o_greenbin1");
    builder.Object("TLRSource", r.mUpgVegetProd2, "o_greenbin2");
}

void BuildTimeTravel(const TLevelData& r, iBuilder& builder, sWired& wired)
{
    builder.Cook("TLRSimpleGranny", r.mUpgVovar, kProductSaladGreen, r.mUpgVegetProd1 > 0, kProductSaladRed,
                 r.mUpgVegetProd2 > 0);
    builder.Object("TLRSource", r.mUpgGarnishProd1, "o_rice");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_meat");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_batter");
    // The chopper and its minced meat come last in the list, as in the log ride, and fill their
    // two pointers in wired.
    BuildChopper(r, builder, wired);
}

void BuildGoldMine(const TLevelData& r, iBuilder& builder)
{
    // The number is again a sum of two upgrades, as for the other TLRGranny.
    builder.Cook("TLRGranny", r.mUpgVovar + r.mUpgMcFreshBox, kProductBeans1Raw, r.mUpgVegetProd1 > 0,
                 kProductBeans2Raw, r.mUpgVegetProd2 > 0);
    builder.Object("TLRSource", r.mUpgGarnishProd1, "o_egg");
    builder.Object("TLRSource", r.mUpgMeatProd1, "o_meat");
    builder.Object("TLRSource", 1, "o_breadbin");
}

} // namespace

void BuildGeneral(const TLevelData& record, iBuilder& builder, sWired& wired)
{
    wired.mJukeBox = builder.Object("TLRJukeBox", record.mUpgJukebox, "o_jukebox");
    builder.Object("TLRStation", record.mUpgCoffee, "o_coffee");
    builder.Object("TLRChili", record.mUpgChili, "o_chili");
    // Two dispensers are built only with mUpgYoghurt1 above 0 and mUpgCola at 1 or 2: mUpgCola 1
    // gives levels 1 and 2, mUpgCola 2 gives 3 and 4. Other combinations give one "o_cola" at the
    // sum of both, so 1 and 0 give level 1, and 0 and 0 give none.
    if (record.mUpgYoghurt1 > 0 && (record.mUpgCola == 1 || record.mUpgCola == 2)) {
        // The upgraded dispenser is two objects: levels 1 and 2, or 3 and 4.
        const int first = record.mUpgCola == 1 ? 1 : 3;
        builder.Object("TLRCola", first, "o_cola_upg");
        builder.Object("TLRCola", first + 1, "o_cola_upg");
    } else {
        builder.Object("TLRCola", record.mUpgYoghurt1 + record.mUpgCola, "o_cola");
    }
    builder.Object("TLRSource", record.mUpgYoghurt2, "o_ice");
    // One upgrade controls two holders, each at level 1 when present: 0 builds neither, 1 the
    // first, 2 or more both.
    builder.Object("TLRHolder", record.mUpgHeater >= 1 ? 1 : 0, "o_food_holder_1");
    builder.Object("TLRHolder", record.mUpgHeater >= 2 ? 1 : 0, "o_food_holder_2");
    builder.Object("TLRSource", record.mUpgDonut, "o_snack_bottom");
    builder.Object("TLRSource", record.mUpgDessert, "o_dessert");
    builder.Object("TLRSource", record.mUpgSouse1, "o_souse_1");
    builder.Object("TLRSource", record.mUpgSouse2, "o_souse_2");
    builder.Object("TLRHelpCaller", 1, "o_help_caller");
    // The flame upgrade is added to each side's own level, so it raises all three alike: a left
    // level of 2 with flames at 1 asks for level 3.
    builder.Stove(record.mUpgMeatSt1 + record.mUpgStoveSafeFlames, "center");
    builder.Stove(record.mUpgMeatSt2 + record.mUpgStoveSafeFlames, "left");
    builder.Stove(record.mUpgMeatSt3 + record.mUpgStoveSafeFlames, "right");
    wired.mDishOfTheDay = builder.Object("TLRDishOfTheDay", 1, "o_dish_of_the_day_1");
    wired.mTrashbin = builder.Object("TLRTrashbin", 1, "o_trashbin");
}

// Only worlds 2 and 5 are given wired, since only they build a chopper; elsewhere its two pointers
// stay null.
void BuildOwn(int world, const TLevelData& record, iBuilder& builder, sWired& wired)
{
    switch (world) {
    case 2: BuildLogRide(record, builder, wired); break;
    case 3: BuildHauntedHouse(record, builder); break;
    case 4: BuildSubmarine(record, builder); break;
    case 5: BuildTimeTravel(record, builder, wired); break;
    case 6: BuildGoldMine(record, builder); break;
    default: break;
    }
}

sWired Build(int world, const TLevelData& record, iBuilder& builder)
{
    sWired wired;
    // The range is checked before BuildGeneral, which does not look at the world itself. For other
    // worlds the builder is never called and all pointers are null.
    if (world < 2 || world > 6)
        return wired;
    BuildGeneral(record, builder, wired);
    BuildOwn(world, record, builder, wired);
    return wired;
}

} // namespace kitchenPlan
