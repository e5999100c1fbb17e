// TStatistics: what happened during one restaurant level, for the level's metrics record: how
// customers left and in what mood, the delivery, payment and clearing combos, the colour combos
// and a few feature counts. The level clears it at its start; DumpData appends nineteen of the
// counters to the record open in the metrics handler. Main thread only.
#pragma once
#include <cstdint>

class TStatistics {
public:
    static constexpr int kCombos = 5;
    static constexpr int kColorRows = 5;

    // The instance, made on first use.
    static TStatistics* GetInstance();
    // Destroys the instance when there is one.
    static void Delete();

    virtual ~TStatistics() = default;

    // Zeroes every counter but the level number.
    void ClearData();
    void SetLevelNumber(int level) { mLevelNumber = level; }
    void SetDishDayFromStart(int count) { mDishDayAtStart = count; }

    // A combo of index + 2 deliveries, payments or cleared tables; an index outside 0 to 4
    // counts nothing.
    void ComboDeliver(int index) { Count(mDeliveryCombos, index); }
    void ComboPay(int index) { Count(mPaymentCombos, index); }
    void ComboClear(int index) { Count(mClearingCombos, index); }
    // Row 1 to 5, column 0 to 4; anything else counts nothing.
    void ComboColor(int row, int column);
    // A departure; mood 0 counts by the flag, other moods by their bucket.
    void CustomerLeft(bool flag, int mood);
    void FoodWarmerUsed() { ++mFoodWarmerUsed; }
    void CelebAppeared() { ++mCelebsAppeared; }
    void PowerupAppeared() { ++mPowerupsAppeared; }
    void ApprenticeUsed() { ++mApprenticeUsed; }
    void DishDayUsed() { ++mDishDayUsed; }

    // Sends the nineteen values of the level record as "add-value" game states.
    void DumpData() const;

    int GetLevelNumber() const { return mLevelNumber; }
    int GetApprenticeUsed() const { return mApprenticeUsed; }
    int GetDishDayUsed() const { return mDishDayUsed; }

private:
    TStatistics() = default;
    static void Count(int32_t (&counters)[kCombos], int index);

    static TStatistics* sInstance;

    int32_t mDeliveryCombos[kCombos] = {};
    int32_t mPaymentCombos[kCombos] = {};
    int32_t mClearingCombos[kCombos] = {};
    int32_t mColorCombos[kColorRows][kCombos] = {};
    int32_t mLevelNumber = 0;
    int32_t mDeparted = 0;
    int32_t mMoodZeroFlagged = 0;
    int32_t mMoodZeroUnflagged = 0;
    int32_t mOtherMood = 0;
    int32_t mMood3To4 = 0;
    int32_t mMood5To6 = 0;
    int32_t mMood7To8 = 0;
    int32_t mMood9To10 = 0;
    int32_t mFoodWarmerUsed = 0;
    int32_t mCelebsAppeared = 0;
    int32_t mPowerupsAppeared = 0;
    int32_t mApprenticeUsed = 0;
    int32_t mDishDayAtStart = 0;
    int32_t mDishDayUsed = 0;
};
