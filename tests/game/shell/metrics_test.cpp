// The metrics records through the real metrics handler into "metrics.txt": the session block,
// screen timers, the event records and the level's record with its statistics.
#include "shell/metrics.h"

#include "online/metrics_handler.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "shell_test_support.h"

#include <regex>

namespace {

// Checks the text that the metrics calls leave in the report file. The fixture starts from an
// empty state store, registers a handler that reads its time from mNow, points the user and common
// folders into the scratch folder and puts the player on level 12. A test calls the static
// TMetrics functions, moves mNow where time matters, and matches the lines read back from disk.
// The session block appears once the store is deleted, while event and level records can be read
// while it is still alive. The timer test logs state changes instead of reading the file.
class MetricsTest : public screentest::WindowScriptTest {
protected:
    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        CV50::TPlatform::SetConfig(CV50::str("computerid"), CV50::str("pc42"));
        CV50::TGameState::Delete();
        // The handler the platform makes when metrics are on, on a clock the test moves.
        CV50::TGameState::RegisterHandler(new CV50::TEarlyglanceHandler([this] { return mNow; }));
        Store().SetState(CV50::str("userdatadir"), CV50::str((mRoot / "user").c_str()));
        Store().SetState(CV50::str("commondatadir"), CV50::str((mRoot / "common").c_str()));
        mData = TUserData::Create(nullptr);
        mData->SetCurrLevelNum(12);
    }
    void TearDown() override
    {
        TUserData::Delete();
        TStatistics::Delete();
        // The registered handler's clock captures this fixture, so the store that owns the handler
        // goes before the fixture does.
        CV50::TGameState::Delete();
        CV50::TPlatform::SetConfig(CV50::str("computerid"), CV50::str(""));
        screentest::WindowScriptTest::TearDown();
    }

    CV50::TGameState& Store() { return *CV50::TGameState::GetInstance(); }
    std::string Report() const { return fstest::ReadBytes(mRoot / "user" / "metrics.txt"); }
    // The report line of the record: its name, the time stamp, its seconds, then the values
    // (texts quoted).
    static std::regex Line(std::string const& name, std::string const& values)
    {
        // The values go into the pattern unescaped, so they may hold regex syntax, and a text with
        // special characters must be escaped by the caller.
        return std::regex(name + R"(,\d\d\.\d\d\.\d{4},\d\d:\d\d:\d\d,\d+,)" + values + "\r\n");
    }

    // In milliseconds: moving it by 42000 shows up as 42 in a level record.
    unsigned mNow = 1000;
    TUserData* mData = nullptr;
};

TEST_F(MetricsTest, TheSessionBlockIsWrittenAtShutdownWithTwelveValues)
{
    TMetrics::Initialize();
    EXPECT_EQ(Store().GetState(CV50::str("NumStoryModeStart")), CV50::str("0"));
    TMetrics::SetMusicState(3);
    mNow += 5000;
    // Deleting the store is what ends the session here, so it has to come before the report is
    // read.
    CV50::TGameState::Delete();
    const std::string report = Report();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(report, match, std::regex("SessionData,[^\r]*\r\n"))) << report;
    const std::string line = match.str();
    // The computer id, then the build's version.
    const std::string version = std::regex_replace(std::string(FRYHAVEN_VERSION), std::regex(R"(\.)"), R"(\.)");
    // Twelve values: the quoted id, the version, one number, six more, then 0, an empty text and
    // the music state 3 set above. The dots of the version were escaped so that they match only
    // dots.
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(,"pc42",)" + version + R"(,\d+(,\d+){6},0,"",3\r\n$)"))) << line;
}

