// Level progression over real level files and a real preferences file: the level's pack and
// path elements and goals, bad files, committing a play or a shop visit, the dish of the day,
// the highest level's report, and the medals of the totals.
#include "shell/user_data.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fly_text.h"
#include "framework/level_files.h"
#include "framework/storage.h"
#include "online/prefs_db.h"
#include "shell/settings.h"
#include "shell/statistics.h"
#include "shell_test_support.h"

#include <tinyxml.h>

namespace {

// Writes small pack and path files into a scratch resources tree, scans them in, and drives the
// player data singleton through its public calls and fields. A test makes a level current with
// SetCurrLevelNum, which loads that level's elements and goals, then fills mCurrentRecord as a
// play would and commits it into the mode's mLevels entry. The current record and the stored one
// are separate, so the checks tell what a commit copies from what it leaves alone. Where saving
// matters, the settings are closed first and the file is read through a second database.
class LevelProgressionTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the files below are written under its mRoot. They
        // must all be in place before ScanForResources, and the settings and player data come
        // last.
        shelltest::ShellTest::SetUp();
        // Level2 has a goal and nothing else, so it shows how missing attributes read, while
        // level3 sets all four with distinct values, so a mixed-up pair would show.
        WriteLevelFile("pack3.xml", "<levels><level2 goal=\"100\"/>"
                                    "<level3 level_time=\"95.5\" goal=\"1500\" min_goal=\"800\" expert=\"2200\"/></levels>");
        // The expert pack has no level2, which leaves level3 without a previous element in that
        // mode even though it is not the world's first level.
        WriteLevelFile("pack_expert3.xml", "<levels><level3 goal=\"3000\"/></levels>");
        WriteLevelFile("path3.xml", "<world><path cell=\"16\"/></world>");
        WriteLevelFile("pack2.xml", "<levels><level1 goal=\"50\" expert=\"90\"/></levels>");
        WriteLevelFile("path2.xml", "<path/>");
        CV50::TFile::ScanForResources();
        TSettings::CreateSettings();
        mData = TUserData::GetInstance();
    }
    void TearDown() override
    {
        // The settings and statistics are singletons that would outlive the test, so they go
        // before the base fixture takes its folder down.
        TSettings::DeleteSettings();
        TStatistics::Delete();
        shelltest::ShellTest::TearDown();
    }

    // A file written after SetUp needs another ScanForResources before the game is asked for it,
    // as the tests below do.
    void WriteLevelFile(std::string const& name, std::string const& text)
    {
        fstest::WriteBytes(mRoot / "assets/config/levels" / name, text);
    }
    // Mode 0, the one current until a test runs SetCurrentGameMode. Its mLevels is indexed by the
    // whole level number, so level 23 is mLevels[23], not world and level apart.
    sModeInfo& Casual() { return mData->mModes[0]; }

    // Borrowed from the singleton, not owned. A test that deletes and recreates the settings has
    // to fetch it again before using it.
    TUserData* mData = nullptr;
};

TEST_F(LevelProgressionTest, ALevelReadsItsElementsAndGoalsFromItsWorldsFiles)
{
    // Worlds hold ten levels: 23 gives (23 - 1) / 10 + 1 = world 3 and (23 - 1) % 10 + 1 = level
    // 3, hence pack3.xml, path3.xml and the element level3.
    mData->SetCurrLevelNum(23);
    ASSERT_NE(mData->mLevelElement, nullptr);
    EXPECT_STREQ(mData->mLevelElement->Value(), "level3") << "the level within the world, not level23";
    ASSERT_NE(mData->mPrevLevelElement, nullptr);
    EXPECT_STREQ(mData->mPrevLevelElement->Value(), "level2");
    ASSERT_NE(mData->mPathElement, nullptr);
    EXPECT_STREQ(mData->mPathElement->Attribute("cell"), "16");
    EXPECT_FLOAT_EQ(mData->mLevelTimeConfig, 95.5f);
    EXPECT_FLOAT_EQ(mData->GetLevelTime(), 95.5f);
    EXPECT_EQ(mData->mLevelGoal, 1500);
    EXPECT_EQ(mData->mLevelMinGoal, 800);
    EXPECT_EQ(mData->mLevelExpert, 2200);

    mData->SetCurrLevelNum(22);
    EXPECT_EQ(mData->mLevelGoal, 100);
    EXPECT_EQ(mData->mLevelExpert, 0) << "a missing attribute reads as 0";
    EXPECT_FLOAT_EQ(mData->GetLevelTime(), 0.0f);

    // Level 11 is world 2, level 1, so this also moves from pack3.xml to pack2.xml.
    mData->SetCurrLevelNum(11);
    EXPECT_EQ(mData->mPrevLevelElement, nullptr) << "a world's first level has none before it";
    EXPECT_EQ(mData->mLevelGoal, 50);

    Run("SetCurrentGameMode(1)");
    // The level is made current again after the mode change, so that its goals are read from the
    // pack of the new mode.
    mData->SetCurrLevelNum(23);
    EXPECT_EQ(mData->mLevelGoal, 3000) << "the expert pack";
    EXPECT_EQ(mData->mPrevLevelElement, nullptr);
}

