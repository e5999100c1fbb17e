// The player data model: new-profile defaults, level records, money for the shop, the
// bookkeeping of the current and highest level, and the medals that follow from the records.
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Exercises the player data in memory, with no preferences behind it. Tests write level records
// straight into mModes, then make a level current or ask for a medal check, and compare the world,
// the current and previous records, the cash and the medals that follow. Most state hangs on the
// selected mode, so tests that switch set the mode before the call. A fresh instance for each test
// matters because medals, once earned, stay.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { mData = TUserData::Create(nullptr); }
    void TearDown() override { TUserData::Delete(); }

    std::vector<int> Medals() const
    {
        std::vector<int> earned;
        // Medal numbers start at 1, and the list comes out in rising order, so tests can compare
        // it with a literal list.
        for (int medal = 1; medal <= TUserData::kMedals; ++medal)
            if (mData->HasMedal(medal))
                earned.push_back(medal);
        return earned;
    }

    TUserData* mData = nullptr;
};

// Every saved field of a record holds its initial value.
void ExpectInitialRecord(TLevelData const& record)
{
    for (TLevelData::TSavedField const& field : TLevelData::SavedFields()) {
        // The fields are told apart by their member pointers, so a field added to the table is
        // expected to start at 0 unless it is named here.
        const bool startsAtOne = field.mField == &TLevelData::mUpgTansy || field.mField == &TLevelData::mUpgVovar
                                 || field.mField == &TLevelData::mCounters;
        EXPECT_EQ(record.*field.mField, startsAtOne ? 1 : 0) << field.mSuffix;
    }
}

TEST_F(UserDataTest, ANewProfileStartsAtTheFirstLevel)
{
    for (sModeInfo const& mode : mData->mModes) {
        EXPECT_EQ(mode.mCurLevel, 1u);
        EXPECT_EQ(mode.mHighLevel, 0u);
        // Entry 0 is included: the array is indexed by level number and has one entry more than
        // there are levels.
        for (int level = 0; level <= sModeInfo::kLevels; ++level)
            ExpectInitialRecord(mode.mLevels[level]);
        for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
            EXPECT_EQ(mode.mComics[comic - 1], 0) << "comics start unseen";
    }
    EXPECT_EQ(mData->mWorld, 1);
    EXPECT_EQ(mData->mLevelInWorld, 1);
    EXPECT_EQ(mData->GetIntroPictureOffX(), 0);
    EXPECT_EQ(mData->GetIntroPictureOffY(), 0);
    EXPECT_EQ(mData->mCurrentRecord.mApprenticeWorkFraction, 0.0f);
    EXPECT_TRUE(Medals().empty());
    EXPECT_FALSE(mData->mNewMedal);
}

TEST_F(UserDataTest, AssignmentPassesOnPurchasesOnly)
{
    TLevelData source;
    source.mUpgTansy = 3;
    source.mUpgSpare4 = 2;
    source.mCounters = 2;
    source.mBurnCount = 4;
    source.mApprenticeMax = 10;
    source.mApprenticeProgress = 6;
    source.mLevelScore = 900;
    source.mDishDay1Count = 5;
    source.mCustomersServed = 12;
    source.mApprenticeWorkFraction = 0.5f;
    TLevelData target;
    // The target gets values of its own, so the test can tell what is kept, what is copied and
    // what is cleared. The best score and the expert mark stay, while the active apprentice is
    // switched off.
    target.mLevelHighScore = 1200;
    target.mExpertCollected = 1;
    target.mApprenticeActive = true;
    target = source;
    EXPECT_EQ(target.mUpgTansy, 3);
    EXPECT_EQ(target.mUpgSpare4, 2);
    EXPECT_EQ(target.mCounters, 2);
    EXPECT_EQ(target.mBurnCount, 4);
    EXPECT_EQ(target.mApprenticeMax, 10);
    EXPECT_EQ(target.mApprenticeProgress, 6);
    EXPECT_EQ(target.mLevelScore, 0);
    EXPECT_EQ(target.mLevelHighScore, 1200);
    EXPECT_EQ(target.mExpertCollected, 1);
    EXPECT_EQ(target.mDishDay1Count, 0);
    EXPECT_EQ(target.mCustomersServed, 0);
    EXPECT_EQ(target.mApprenticeWorkFraction, 0.0f);
    EXPECT_FALSE(target.mApprenticeActive);
}

TEST_F(UserDataTest, ApprenticeProgressStopsAtItsMaximum)
{
    TLevelData record;
    record.mApprenticeMax = 10;
    record.SetApprenticeProgress(4);
    EXPECT_EQ(record.mApprenticeProgress, 4);
    // 25 is cut to the maximum of 10, and the later 3 does not bring a finished apprentice back
    // down.
    record.SetApprenticeProgress(25);
    EXPECT_EQ(record.mApprenticeProgress, 10);
    record.SetApprenticeProgress(3);
    EXPECT_EQ(record.mApprenticeProgress, 10);
}

