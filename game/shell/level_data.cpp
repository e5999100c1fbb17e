// The level record's assignment, the apprentice's progress, its saved fields and the mode block.
#include "shell/level_data.h"

#include <algorithm>
#include <climits>

namespace {

using F = TLevelData;

// In the order a save writes them; a cap of -1 means none.
constexpr TLevelData::TSavedField kSavedFields[] = {
    {"customerslostontable", &F::mCustomersLostOnTable, -1},
    {"customerslostonqueue", &F::mCustomersLostOnQueue, -1},
    {"customerslostondrivethrough", &F::mCustomersLostOnDriveThrough, -1},
    {"customerstotal", &F::mCustomersTotal, -1},
    {"burncount", &F::mBurnCount, -1},
    {"upgtansy", &F::mUpgTansy, 3},
    {"upgdarla", &F::mUpgVovar, 2},
    {"upgcoffee", &F::mUpgCoffee, 2},
    {"upgdonut", &F::mUpgDonut, 1},
    {"upgyoghurt1", &F::mUpgYoghurt1, 1},
    {"upgyoghurt2", &F::mUpgYoghurt2, 1},
    {"upgdessert", &F::mUpgDessert, 1},
    {"upggarnishst1", &F::mUpgGarnishSt1, 2},
    {"upggarnishst2", &F::mUpgGarnishSt2, 2},
    {"upgmeatst1", &F::mUpgMeatSt1, 2},
    {"upgmeatst2", &F::mUpgMeatSt2, 2},
    {"upgmeatst3", &F::mUpgMeatSt3, 2},
    {"upgvegetplace", &F::mUpgVegetPlace, 1},
    {"upgfruit1", &F::mUpgFruit1, 1},
    {"upgfruit2", &F::mUpgFruit2, 1},
    {"upgvegetprod1", &F::mUpgVegetProd1, 1},
    {"upgvegetprod2", &F::mUpgVegetProd2, 1},
    {"upggarnishprod1", &F::mUpgGarnishProd1, 1},
    {"upggarnishprod2", &F::mUpgGarnishProd2, 1},
    {"upggarnishprod3", &F::mUpgGarnishProd3, 1},
    {"upgmeatprod1", &F::mUpgMeatProd1, 1},
    {"upgmeatprod2", &F::mUpgMeatProd2, 1},
    {"upgmeatprod3", &F::mUpgMeatProd3, 1},
    {"upgsouse1", &F::mUpgSouse1, 1},
    {"upgsouse2", &F::mUpgSouse2, 1},
    {"upgchili", &F::mUpgChili, 2},
    {"upgjukebox", &F::mUpgJukebox, 2},
    {"upginterior01", &F::mUpgInterior01, 2},
    {"upginterior02", &F::mUpgInterior02, 2},
    {"upginterior03", &F::mUpgInterior03, 2},
    {"upgfloorkitchen", &F::mUpgFloorKitchen, 2},
    {"upgfloordecor", &F::mUpgFloorDecor, 2},
    {"upgfloor", &F::mUpgFloor, 2},
    {"upgwall", &F::mUpgWall, 2},
    {"upgmeatchopper", &F::mUpgMeatChopper, 2},
    {"upgmeatplace", &F::mUpgMeatPlace, 2},
    {"upgapprentice", &F::mUpgApprentice, 1},
    {"upgmcfreshbox", &F::mUpgMcFreshBox, 1},
    {"upgstovesafeflames", &F::mUpgStoveSafeFlames, 1},
    {"upgmrbakeware", &F::mUpgMrBakeware, 1},
    {"upgcola", &F::mUpgCola, 2},
    {"upgheater", &F::mUpgHeater, 2},
    {"counters", &F::mCounters, 2},
    {"levelscore", &F::mLevelScore, -1},
    {"levelhighscore", &F::mLevelHighScore, -1},
    {"expertcollected", &F::mExpertCollected, -1},
    {"dishday1type", &F::mDishDay1Type, -1},
    {"dishday2type", &F::mDishDay2Type, -1},
    {"dishday1count", &F::mDishDay1Count, -1},
    {"dishday2count", &F::mDishDay2Count, -1},
};
static_assert(std::size(kSavedFields) == 55);

// The purchase fields, in declaration order from the heroine's upgrade to the counters.
constexpr int32_t TLevelData::*kPurchaseFields[] = {
    &F::mUpgTansy, &F::mUpgVovar, &F::mUpgCoffee, &F::mUpgDonut, &F::mUpgYoghurt1, &F::mUpgYoghurt2,
    &F::mUpgDessert, &F::mUpgGarnishSt1, &F::mUpgGarnishSt2, &F::mUpgMeatSt1, &F::mUpgMeatSt2,
    &F::mUpgMeatSt3, &F::mUpgVegetPlace, &F::mUpgFruit1, &F::mUpgFruit2, &F::mUpgVegetProd1,
    &F::mUpgVegetProd2, &F::mUpgGarnishProd1, &F::mUpgGarnishProd2, &F::mUpgGarnishProd3,
    &F::mUpgMeatProd1, &F::mUpgMeatProd2, &F::mUpgMeatProd3, &F::mUpgSouse1, &F::mUpgSouse2,
    &F::mUpgChili, &F::mUpgJukebox, &F::mUpgSpare1, &F::mUpgInterior01, &F::mUpgInterior02,
    &F::mUpgInterior03, &F::mUpgFloorKitchen, &F::mUpgFloorDecor, &F::mUpgFloor, &F::mUpgWall,
    &F::mUpgSpare2, &F::mUpgSpare3, &F::mUpgSpare4, &F::mUpgHeater, &F::mUpgMeatChopper,
    &F::mUpgMeatPlace, &F::mUpgApprentice, &F::mUpgMcFreshBox, &F::mUpgStoveSafeFlames,
    &F::mUpgMrBakeware, &F::mUpgCola, &F::mCounters,
};
static_assert(std::size(kPurchaseFields) == 47);

} // namespace

std::span<const TLevelData::TSavedField> TLevelData::SavedFields()
{
    return kSavedFields;
}

TLevelData& TLevelData::operator=(TLevelData const& other)
{
    for (auto field : kPurchaseFields)
        this->*field = other.*field;
    mBurnCount = other.mBurnCount;
    mApprenticeMax = other.mApprenticeMax;
    mApprenticeProgress = other.mApprenticeProgress;
    mApprenticeActive = false;
    return *this;
}

void TLevelData::SetApprenticeProgress(int value)
{
    if (mApprenticeProgress < mApprenticeMax)
        mApprenticeProgress = std::min(value, mApprenticeMax);
}

int32_t* sModeInfo::ComicsFlag(int index)
{
    if (index == 0)
        return &mSkipMiniGame;
    return index >= 1 && index <= kComics ? &mComics[index - 1] : nullptr;
}

int32_t* sModeInfo::WorldShown(int world)
{
    return world >= 1 && world <= kWorlds ? &mWorldShown[world - 1] : nullptr;
}

int32_t sModeInfo::SumHighScores() const
{
    // Stored scores may be hostile: sum wide, then keep the total within range.
    int64_t sum = 0;
    for (int level = 1; level <= kLevels; ++level)
        sum += mLevels[level].mLevelHighScore;
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
