// TLevelData, the record of one story level (the upgrades bought for it, its scores and
// counts, its dish of the day and the apprentice's progress), and sModeInfo, the progress of
// one story mode: 60 level records, the worlds shown, the tutorial and comics flags.
#pragma once
#include <cstdint>
#include <span>

class TLevelData {
public:
    // A saved field: the suffix of its key, the member, whether it is a purchase (an upgrade
    // level the shop raises), and the range of what it means, which a load holds it to.
    struct TSavedField {
        const char* mSuffix;
        int32_t TLevelData::*mField;
        bool mPurchase;
        int32_t mLeast;
        int32_t mMost;
    };
    // The 55 saved fields in the order a save writes them.
    static std::span<const TSavedField> SavedFields();

    TLevelData() = default;
    TLevelData(TLevelData const&) = default;
    // Assignment carries over only what a record passes on to the next level: the purchases,
    // the burn count and the apprentice's progress. Scores, counts and the dish of the day stay
    // the target's own, and the apprentice is never left working.
    TLevelData& operator=(TLevelData const& other);

    // Raises the progress to the value, at most to the maximum; once the maximum is reached
    // nothing changes until the level start resets the record.
    void SetApprenticeProgress(int value);

    int32_t mUpgTansy = 1;
    int32_t mUpgVovar = 1;
    int32_t mUpgCoffee = 0;
    int32_t mUpgDonut = 0;
    int32_t mUpgYoghurt1 = 0;
    int32_t mUpgYoghurt2 = 0;
    int32_t mUpgDessert = 0;
    int32_t mUpgGarnishSt1 = 0;
    int32_t mUpgGarnishSt2 = 0;
    int32_t mUpgMeatSt1 = 0;
    int32_t mUpgMeatSt2 = 0;
    int32_t mUpgMeatSt3 = 0;
    int32_t mUpgVegetPlace = 0;
    int32_t mUpgFruit1 = 0;
    int32_t mUpgFruit2 = 0;
    int32_t mUpgVegetProd1 = 0;
    int32_t mUpgVegetProd2 = 0;
    int32_t mUpgGarnishProd1 = 0;
    int32_t mUpgGarnishProd2 = 0;
    int32_t mUpgGarnishProd3 = 0;
    int32_t mUpgMeatProd1 = 0;
    int32_t mUpgMeatProd2 = 0;
    int32_t mUpgMeatProd3 = 0;
    int32_t mUpgSouse1 = 0;
    int32_t mUpgSouse2 = 0;
    int32_t mUpgChili = 0;
    int32_t mUpgJukebox = 0;
    int32_t mUpgSpare1 = 0;
    int32_t mUpgInterior01 = 0;
    int32_t mUpgInterior02 = 0;
    int32_t mUpgInterior03 = 0;
    int32_t mUpgFloorKitchen = 0;
    int32_t mUpgFloorDecor = 0;
    int32_t mUpgFloor = 0;
    int32_t mUpgWall = 0;
    int32_t mUpgSpare2 = 0;
    int32_t mUpgSpare3 = 0;
    int32_t mUpgSpare4 = 0;
    int32_t mUpgHeater = 0;
    int32_t mUpgMeatChopper = 0;
    int32_t mUpgMeatPlace = 0;
    int32_t mUpgApprentice = 0;
    int32_t mUpgMcFreshBox = 0;
    int32_t mUpgStoveSafeFlames = 0;
    int32_t mUpgMrBakeware = 0;
    int32_t mUpgCola = 0;
    int32_t mCounters = 1;
    int32_t mLevelScore = 0;
    int32_t mLevelHighScore = 0;
    int32_t mExpertCollected = 0;
    int32_t mDishDay1Type = 0;
    int32_t mDishDay2Type = 0;
    int32_t mDishDay1Count = 0;
    int32_t mDishDay2Count = 0;
    int32_t mBurnCount = 0;
    int32_t mCustomersTotal = 0;
    int32_t mCustomersLostOnTable = 0;
    int32_t mCustomersLostOnQueue = 0;
    int32_t mCustomersLostOnDriveThrough = 0;
    int32_t mCustomersServed = 0;
    int32_t mApprenticeMax = 0;
    int32_t mApprenticeProgress = 0;
    // Share of the apprentice's working time that has passed, 0 to 1.
    float mApprenticeWorkFraction = 0.0f;
    bool mApprenticeActive = false;
};

struct sModeInfo {
    static constexpr int kLevels = 60;
    static constexpr int kWorlds = 6;
    static constexpr int kComics = 7;

    // The comics flag 0 to 7: 0 is the skip-mini-game flag, 1 to 7 the comics; null for any
    // other index.
    int32_t* ComicsFlag(int index);
    // The flag of world 1 to 6; null for any other world.
    int32_t* WorldShown(int world);
    // The sum of the best scores of levels 1 to 60, kept within the int range.
    int32_t SumHighScores() const;

    // Record L for level L; record 0 is the previous record of level 1 and never written.
    TLevelData mLevels[kLevels + 1];
    int32_t mWorldShown[kWorlds] = {};
    int32_t mTotalScore = 0;
    uint32_t mCurLevel = 1;
    // Above 60 once the story of the mode is completed.
    uint32_t mHighLevel = 0;
    // -1, 0 or 1 (1 after a tutorial panel was skipped); not saved.
    int32_t mTutorialSkip = 0;
    int32_t mCoffeeTutorialShowed = 0;
    int32_t mJukeboxTutorialShowed = 0;
    int32_t mChiliTutorialShowed = 0;
    int32_t mHeaterTutorialShowed = 0;
    int32_t mSkipMiniGame = 0;
    int32_t mComics[kComics] = {};
};