TEST_F(LevelProgressionTest, MissingOrBrokenLevelFilesGiveZerosAndTheCheckNamesThem)
{
    WriteLevelFile("pack4.xml", "<levels><level5 goal=\"7\"");
    WriteLevelFile("path5.xml", "<nopath/>");
    WriteLevelFile("pack5.xml", "<levels><level4 goal=\"7\"/></levels>");
    CV50::TFile::ScanForResources();
    struct Case {
        unsigned level;
    } cases[] = {
        {35}, // a pack that does not parse, a missing path file
        {45}, // no element level5, a path file without "path": null elements
        {55}, // no files at all
    };
    for (Case const& c : cases) {
        // Each case starts from a level whose elements and goals are all set, so values left over
        // from it would fail the null and zero checks below.
        mData->SetCurrLevelNum(23);
        testing::internal::CaptureStderr();
        mData->SetCurrLevelNum(c.level);
        const std::string output = testing::internal::GetCapturedStderr();
        // The player data reads quietly: the level's check names the fault before the level starts.
        EXPECT_EQ(output.find("ERROR: "), std::string::npos) << c.level << output;
        // Splits the number as the game does: 35 is world 4, level 5. Subtracting 1 first keeps a
        // tenth level in its own world, so 20 is world 2, level 10, and not world 3, level 0.
        const CV50::str fault = levelFiles::Problem(int(c.level - 1) / 10 + 1, 0, int(c.level - 1) % 10 + 1,
                                                    [](int, int) { return true; });
        EXPECT_GT(fault.bytes(), 0u) << c.level << ": the check refuses the level";
        EXPECT_EQ(mData->GetCurrLevelNum(), c.level);
        EXPECT_EQ(mData->mLevelElement, nullptr) << c.level;
        EXPECT_EQ(mData->mPathElement, nullptr) << c.level;
        EXPECT_EQ(mData->mLevelGoal, 0) << c.level;
        EXPECT_EQ(mData->mLevelExpert, 0) << c.level;
        EXPECT_FLOAT_EQ(mData->GetLevelTime(), 0.0f) << c.level;
    }

    // A broken file is named once, however often the level is made current.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        mData->SetCurrLevelNum(35);
    const std::string again = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.find("ERROR: "), std::string::npos) << again;
    EXPECT_EQ(mData->mLevelGoal, 0);

    // intro.xml: missing gives 0 and an error; broken the same (in a game that never read it);
    // the fields keep their values.
    for (const char* intro : {static_cast<const char*>(nullptr), "<pictures><level55"}) {
        if (intro) {
            WriteLevelFile("intro.xml", intro);
            CV50::TFile::ScanForResources();
            // New settings stand for a fresh game that has not looked for intro.xml yet. The
            // player data is fetched again and the level set anew, since neither carries over.
            TSettings::DeleteSettings();
            TSettings::CreateSettings();
            mData = TUserData::GetInstance();
            mData->SetCurrLevelNum(55);
        }
        // A marker value: if the failed read touched the field, the name would no longer match.
        mData->mIntroPicture = CV50::str("kept.png");
        testing::internal::CaptureStderr();
        EXPECT_EQ(mData->IsIntroPictureRequired(), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
        EXPECT_EQ(mData->GetIntroPictureName(), CV50::str("kept.png"));
    }
}

TEST_F(LevelProgressionTest, ALevelIsWonAtItsGoalAndNeverWithoutOne)
{
    // The scores sit on both sides of each limit: 49 misses the goal of 50 and 50 meets it. A
    // limit of 0 means there is none, so 100 on level 22 earns no expert score and even 1000 on
    // level 55 does not win.
    struct Case {
        unsigned level; // 11: goal 50, expert 90; 22: goal 100, no expert; 55: no files
        int32_t score;
        bool won, expert;
    } cases[] = {{11, 49, false, false}, {11, 50, true, false}, {11, 90, true, true}, {22, 0, false, false},
                 {22, 100, true, false}, {55, 0, false, false}, {55, 1000, false, false}};
    for (Case const& c : cases) {
        mData->SetCurrLevelNum(c.level);
        mData->mCurrentRecord.mLevelScore = c.score;
        EXPECT_EQ(mData->GetLevelWin(), c.won ? 1u : 0u) << c.level << " at " << c.score;
        EXPECT_EQ(mData->GetExpertAchieved(), c.expert ? 1u : 0u) << c.level << " at " << c.score;
    }
}