TEST_F(MetricsTest, EventRecordsCarryTheComputerIdAndTheCurrentLevel)
{
    // Times are given in milliseconds and reported in seconds: 1500 becomes 2, and the negative
    // last argument is reported as 0.
    TMetrics::TutorialTextExit(1, 2, 1500, -4);
    // The fractions are rounded up, and the second and third change places: 1.2, 2.2, 3.2 are
    // reported as 2, 4, 3.
    TMetrics::CustomerExit(7, 8, 9, 1.2f, 2.2f, 3.2f, 4.2f, 5.2f, 6.2f, 10);
    TMetrics::MinigamePlateEnd(4, 5, 6);
    TMetrics::PurchaseItem(CV50::str("jukebox"), 12, 300, 150);
    TMetrics::InventoryExit(1, 2, 3, 4, 5, 6, 7, 8);
    const std::string report = Report();
    EXPECT_TRUE(std::regex_search(report, Line("TutorialTextExit", "\"pc42\",12,1,2,2,0"))) << report;
    EXPECT_TRUE(std::regex_search(report, Line("CustomerExit", "\"pc42\",12,7,8,9,2,4,3,5,6,7,10"))) << report;
    EXPECT_TRUE(std::regex_search(report, Line("MinigamePlateEnd", "\"pc42\",12,4,5,6"))) << report;
    EXPECT_TRUE(std::regex_search(report, Line("InventoryChosenStory", "\"pc42\",12,\"jukebox\",150,300"))) << report;
    EXPECT_TRUE(std::regex_search(report, Line("InventoryExit", "\"pc42\",12,1,2,3,4,5,6,7,8"))) << report;

    // The endless modes send no event records.
    const std::string before = Report();
    mData->mGameMode = 2;
    TMetrics::TutorialTextExit(1, 0, 100, 0);
    TMetrics::ExitStoryLevel(TMetrics::kGoalReached);
    EXPECT_EQ(Report(), before);
}

TEST_F(MetricsTest, TheLevelRecordCarriesItsTimeResultAndNineteenStatistics)
{
    // The score of 900 stays below this limit, so the first record keeps the reason passed in,
    // reported as 2.
    mData->mLevelExpert = 2000;
    mData->mCurrentRecord.mLevelScore = 900;
    mData->mModes[0].mTutorialSkip = 1;
    TStatistics* statistics = TStatistics::GetInstance();
    statistics->SetDishDayFromStart(2);
    statistics->CustomerLeft(false, 9);
    // Starts the level's timer, so it must run before the clock moves.
    TMetrics::SwitchToStory();
    mNow += 42000;
    TMetrics::ExitStoryLevel(TMetrics::kGoalMissed);
    // Departures, the 9-or-10 bucket, fifteen empty counters, the dishes at start, none used,
    // then the blackboard's skipped mini-game.
    std::string statisticsValues = "1,1,";
    for (int i = 0; i < 15; ++i)
        statisticsValues += "0,";
    // With the two leading ones and the fifteen zeros this makes twenty values: nineteen
    // statistics and the mini-game.
    statisticsValues += "2,0,0";
    EXPECT_TRUE(std::regex_search(Report(), Line("LevelCompleteStory", "\"pc42\",12,42,2,1,900,900," + statisticsValues)))
        << Report();

    // Reaching the expert score reports 0 as the reason.
    mData->mCurrentRecord.mLevelScore = 2500;
    // The clock has not moved since the first record, so the time is 42 again: writing a record
    // clears the statistics but not the level's time.
    TMetrics::ExitStoryLevel(TMetrics::kGoalMissed);
    std::string cleared;
    for (int i = 0; i < 20; ++i)
        cleared += i ? ",0" : "0";
    EXPECT_TRUE(std::regex_search(Report(), Line("LevelCompleteStory", "\"pc42\",12,42,0,1,2500,2500," + cleared)))
        << Report() << "the statistics were cleared after the first record";
}

TEST_F(MetricsTest, SwitchingScreensStopsEveryTimerAndStartsOne)
{
    shelltest::StateLog log;
    CV50::TGameState::RegisterHandler(new shelltest::StateLogHandler(log));
    TMetrics::SwitchToStory();
    EXPECT_EQ(log.back(), "level12=1");
    EXPECT_EQ(log[log.size() - 2], "StoryModePlayTime=1");
    log.clear();
    TMetrics::SwitchToMainMenu();
    // The stops come first, also for timers that were not running. MainMenuScreenTime is in both
    // groups, so starting it before the stops would leave it off.
    EXPECT_EQ(log, (shelltest::StateLog{"StoryModePlayTime=0", "MainMenuScreenTime=0", "ComicScreenTime=0",
                                        "HelpScreenTime=0", "UpgradeScreenTime=0", "MiniGameTime=0", "level12=0",
                                        "MainMenuScreenTime=1"}));
}

} // namespace
