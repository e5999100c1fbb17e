// The level's start: the player data saved and the record started, and the start-up tables:
// equipment grants with their caps, the dishes of the day of the five worlds, and the raw forms
// of cooked products.
#include "restaurant/level_start.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/level_files.h"
#include "framework/level_numbers.h"
#include "restaurant/score_sys.h"
#include "shell/level_data.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <cstdint>
#include <vector>

namespace {

using F = TLevelData;
using levelStart::TGrant;

// The grants of both families' kitchens; the fruit of worlds 2 to 6; and those that come after
// the meat chopper is forced on there.
constexpr TGrant kKitchenGrants[] = {
    {"is_coffee", &F::mUpgCoffee, 2},
    {"is_snack_bottom", &F::mUpgDonut, 1},
    {"is_snack_top1", &F::mUpgYoghurt1, 1},
    {"is_snack_top2", &F::mUpgYoghurt2, 1},
    {"is_dessert", &F::mUpgDessert, 1},
    {"is_main_left_st1", &F::mUpgGarnishSt1, 2},
    {"is_main_left_st2", &F::mUpgGarnishSt2, 2},
    {"is_main_right_st1", &F::mUpgMeatSt1, 2},
    {"is_main_right_st2", &F::mUpgMeatSt2, 2},
    {"is_mc_item_place", &F::mUpgVegetPlace, 1},
    {"is_mc_prod1", &F::mUpgVegetProd1, 1},
    {"is_mc_prod2", &F::mUpgVegetProd2, 1},
    {"is_ml_prod1", &F::mUpgGarnishProd1, 1},
    {"is_ml_prod2", &F::mUpgGarnishProd2, 1},
    {"is_ml_prod3", &F::mUpgGarnishProd3, 1},
    {"is_mr_prod1", &F::mUpgMeatProd1, 1},
    {"is_mr_prod2", &F::mUpgMeatProd2, 1},
    {"is_mr_prod3", &F::mUpgMeatProd3, 1},
    {"is_souse1", &F::mUpgSouse1, 1},
    {"is_souse2", &F::mUpgSouse2, 1},
    {"is_chili", &F::mUpgChili, 2},
    {"is_jukebox", &F::mUpgJukebox, 2},
    {"is_heater", &F::mUpgHeater, 2},
};
// Kept out of KitchenGrants(), so a caller that runs only that list leaves the fruit fields alone;
// InitEquipment applies these rows itself.
constexpr TGrant kFruitGrants[] = {
    {"is_fruit1", &F::mUpgFruit1, 1},
    {"is_fruit2", &F::mUpgFruit2, 1},
};
// The phone flag has no save key of its own: it is the record's first spare field. No object
// of worlds 2 to 6 reads it.
constexpr TGrant kLateGrants[] = {
    {"is_phone", &F::mUpgSpare1, 1},
    {"is_mc_freshbox", &F::mUpgMcFreshBox, 1},
    {"is_ml_bakeware", &F::mUpgStoveSafeFlames, 1},
    {"is_mr_bakeware", &F::mUpgMrBakeware, 1},
};

// A level element's grant or number: missing gives 0 (no grant); beyond the range, or not a
// number, an "ERROR: " line and the nearer end or 0.
static_assert(contentNumber::kApprenticePoints.mMax == TLRScoreSys::kNoApprentice, "no apprentice is the range's top");

int IntAttribute(const TiXmlElement* level, const char* name, const contentNumber::sRange& range)
{
    // The fallback of 0 is harmless for a grant: GrantUpgrades needs a value strictly above the
    // field, and no unsigned field is below 0.
    return buildRead::Int(level, name, buildRead::sMeaning{range}, buildRead::Or{0});
}

using TProducts = std::vector<eProduct>;

// World and kind together are the key, since the kinds start again at 1 in every world: kind 1 is
// clam soup with bread in world 2 but plain rice in world 5.
struct TDishOfTheDay {
    int mWorld;
    int mKind;
    TProducts mProducts;
};

// Each pair of world and kind stands here once and must stay so: the lookup does not stop at its
// first match, so a second row with the same pair would add its products to the same dish.
const TDishOfTheDay kDishesOfTheDay[] = {
    // The log ride.
    {2, 1, {kProductBreadForSoup, kProductSoupClam}},
    {2, 2, {kProductBreadForSoup, kProductSoupClam, kProductSouseWhite}},
    {2, 3, {kProductBreadForSoup, kProductSoupClam, kProductSouseRed}},
    {2, 4, {kProductBreadForSoup, kProductSoupTomato}},
    {2, 5, {kProductBreadForSoup, kProductSoupTomato, kProductSouseWhite}},
    {2, 6, {kProductBreadForSoup, kProductSoupTomato, kProductSouseRed}},
    {2, 7, {kProductBreadForMeat, kProductCutlet}},
    {2, 8, {kProductBreadForMeat, kProductCutlet, kProductSouseWhite}},
    {2, 9, {kProductBreadForMeat, kProductCutlet, kProductSouseRed}},
    // The haunted house.
    {3, 1, {kProductMeatballs, kProductGreenEyes}},
    {3, 2, {kProductMeatballs, kProductBrownEyes}},
    {3, 3, {kProductSpaghetti, kProductSouseRed}},
    {3, 4, {kProductSpaghetti, kProductSouseWhite}},
    {3, 5, {kProductMeatballs, kProductGreenEyes, kProductSpaghetti}},
    {3, 6, {kProductMeatballs, kProductBrownEyes, kProductSpaghetti}},
    {3, 7, {kProductMeatballs, kProductGreenEyes, kProductSpaghetti, kProductSouseRed}},
    {3, 8, {kProductMeatballs, kProductGreenEyes, kProductSpaghetti, kProductSouseWhite}},
    {3, 9, {kProductMeatballs, kProductBrownEyes, kProductSpaghetti, kProductSouseRed}},
    {3, 10, {kProductMeatballs, kProductBrownEyes, kProductSpaghetti, kProductSouseWhite}},
    // The submarine.
    {4, 1, {kProductWhiteBread, kProductMeat}},
    {4, 2, {kProductWhiteBread, kProductMeat, kProductLettuce}},
    {4, 3, {kProductWhiteBread, kProductMeat, kProductTomato}},
    {4, 4, {kProductBrownBread, kProductMeat}},
    {4, 5, {kProductBrownBread, kProductMeat, kProductLettuce}},
    {4, 6, {kProductBrownBread, kProductMeat, kProductTomato}},
    // The tree tops.
    {5, 1, {kProductRice}},
    {5, 2, {kProductMeat}},
    {5, 3, {kProductDicedPork}},
    {5, 4, {kProductKebab}},
    {5, 5, {kProductRice, kProductMeat}},
    {5, 6, {kProductRice, kProductMeat, kProductSouseWhite}},
    {5, 7, {kProductRice, kProductKebab, kProductSouseRed}},
    {5, 8, {kProductRice, kProductDicedPork, kProductSouseWhite}},
    {5, 9, {kProductRice, kProductMeat, kProductSouseRed}},
    // The gold mine.
    {6, 1, {kProductBeans1}},
    {6, 2, {kProductBeans2}},
    {6, 3, {kProductMeat}},
    {6, 4, {kProductEgg}},
    {6, 5, {kProductBeans1, kProductMeat}},
    {6, 6, {kProductBeans1, kProductEgg, kProductBiscuit, kProductSouseWhite}},
    {6, 7, {kProductBeans1, kProductMeat, kProductBiscuit, kProductSouseWhite}},
    {6, 8, {kProductBeans2, kProductEgg, kProductBiscuit, kProductSouseRed}},
    {6, 9, {kProductBeans2, kProductMeat, kProductBiscuit, kProductSouseRed}},
};

// One cooked product and everything that has to be fetched for it.
struct TRawForm {
    eProduct mCooked;
    TProducts mRaw;
};

// Each row must list its complete set of raw products, because ConvertToRaw does not look the
// results up again. That is why the kebab names the raw meat and the raw diced pork beside its own
// raw form and the skewer.
const TRawForm kRawForms[] = {
    {kProductPotato, {kProductPotatoRaw}},
    {kProductMeat, {kProductMeatRaw}},
    {kProductCutlet, {kProductCutletRaw, kProductMeatRaw}},
    {kProductSoupClam, {kProductSoupClamRaw}},
    {kProductSoupTomato, {kProductSoupTomatoRaw}},
    {kProductSpaghetti, {kProductSpaghettiRaw}},
    {kProductMeatballs, {kProductMeatballsRaw}},
    {kProductRice, {kProductRiceRaw}},
    {kProductDicedPork, {kProductMeatRaw, kProductDicedPorkRaw}},
    {kProductKebab, {kProductDicedPorkRaw, kProductMeatRaw, kProductKebabRaw, kProductSkewer}},
    {kProductEgg, {kProductEggRaw}},
    {kProductBeans1, {kProductBeans1Raw}},
    {kProductBeans2, {kProductBeans2Raw}},
};

} // namespace