TEST_F(LevelProgressionTest, APlayKeepsItsScoreAndTheBestOneAndSaves)
{
    Run("CreateNewUser('Tansy')");
    mData->SetCurrLevelNum(23);
    Casual().mLevels[23].mLevelHighScore = 1200;
    Casual().mLevels[22].mLevelHighScore = 300;
    // The current record still has score 0 here. The commit is made to recompute the total from
    // the best scores set by hand: 1200 + 300 = 1500.
    mData->UpdateLevelData(false);
    const int total = Casual().mTotalScore;
    EXPECT_EQ(total, 1500);

    // Making the level current again starts a new play with a clean record, which is why the last
    // commit of this test stores a score of 0.
    mData->SetCurrLevelNum(23);
    mData->mCurrentRecord.mLevelScore = 900;
    mData->mCurrentRecord.mCustomersLostOnDriveThrough = 2;
    mData->mCurrentRecord.mBurnCount = 3;
    mData->mCurrentRecord.mUpgCoffee = 2;
    mData->UpdateLevelData(false);
    // A reference into the stored record, so the later checks see each new commit without looking
    // it up again.
    TLevelData const& record = Casual().mLevels[23];
    EXPECT_EQ(record.mLevelScore, 900);
    EXPECT_EQ(record.mLevelHighScore, 1200);
    EXPECT_EQ(record.mCustomersLostOnDriveThrough, 2);
    EXPECT_EQ(record.mBurnCount, 3);
    EXPECT_EQ(record.mUpgCoffee, 2);
    EXPECT_EQ(record.mExpertCollected, 0) << "900 is below the expert score 2200";
    EXPECT_EQ(Casual().mTotalScore, total);

    // A better play raises the best score and the total and collects the expert score for good.
    mData->SetCurrLevelNum(23);
    mData->mCurrentRecord.mLevelScore = 2500;
    // 2500 beats both the old best of 1200 and the expert score of 2200. The total takes the new
    // best in place of the old one: 2500 + 300 = 2800.
    mData->UpdateLevelData(false);
    EXPECT_EQ(record.mLevelHighScore, 2500);
    EXPECT_EQ(Casual().mTotalScore, 2800);
    mData->SetCurrLevelNum(23);
    mData->UpdateLevelData(false);
    EXPECT_EQ(record.mExpertCollected, 1) << "never cleared again";
    EXPECT_EQ(record.mLevelScore, 0);

    // What was committed is in the file: a second database reads it back.
    TSettings::DeleteSettings();
    CV50::TPrefsDB prefs(false);
    EXPECT_EQ(prefs.GetInt(CV50::str("230_levelhighscore"), 0, 0), 2500);
    EXPECT_EQ(prefs.GetInt(CV50::str("230_upgcoffee"), 0, 0), 2);
}

TEST_F(LevelProgressionTest, TheShopKeepsPurchasesOnlyAndClearsTheDishesOfTheDay)
{
    Run("CreateNewUser('Tansy')");
    cDataContainer* blackboard = cDataContainer::GetInstance();
    for (const char* key : {"dd_type_1", "dd_type_2", "dd_count_1", "dd_count_2"})
        blackboard->SetInt(CV50::str(key), 4);
    mData->SetCurrLevelNum(23);
    // The stored record gets scores that differ from the current record's 2500, so a shop commit
    // that copied the score or raised the best would be seen.
    Casual().mLevels[23].mLevelScore = 700;
    Casual().mLevels[23].mLevelHighScore = 1200;
    mData->mCurrentRecord.mLevelScore = 2500;
    mData->mCurrentRecord.mCustomersServed = 9;
    mData->mCurrentRecord.mUpgJukebox = 1;
    mData->UpdateLevelData(true);
    TLevelData const& record = Casual().mLevels[23];
    EXPECT_EQ(record.mUpgJukebox, 1);
    EXPECT_EQ(record.mLevelScore, 700);
    EXPECT_EQ(record.mLevelHighScore, 1200);
    EXPECT_EQ(record.mCustomersServed, 0);
    for (const char* key : {"dd_type_1", "dd_type_2", "dd_count_1", "dd_count_2"})
        EXPECT_EQ(blackboard->GetInt(CV50::str(key), -1, contentNumber::kAmount), 0) << key;

    TSettings::DeleteSettings();
    CV50::TPrefsDB prefs(false);
    EXPECT_EQ(prefs.GetInt(CV50::str("230_upgjukebox"), 0, 0), 1) << "saved";
}

