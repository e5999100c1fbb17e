// The level record's assignment, the apprentice's progress, its saved fields and the mode block.
#include "shell/level_data.h"

#include <algorithm>
#include <climits>

namespace {

using F = TLevelData;

// What the fields that are no purchase hold: a count of a level's guests or dishes, a score, a
// switch, a dish's item code (as the mini-games' level files give it).
struct sBounds {
    int32_t mLeast;
    int32_t mMost;
};
// The upper limit leaves ample room in 32 bits: even a thousand such values add up to
// 1,000,000,000.
constexpr sBounds kCount{0, 1000000};
// Unlike the counts, a score may be negative.
constexpr sBounds kScore{-1000000, 1000000};
constexpr sBounds kFlag{0, 1};
constexpr sBounds kDish{0, 100000000};

// A purchase: from its initial level up to its top level.
constexpr TLevelData::TSavedField Purchase(const char* suffix, int32_t TLevelData::*field, int32_t least, int32_t top)
{
    // The true marks the field as a purchase, which sets it apart from the rows made by Number.
    // The suffix is independent of the field's name, as with "upgdarla" for mUpgVovar.
    return {suffix, field, true, least, top};
}
constexpr TLevelData::TSavedField Number(const char* suffix, int32_t TLevelData::*field, sBounds bounds)
{
    return {suffix, field, false, bounds.mLeast, bounds.mMost};
}

// In the order a save writes them.
constexpr TLevelData::TSavedField kSavedFields[] = {
    Number("customerslostontable", &F::mCustomersLostOnTable, kCount),
    Number("customerslostonqueue", &F::mCustomersLostOnQueue, kCount),
    Number("customerslostondrivethrough", &F::mCustomersLostOnDriveThrough, kCount),
    Number("customerstotal", &F::mCustomersTotal, kCount),
    Number("burncount", &F::mBurnCount, kCount),
    Purchase("upgtansy", &F::mUpgTansy, 1, 3),
    Purchase("upgdarla", &F::mUpgVovar, 1, 2),
    Purchase("upgcoffee", &F::mUpgCoffee, 0, 2),
    Purchase("upgdonut", &F::mUpgDonut, 0, 1),
    Purchase("upgyoghurt1", &F::mUpgYoghurt1, 0, 1),
    Purchase("upgyoghurt2", &F::mUpgYoghurt2, 0, 1),
    Purchase("upgdessert", &F::mUpgDessert, 0, 1),
    Purchase("upggarnishst1", &F::mUpgGarnishSt1, 0, 2),
    Purchase("upggarnishst2", &F::mUpgGarnishSt2, 0, 2),
    Purchase("upgmeatst1", &F::mUpgMeatSt1, 0, 2),
    Purchase("upgmeatst2", &F::mUpgMeatSt2, 0, 2),
    Purchase("upgmeatst3", &F::mUpgMeatSt3, 0, 2),
    Purchase("upgvegetplace", &F::mUpgVegetPlace, 0, 1),
    Purchase("upgfruit1", &F::mUpgFruit1, 0, 1),
    Purchase("upgfruit2", &F::mUpgFruit2, 0, 1),
    Purchase("upgvegetprod1", &F::mUpgVegetProd1, 0, 1),
    Purchase("upgvegetprod2", &F::mUpgVegetProd2, 0, 1),
    Purchase("upggarnishprod1", &F::mUpgGarnishProd1, 0, 1),
    Purchase("upggarnishprod2", &F::mUpgGarnishProd2, 0, 1),
    Purchase("upggarnishprod3", &F::mUpgGarnishProd3, 0, 1),
    Purchase("upgmeatprod1", &F::mUpgMeatProd1, 0, 1),
    Purchase("upgmeatprod2", &F::mUpgMeatProd2, 0, 1),
    Purchase("upgmeatprod3", &F::mUpgMeatProd3, 0, 1),
    Purchase("upgsouse1", &F::mUpgSouse1, 0, 1),
    Purchase("upgsouse2", &F::mUpgSouse2, 0, 1),
    Purchase("upgchili", &F::mUpgChili, 0, 2),
    Purchase("upgjukebox", &F::mUpgJukebox, 0, 2),
    Purchase("upginterior01", &F::mUpgInterior01, 0, 2),
    Purchase("upginterior02", &F::mUpgInterior02, 0, 2),
    Purchase("upginterior03", &F::mUpgInterior03, 0, 2),
    Purchase("upgfloorkitchen", &F::mUpgFloorKitchen, 0, 2),
    Purchase("upgfloordecor", &F::mUpgFloorDecor, 0, 2),
    Purchase("upgfloor", &F::mUpgFloor, 0, 2),
    Purchase("upgwall", &F::mUpgWall, 0, 2),
    Purchase("upgmeatchopper", &F::mUpgMeatChopper, 0, 2),
    Purchase("upgmeatplace", &F::mUpgMeatPlace, 0, 2),
    Purchase("upgapprentice", &F::mUpgApprentice, 0, 1),
    Purchase("upgmcfreshbox", &F::mUpgMcFreshBox, 0, 1),
    Purchase("upgstovesafeflames", &F::mUpgStoveSafeFlames, 0, 1),
    Purchase("upgmrbakeware", &F::mUpgMrBakeware, 0, 1),
    Purchase("upgcola", &F::mUpgCola, 0, 2),
    Purchase("upgheater", &F::mUpgHeater, 0, 2),
    Purchase("counters", &F::mCounters, 1, 2),
    Number("levelscore", &F::mLevelScore, kScore),
    Number("levelhighscore", &F::mLevelHighScore, kScore),
    Number("expertcollected", &F::mExpertCollected, kFlag),
    Number("dishday1type", &F::mDishDay1Type, kDish),
    Number("dishday2type", &F::mDishDay2Type, kDish),
    Number("dishday1count", &F::mDishDay1Count, kCount),
    Number("dishday2count", &F::mDishDay2Count, kCount),
};
// A row added or dropped by accident stops the build here; a deliberate change to the table must
// change the number too.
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
// These are the 43 purchases of kSavedFields plus the four mUpgSpare fields, which have no saved
// name but are still copied by assignment. A new purchase has to be entered in both tables.
static_assert(std::size(kPurchaseFields) == 47);

} // namespace