namespace levelStart {

// Works row by row through the member pointer, so one loop serves every table. With a cap of 2 and
// a field at 1, a value of 2 raises the field to 2, a value of 1 leaves it, and a value of 3 is
// refused outright rather than cut down to 2.
void GrantUpgrades(TLevelData& record, const TiXmlElement* level, std::span<const TGrant> grants)
{
    for (const TGrant& grant : grants) {
        const uint32_t value = uint32_t(IntAttribute(level, grant.mAttribute, contentNumber::kSmallCount));
        // Both sides are compared unsigned, so a field holding a negative number would count as a
        // huge one and no grant would raise it.
        if (value > uint32_t(record.*grant.mField) && value <= grant.mCap)
            record.*grant.mField = int32_t(value);
    }
}

void InitApprentice(TLevelData& record, const TiXmlElement* level)
{
    // The maximum goes in before the progress is touched, so SetApprenticeProgress runs with this
    // level's maximum in the record and not the previous level's. Without the attribute the
    // maximum is 0.
    record.mApprenticeMax = IntAttribute(level, levelNumbers::kApprenticePoints.mName, levelNumbers::kApprenticePoints.mRange);
    record.SetApprenticeProgress(0);
    record.mApprenticeWorkFraction = 0.0f;
}

// Works on the player's own record through a reference, so the changes last after the return. Only
// missing player data stops the start; missing statistics or a missing level element do not, so
// callers have to test the result for null.
TUserData* BeginLevel()
{
    TUserData* user = TUserData::GetInstance();
    if (!user) {
        CV50::qnWriteDbg("ERROR: a restaurant level needs the player data");
        return nullptr;
    }
    // The save comes before the score is zeroed below, so it is made while the record still holds
    // the score it came with.
    user->Save();
    TLevelData& record = user->mCurrentRecord;
    record.mLevelScore = 0;
    if (TStatistics* statistics = TStatistics::GetInstance()) {
        // Clearing comes first, so that the level number and the dish count set next are not wiped
        // by it.
        statistics->ClearData();
        statistics->SetLevelNumber(int(user->GetCurrLevelNum()));
        statistics->SetDishDayFromStart(int(record.mDishDay1Count));
    }
    // Only reported: the player data is still returned, and the readers of the level treat a null
    // element as one without attributes.
    if (!user->mLevelElement)
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s has no element level%d",
                                                 levelFiles::PackFile(user->mWorld, user->mModeIndex),
                                                 user->mLevelInWorld));
    return user;
}