TEST_F(LevelProgressionTest, TheDishOfTheDayGoesIntoTheLevelsRecord)
{
    mData->SetCurrLevelNum(23);
    mData->mCurrentRecord.mDishDay1Type = 5;
    mData->mCurrentRecord.mDishDay2Type = 6;
    mData->mCurrentRecord.mDishDay1Count = 3;
    mData->mCurrentRecord.mDishDay2Count = 1;
    // A score set only to show that it stays behind: UpdateDishDay copies the four dish fields and
    // nothing else of the record.
    mData->mCurrentRecord.mLevelScore = 400;
    mData->UpdateDishDay();
    TLevelData const& record = Casual().mLevels[23];
    EXPECT_EQ(record.mDishDay1Type, 5);
    EXPECT_EQ(record.mDishDay2Type, 6);
    EXPECT_EQ(record.mDishDay1Count, 3);
    EXPECT_EQ(record.mDishDay2Count, 1);
    EXPECT_EQ(record.mLevelScore, 0);
}

TEST_F(LevelProgressionTest, OnlyAStoredHighestLevelIsReported)
{
    mData->SetHighLevelNum(7, false, false);
    // Drops the report that storing 7 made, so that what is collected from here on comes from the
    // calls below.
    mStates.clear();
    mData->SetHighLevelNum(5, false, false);
    EXPECT_EQ(mData->GetHighLevelNum(), 7u);
    EXPECT_TRUE(Values("LatestLevelStory").empty());
    // With the second argument true even a lower level is stored and reported. That brings the
    // highest down to 5, and the 9 after it is reported as a rise.
    mData->SetHighLevelNum(5, true, false);
    mData->SetHighLevelNum(9, false, true);
    EXPECT_EQ(Values("LatestLevelStory"), (std::vector<std::string>{"5", "9"}));
}

TEST_F(LevelProgressionTest, TheApprenticeStartsAndIsCounted)
{
    mData->SetCurrLevelNum(23);
    Run("StartApprentice()");
    EXPECT_TRUE(mData->mCurrentRecord.mApprenticeActive);
    EXPECT_EQ(TStatistics::GetInstance()->GetApprenticeUsed(), 1);
    // Its message flies as an effect of its own, which the running screen removes in the end.
    EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 1u);
    // No screen runs in this test to remove the message, and the live effects are kept outside the
    // fixture, so it is destroyed by hand.
    TStorage<TFHFlyText>::DestroyAll();
}

TEST_F(LevelProgressionTest, TheTotalsOfBothStoriesEarnMedalSevenAbove350000)
{
    // The sum has to be above the limit: 350000 exactly earns nothing, while 200000 + 150001 =
    // 350001 does, though neither story reaches it alone.
    struct Case {
        int casual, expert;
        bool medal;
    } cases[] = {{350000, 0, false}, {200000, 150001, true}, {0, 350001, true}, {-1, 1, false}};
    for (Case const& c : cases) {
        // Medals count from 1 and the array from 0, so entry 6 is medal 7. It is cleared because a
        // medal earned in one case would still be there in the next.
        mData->mMedals[6] = 0;
        Casual().mTotalScore = c.casual;
        mData->mModes[1].mTotalScore = c.expert;
        mData->LogHighScore();
        EXPECT_EQ(mData->HasMedal(7), c.medal) << c.casual << " + " << c.expert;
    }
}

TEST_F(LevelProgressionTest, EarningAllMedalsRaisesTheNewMedalFlagOnce)
{
    // Medal 5 is already held, so the first call meets a mix of held and new medals. The second
    // finds nothing new to give and leaves the flag down.
    mData->mMedals[4] = 1;
    mData->EarnAllMedals();
    for (int medal = 1; medal <= TUserData::kMedals; ++medal)
        EXPECT_TRUE(mData->HasMedal(medal)) << medal;
    EXPECT_TRUE(mData->mNewMedal);
    mData->mNewMedal = false;
    mData->EarnAllMedals();
    EXPECT_FALSE(mData->mNewMedal);
}

} // namespace