std::span<const TLevelData::TSavedField> TLevelData::SavedFields()
{
    // The span views a constant table with static storage, so it stays valid for the whole run and
    // callers need not copy it.
    return kSavedFields;
}

// This is not a full copy. Of the saved fields it takes the purchases and the burn count; the
// customer counts, scores, expert flag and dishes of the day keep the target's own values. Code
// that needs those as well must copy them separately.
TLevelData& TLevelData::operator=(TLevelData const& other)
{
    // Each entry is a pointer to a member, so one loop copies the same field from one record to
    // the other.
    for (auto field : kPurchaseFields)
        this->*field = other.*field;
    mBurnCount = other.mBurnCount;
    mApprenticeMax = other.mApprenticeMax;
    mApprenticeProgress = other.mApprenticeProgress;
    // The active switch is cleared rather than copied, so the target starts with the apprentice
    // inactive whatever the source held. Assigning a record to itself clears it too.
    mApprenticeActive = false;
    return *this;
}

void TLevelData::SetApprenticeProgress(int value)
{
    // Once the progress has reached the maximum, later calls change nothing. With a maximum of 5
    // and progress 3, a value of 9 is stored as 5, and a following 2 is ignored. Below the maximum
    // a smaller value is accepted, so the progress can also go down.
    if (mApprenticeProgress < mApprenticeMax)
        mApprenticeProgress = std::min(value, mApprenticeMax);
}

int32_t* sModeInfo::ComicsFlag(int index)
{
    // Index 0 stands for the mini-game switch, which lives outside the array. Indices from 1 to
    // kComics map to entries 0 to kComics - 1, and anything else gives null, so callers must test
    // the result before they read or write through it.
    if (index == 0)
        return &mSkipMiniGame;
    return index >= 1 && index <= kComics ? &mComics[index - 1] : nullptr;
}

int32_t* sModeInfo::WorldShown(int world)
{
    // Worlds count from 1: world 1 is entry 0, while world 0 or one above kWorlds gives null. The
    // pointer leads into this record, so a write through it changes the stored flag.
    return world >= 1 && world <= kWorlds ? &mWorldShown[world - 1] : nullptr;
}

int32_t sModeInfo::SumHighScores() const
{
    // Stored scores may be hostile: sum wide, then keep the total within range.
    int64_t sum = 0;
    // The level number is the index itself, with no 1 subtracted as in the two methods above;
    // entry 0 is left out of the sum.
    for (int level = 1; level <= kLevels; ++level)
        sum += mLevels[level].mLevelHighScore;
    // Two scores of 2,000,000,000 add up to 4,000,000,000 in 64 bits and come back as
    // 2,147,483,647. The explicit int64_t lets clamp take the narrower limits along with the wide
    // sum.
    return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
