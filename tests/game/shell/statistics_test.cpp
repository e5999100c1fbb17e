// The level statistics: departures by mood, combos, bounded tables, and the nineteen values
// they add to the level's record.
#include "shell/statistics.h"

#include "shell_test_support.h"

#include <climits>

namespace {

// Feeds events to the TStatistics singleton and checks the text values it hands to the level's
// record. Dump empties mStates first, so it returns just the "add-value" entries of its own
// DumpData call. Because the counts live in the singleton, TearDown deletes it, and a later test
// does not start with the counts of an earlier one.
class StatisticsTest : public shelltest::ShellTest {
protected:
    void TearDown() override
    {
        TStatistics::Delete();
        shelltest::ShellTest::TearDown();
    }

    std::vector<std::string> Dump()
    {
        mStates.clear();
        TStatistics::GetInstance()->DumpData();
        return Values("add-value");
    }
};

TEST_F(StatisticsTest, ALevelStartReportsItsDishesOfTheDayOnly)
{
    // One departure and one combo are counted before ClearData, so a clear that missed a table
    // would leave a value other than 0.
    TStatistics* statistics = TStatistics::GetInstance();
    statistics->CustomerLeft(true, 0);
    statistics->ComboPay(1);
    statistics->SetLevelNumber(14);
    statistics->ClearData();
    statistics->SetDishDayFromStart(2);
    std::vector<std::string> expected(19, "0");
    // The index is zero-based, so this is value 18 in the numbering used by the next test.
    expected[17] = "2";
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(statistics->GetLevelNumber(), 14) << "the level number survives a clear";
}

TEST_F(StatisticsTest, EachEventLandsInItsValue)
{
    // The trailing numbers are one-based positions in the dump. Value 1 is the total of
    // departures: six single calls and the four moods of the loop make 10.
    TStatistics* statistics = TStatistics::GetInstance();
    statistics->CustomerLeft(true, 0);   // 7, 8
    statistics->CustomerLeft(false, 0);  // 7, 9
    statistics->CustomerLeft(false, 8);  // 3
    statistics->CustomerLeft(true, 10);  // 2
    statistics->CustomerLeft(true, 6);   // 4
    statistics->CustomerLeft(true, 3);   // 5
    for (int mood : {1, 2, 11, -1})      // 6
        statistics->CustomerLeft(true, mood);
    statistics->ComboDeliver(0);         // 10
    statistics->ComboClear(0);           // 10
    statistics->ComboPay(1);             // 11
    statistics->ComboDeliver(2);         // 12
    statistics->ComboPay(3);             // 13
    statistics->ComboClear(4);           // 13
    statistics->ComboColor(1, 0);        // 14
    statistics->ComboColor(5, 1);        // 15
    statistics->ComboColor(3, 2);        // 16
    statistics->ComboColor(2, 3);        // 17
    statistics->ComboColor(2, 4);        // 17
    statistics->DishDayUsed();           // 19
    statistics->FoodWarmerUsed();        // counted, never reported
    statistics->ApprenticeUsed();
    EXPECT_EQ(Dump(), (std::vector<std::string>{"10", "1", "1", "1", "1", "4", "2", "1", "1", "2", "1", "1", "2", "1",
                                                "1", "1", "2", "0", "1"}));
    EXPECT_EQ(statistics->GetApprenticeUsed(), 1);
}

TEST_F(StatisticsTest, IndexesOutsideTheTablesCountNothing)
{
    TStatistics* statistics = TStatistics::GetInstance();
    for (int index : {-1, 5, INT_MIN, INT_MAX}) {
        statistics->ComboDeliver(index);
        statistics->ComboPay(index);
        statistics->ComboClear(index);
    }
    // Rows 1 to 5 and columns 0 to 4 are the valid ones, as the previous test uses them. Each pair
    // here breaks one bound or both, for example {2, 5} by its column and {6, 0} by its row.
    const int colors[][2] = {{2, 5}, {0, 0}, {6, 0}, {1, -1}, {-1, 2}, {INT_MAX, 1}, {1, INT_MIN}};
    for (auto const& [row, column] : colors)
        statistics->ComboColor(row, column);
    EXPECT_EQ(Dump(), std::vector<std::string>(19, "0"));
}

} // namespace