// The span looks at a constant table that lives as long as the program, so callers may keep it.
std::span<const TGrant> KitchenGrants()
{
    return kKitchenGrants;
}

// Separate from the kitchen's list so that a caller can do its own steps between the two, as
// InitEquipment does with the fruit and the chopper.
std::span<const TGrant> LateGrants()
{
    return kLateGrants;
}

// With a null level the apprentice maximum becomes 0 and no grant is given, but the meat chopper
// is still switched on.
void InitLevelData(TLevelData& record, const TiXmlElement* level)
{
    InitApprentice(record, level);
    InitEquipment(record, level);
}

// Runs the three tables around the forced chopper. Running it again with the same level changes
// nothing: the fields already stand at the granted values, and the chopper is no longer 0.
void InitEquipment(TLevelData& record, const TiXmlElement* level)
{
    GrantUpgrades(record, level, kKitchenGrants);
    GrantUpgrades(record, level, kFruitGrants);
    // No row of the three tables names the chopper or its place, so this step alone decides them
    // here. A chopper that is already on skips the whole block, and its place then stays as it is,
    // even at 0.
    if (record.mUpgMeatChopper == 0) {
        record.mUpgMeatChopper = 1;
        // Raised only from 0, so a better place the player already has is kept.
        if (record.mUpgMeatPlace == 0)
            record.mUpgMeatPlace = 1;
    }
    GrantUpgrades(record, level, kLateGrants);
}

// Adds to whatever the dish already holds and does not clear it. World 4 with kind 5 adds brown
// bread, meat and lettuce; kind 0 matches no row, so it leaves the dish unchanged.
void ConvetrDishOfTheDay(TLRDish& dish, int kind, int world)
{
    for (const TDishOfTheDay& entry : kDishesOfTheDay)
        if (entry.mWorld == world && entry.mKind == kind)
            for (eProduct product : entry.mProducts)
                dish.AddToOrder(product);
}

// The raw order is not emptied first, so the results join what it already holds. Being a set, it
// keeps a shared ingredient once: meat and cutlet together give raw meat and raw cutlet, two
// products and not three.
void ConvertToRaw(TLROrder& raw, const TLROrder& cooked)
{
    for (eProduct product : cooked) {
        // The search runs through the whole table, so if a product had two rows the last one would
        // count.
        const TRawForm* form = nullptr;
        for (const TRawForm& entry : kRawForms)
            if (entry.mCooked == product)
                form = &entry;
        // Breads, lettuce, tomato and sauces have no row and are served as they are, so they must
        // pass through or the raw order would lack them.
        if (!form) {
            raw.AddToOrder(product);
            continue;
        }
        for (eProduct ingredient : form->mRaw)
            raw.AddToOrder(ingredient);
    }
}

} // namespace levelStart