TEST_F(UserDataTest, CashIsTheBestScoresOfTheWorldsEarlierLevels)
{
    sModeInfo& casual = mData->mModes[0];
    // Levels on both sides of the world's range have scores as well, so a sum that reaches back to
    // level 10 or on to level 15 gives a wrong number.
    for (int level = 1; level <= 20; ++level)
        casual.mLevels[level].mLevelHighScore = level * 100;
    mData->SetCurrLevelNum(15);
    EXPECT_EQ(mData->GetCash(), 1100 + 1200 + 1300 + 1400);
    // The first level of a world has no earlier level in it, so there is nothing to spend.
    mData->SetCurrLevelNum(11);
    EXPECT_EQ(mData->GetCash(), 0);
    mData->SetCurrLevelNum(1);
    EXPECT_EQ(mData->GetCash(), 0);

    // Hostile scores neither overflow nor go negative.
    for (int level = 11; level <= 14; ++level)
        casual.mLevels[level].mLevelHighScore = INT_MAX;
    mData->SetCurrLevelNum(15);
    // Four times INT_MAX does not fit an int, so the sum stops at INT_MAX.
    EXPECT_EQ(mData->GetCash(), INT_MAX);
    // No level is made current after this change, so the 0 below also shows that the cash is
    // worked out from the records at each call.
    for (int level = 11; level <= 14; ++level)
        casual.mLevels[level].mLevelHighScore = INT_MIN;
    EXPECT_EQ(mData->GetCash(), 0);
}

