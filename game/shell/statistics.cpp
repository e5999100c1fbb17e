// The level statistics: counting into bounded tables and the report of nineteen values.
#include "shell/statistics.h"

#include "core/game_state.h"
#include "core/str.h"

#include <iterator>

// Holds one lazily made set of counters that game events raise and DumpData reports. ClearData
// zeroes them for another level, while Delete drops the object, and a later GetInstance starts
// again from zero.
TStatistics* TStatistics::sInstance = nullptr;

TStatistics* TStatistics::GetInstance()
{
    if (!sInstance)
        sInstance = new TStatistics;
    return sInstance;
}

void TStatistics::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

void TStatistics::ClearData()
{
    // The assignment below overwrites every field, so the level number is carried across it.
    const int32_t level = mLevelNumber;
    *this = TStatistics();
    mLevelNumber = level;
}

void TStatistics::Count(int32_t (&counters)[kCombos], int index)
{
    if (index >= 0 && index < kCombos)
        ++counters[index];
}

void TStatistics::ComboColor(int row, int column)
{
    // Rows count from 1 and columns from 0: (1, 0) raises mColorCombos[0][0]. Count checks the
    // column.
    if (row >= 1 && row <= kColorRows)
        Count(mColorCombos[row - 1], column);
}

void TStatistics::CustomerLeft(bool flag, int mood)
{
    // Each departure also raises exactly one mood counter; moods 1, 2, negative or above 10 go to
    // mOtherMood.
    ++mDeparted;
    if (mood == 0)
        ++(flag ? mMoodZeroFlagged : mMoodZeroUnflagged);
    else if (mood == 9 || mood == 10)
        ++mMood9To10;
    else if (mood == 7 || mood == 8)
        ++mMood7To8;
    else if (mood == 5 || mood == 6)
        ++mMood5To6;
    else if (mood == 3 || mood == 4)
        ++mMood3To4;
    else
        ++mOtherMood;
}

void TStatistics::DumpData() const
{
    CV50::TGameState* states = CV50::TGameState::GetInstance();
    if (!states)
        return;
    auto combos = [this](int index) {
        // Widening the first term makes the whole sum 64-bit, so it cannot overflow.
        return int64_t(mDeliveryCombos[index]) + mPaymentCombos[index] + mClearingCombos[index];
    };
    auto colors = [this](int column) {
        int64_t sum = 0;
        for (auto const& row : mColorCombos)
            sum += row[column];
        return sum;
    };
    // The values are sent without names, so their order matters. Indexes 3 and 4, combos of five
    // and six, share one value.
    const int64_t values[] = {
        mDeparted,   mMood9To10,
        mMood7To8,   mMood5To6,
        mMood3To4,   mOtherMood,
        int64_t(mMoodZeroFlagged) + mMoodZeroUnflagged,
        mMoodZeroFlagged,
        mMoodZeroUnflagged,
        combos(0),   combos(1),
        combos(2),   combos(3) + combos(4),
        colors(0),   colors(1),
        colors(2),   colors(3) + colors(4),
        mDishDayAtStart,
        mDishDayUsed,
    };
    // Catches a changed count, but not two swapped values.
    static_assert(std::size(values) == 19);
    for (int64_t value : values)
        states->SetState(CV50::str("add-value"), CV50::str::getFormatted("%d", value));
}