TEST_F(UserDataTest, WorldsAndComicsOutsideTheirRangesAddressNothing)
{
    sModeInfo& casual = mData->mModes[0];
    casual.mWorldShown[0] = 1;
    // World n counts as passed once the highest level reaches its last level, n * 10: 10 passes
    // world 1 but not world 2, and 60 passes world 6.
    casual.mHighLevel = 10;
    EXPECT_TRUE(mData->IsWorldShowed(1));
    EXPECT_FALSE(mData->IsWorldShowed(2));
    EXPECT_TRUE(mData->IsWorldPassed(1));
    EXPECT_FALSE(mData->IsWorldPassed(2));
    casual.mHighLevel = 60;
    EXPECT_TRUE(mData->IsWorldPassed(6));
    for (int world : {0, 7, -1, INT_MIN})
        EXPECT_FALSE(mData->IsWorldShowed(world)) << world;

    EXPECT_TRUE(mData->IsNeedShowComics(0));
    mData->ComicsShowed(0);
    EXPECT_EQ(casual.mSkipMiniGame, 1) << "comic 0 is the skip-mini-game flag";
    mData->ComicsShowed(7);
    EXPECT_EQ(casual.mComics[6], 1);
    // Cleared so that a comic outside the range that fell through to the flag of comic 0 would be
    // noticed.
    casual.mSkipMiniGame = 0;
    for (int comic : {8, -1, INT_MAX}) {
        mData->ComicsShowed(comic);
        EXPECT_FALSE(mData->IsNeedShowComics(comic)) << comic;
    }
    EXPECT_EQ(casual.mSkipMiniGame, 0);
    EXPECT_EQ(std::vector<int>(casual.mComics, casual.mComics + 7), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    // A write beyond the comics could land in another field of the mode, so one that no call here
    // should touch is checked too.
    EXPECT_EQ(casual.mHeaterTutorialShowed, 0);
}

TEST_F(UserDataTest, MakingALevelCurrentPreparesItsRecords)
{
    sModeInfo& casual = mData->mModes[0];
    // Level 11 opens world 2, so making it current throws away the planted upgrade but keeps the
    // best score and the dish type.
    casual.mLevels[11].mUpgCoffee = 2;
    casual.mLevels[11].mLevelHighScore = 700;
    casual.mLevels[11].mDishDay2Type = 9;
    mData->SetCurrLevelNum(11);
    EXPECT_EQ(mData->mWorld, 2);
    EXPECT_EQ(mData->mLevelInWorld, 1);
    EXPECT_EQ(casual.mLevels[11].mUpgCoffee, 0) << "a world starts from the initial upgrades";
    EXPECT_EQ(casual.mLevels[11].mLevelHighScore, 700);
    EXPECT_EQ(mData->mCurrentRecord.mLevelHighScore, 700);
    EXPECT_EQ(mData->mCurrentRecord.mDishDay2Type, 9);
    EXPECT_EQ(Medals(), std::vector<int>{9});
    EXPECT_TRUE(mData->mNewMedal);

    // Planted again because the step before reset it. The different values 1 and 2 show which
    // level the previous and the current record came from.
    casual.mLevels[11].mUpgCoffee = 1;
    casual.mLevels[12].mUpgCoffee = 2;
    // A score left over from the level just played, which must not carry over into the next one.
    mData->mCurrentRecord.mLevelScore = 55;
    mData->SetCurrLevelNum(12);
    EXPECT_FALSE(mData->mNewMedal) << "medal 9 was earned before";
    EXPECT_EQ(mData->mLevelInWorld, 2);
    EXPECT_EQ(mData->mCurrentRecord.mUpgCoffee, 2);
    EXPECT_EQ(mData->mPreviousRecord.mUpgCoffee, 1);
    EXPECT_EQ(mData->mCurrentRecord.mLevelScore, 0);

    // Neither number is a level, so level 12 stays current. Still, 61 has an effect, since it
    // completes the story and brings medals 1, 19 and 22 into the list below.
    for (unsigned level : {0u, 61u}) {
        mData->SetCurrLevelNum(level);
        EXPECT_EQ(mData->GetCurrLevelNum(), 12u) << level;
    }
    EXPECT_EQ(Medals(), (std::vector<int>{1, 9, 19, 22})) << "19: nothing burnt in the casual story";
}

TEST_F(UserDataTest, CompletingBothStoriesEarnsTheirMedals)
{
    mData->mModeIndex = mData->mGameMode = 1;
    // One past the last level reports the end of the story. The current level does not move, but
    // the medals are checked.
    mData->SetCurrLevelNum(61);
    EXPECT_EQ(mData->GetCurrLevelNum(), 1u);
    EXPECT_EQ(Medals(), (std::vector<int>{2, 23}));
    mData->mModeIndex = mData->mGameMode = 0;
    mData->SetCurrLevelNum(61);
    EXPECT_EQ(Medals(), (std::vector<int>{1, 2, 3, 19, 22, 23}));
    EXPECT_TRUE(mData->mNewMedal);
    // The same completion again earns nothing new, so the flag set by the call before has to be
    // taken back.
    mData->SetCurrLevelNum(61);
    EXPECT_FALSE(mData->mNewMedal);
}

TEST_F(UserDataTest, TheHighestLevelRisesUnlessForced)
{
    mData->SetHighLevelNum(7, false, false);
    mData->SetHighLevelNum(5, false, false);
    EXPECT_EQ(mData->GetHighLevelNum(), 7u);
    // The second argument lets the number fall. Without it, 5 after 7 is ignored.
    mData->SetHighLevelNum(5, true, false);
    EXPECT_EQ(mData->GetHighLevelNum(), 5u);
    EXPECT_EQ(mData->mModes[1].mHighLevel, 0u);
    // The third argument sets both modes, and here it also lowers the casual mode from 5 to 3
    // although the second argument is false.
    mData->SetHighLevelNum(3, false, true);
    EXPECT_EQ(mData->mModes[0].mHighLevel, 3u);
    EXPECT_EQ(mData->mModes[1].mHighLevel, 3u);
}

TEST_F(UserDataTest, RecordMedalsFollowTheCurrentModesRecords)
{
    sModeInfo& casual = mData->mModes[0];
    for (int level = 1; level <= 60; ++level)
        casual.mLevels[level].mExpertCollected = 1;
    casual.mHighLevel = 60;
    // One short of what medal 20 needs. The single dish added to level 1 below brings the sum over
    // the levels to 500, so the count is taken over the whole story and not per level.
    casual.mLevels[60].mDishDay1Count = 499;
    mData->CheckForMedals();
    EXPECT_EQ(Medals(), (std::vector<int>{24, 25, 26, 27, 28, 29})) << "no medal 4 before the story is completed";

    casual.mLevels[1].mDishDay1Count = 1;
    // 61 marks the story as completed, and together with the expert marks on all levels it brings
    // medal 4.
    casual.mHighLevel = 61;
    casual.mLevels[5].mCustomersLostOnDriveThrough = 1;
    mData->CheckForMedals();
    EXPECT_EQ(Medals(), (std::vector<int>{4, 20, 24, 25, 26, 27, 28, 29}));

    // In the expert mode neither the casual records nor the casual burn counts count.
    mData->mModeIndex = 1;
    mData->mMedals[0] = 1;
    // With the one loss removed, the casual records no longer stand in the way of medal 30, so its
    // absence below comes from the mode.
    mData->mModes[0].mLevels[5].mCustomersLostOnDriveThrough = 0;
    mData->SetCurrLevelNum(61);
    EXPECT_FALSE(mData->HasMedal(19));
    EXPECT_FALSE(mData->HasMedal(30));
    EXPECT_FALSE(mData->HasMedal(8)) << "the expert story's highest level is not above 60";
}

} // namespace
