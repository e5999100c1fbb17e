// Saving and loading the player data through a real preferences file: the keys, the current
// level's record only, the load caps, no profile, and what a load leaves current.
#include "shell/user_data.h"

#include "online/prefs_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

using CV50::str;
using CV50::TPrefsDB;

// How often a text stands in the output.
int Lines(const std::string& output, const std::string& text)
{
    int count = 0;
    // The search resumes one character after the last hit, so hits may overlap.
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

// Moves player data between a TUserData instance and a preferences file, and checks both ends.
// Tests plant raw keys with Store, call Load and look at the modes, or fill the modes, call Save
// and look at the keys with Stored or with a second TPrefsDB that sees only what reached the file.
// The current user chosen in the preferences decides which profile Save and Load work on, so tests
// select it before calling them. The instance holds a plain pointer to preferences owned by the
// fixture.
class UserDataPersistenceTest : public prefstest::PrefsTest {
protected:
    void SetUp() override
    {
        prefstest::PrefsTest::SetUp();
        mPrefs = std::make_unique<TPrefsDB>(true);
        mData = TUserData::Create(mPrefs.get());
    }
    void TearDown() override
    {
        // The instance goes first because it was given a raw pointer to mPrefs, which the next
        // line destroys.
        TUserData::Delete();
        mPrefs.reset();
        prefstest::PrefsTest::TearDown();
    }

    // -999 marks a key that is not stored. No test stores this number, so it cannot be mistaken
    // for a value.
    int Stored(const char* key, int user = 0) { return mPrefs->GetInt(str(key), -999, user); }
    void Store(const char* key, int value, int user = 0) { mPrefs->SetInt(str(key), value, user, false); }

    std::unique_ptr<TPrefsDB> mPrefs;
    TUserData* mData = nullptr;
};

TEST_F(UserDataPersistenceTest, WithoutAProfileNothingIsWrittenOrCommitted)
{
    // A probe for the commit: the value is set but not committed, so it reaches the file only if
    // Save commits.
    mPrefs->SetInt(str("pending"), 1, TPrefsDB::kGlobal, false);
    mData->mModes[0].mLevels[1].mLevelScore = 42;
    mData->Save();
    EXPECT_EQ(Stored("10_levelscore", TPrefsDB::kGlobal), -999);
    EXPECT_EQ(mPrefs->GetNumUsers(), 0);
    // A second TPrefsDB reads the file, whereas mPrefs would also show its own uncommitted value.
    EXPECT_EQ(TPrefsDB(false).GetInt(str("pending"), 0, TPrefsDB::kGlobal), 0) << "no commit";

    // A load without a profile reads the global scope: the defaults, but what is stored there.
    Store("20_levelscore", 5, TPrefsDB::kGlobal);
    mData->Load();
    // The 42 set above was in memory only, so the load puts the default back. Key "20_levelscore"
    // is level 2 followed by mode digit 0, and its 5 arrives in level 2.
    EXPECT_EQ(mData->mModes[0].mLevels[1].mLevelScore, 0);
    EXPECT_EQ(mData->mModes[0].mLevels[2].mLevelScore, 5);
    EXPECT_EQ(mData->GetCurrLevelNum(), 1u);
}

TEST_F(UserDataPersistenceTest, ASaveWritesTheCurrentLevelsRecordUnderLevelKeysAndCommits)
{
    mPrefs->SetCurrentUser(0);
    // Stored beforehand for level 14, which is not current. The 999 in memory below must not
    // replace it.
    Store("140_levelhighscore", 77);
    sModeInfo& casual = mData->mModes[0];
    sModeInfo& expert = mData->mModes[1];
    casual.mCurLevel = 15;
    casual.mLevels[14].mLevelHighScore = 999;
    casual.mLevels[15].mLevelHighScore = 500;
    casual.mLevels[15].mExpertCollected = 2;
    casual.mComics[2] = 1;
    expert.mCurLevel = 12;
    expert.mHighLevel = 13;
    // Level 12 is current in the expert mode only, so its record belongs under "121_" and nothing
    // belongs under "120_".
    expert.mLevels[12].mLevelHighScore = 300;
    expert.mWorldShown[1] = 1;
    expert.mSkipMiniGame = 1;
    mData->mMedals[34] = 1;
    mData->mMedalsShown[0] = 1;
    mData->Save();

    // Save has to commit by itself for this reader to find anything, even the 77 stored before it.
    TPrefsDB reader(false); // what reached the file
    auto stored = [&](const char* key) { return reader.GetInt(str(key), -999, 0); };
    EXPECT_EQ(stored("150_levelhighscore"), 500);
    EXPECT_EQ(stored("150_expertcollected"), 0) << "only 1 is saved as collected";
    EXPECT_EQ(stored("140_levelhighscore"), 77) << "other levels' records are not written";
    EXPECT_EQ(stored("121_levelhighscore"), 300);
    EXPECT_EQ(stored("120_levelhighscore"), -999);
    EXPECT_EQ(stored("0_curlevel"), 15);
    EXPECT_EQ(stored("1_curlevel"), 12);
    EXPECT_EQ(stored("1_highlevel"), 13);
    // Key numbers start at 1 and array entries at 0: mComics[2] is comics3, mWorldShown[1] is
    // world2 and mMedals[34] is medal35.
    EXPECT_EQ(stored("0_comics3"), 1);
    EXPECT_EQ(stored("1_world2"), 1);
    EXPECT_EQ(stored("1_skipminigame"), 1);
    EXPECT_EQ(stored("medal35"), 1);
    EXPECT_EQ(stored("medal_s_1"), 1);
    // Never set by this test: 1 is the initial value of the upgrade, so a save writes defaults of
    // the current record too.
    EXPECT_EQ(stored("121_upgtansy"), 1);
    EXPECT_EQ(stored("151_upgtansy"), -999);
}

TEST_F(UserDataPersistenceTest, ACurrentLevelOutsideTheStorySavesNoRecord)
{
    mPrefs->SetStr(str("name"), str("Ann"), 0, false);
    mPrefs->SetCurrentUser(0);
    mData->mMedalsShown[9] = 1;
    // Entry 0 exists in mLevels but is no level of the story. The current level and the medals are
    // still saved, while the record that would go under "00_" is left out.
    mData->mModes[0].mCurLevel = 0;
    mData->mModes[0].mLevels[0].mCustomersTotal = 5;
    mData->Save();
    EXPECT_EQ(Stored("medal_s_10"), 1);
    EXPECT_EQ(Stored("0_curlevel"), 0);
    EXPECT_EQ(Stored("00_customerstotal"), -999);
}

TEST_F(UserDataPersistenceTest, ALoadHoldsEveryRecordToTheRangeOfItsMeaning)
{
    mPrefs->SetCurrentUser(2);
    const int user = 2;
    struct Case {
        const char* key;
        int stored;
        int loaded;
        bool named; // out of its range: one line naming the key
    };
    // Levels 12 and 1 of the casual mode, level 2 of the expert mode. (A world's first level
    // that becomes current starts again from the initial upgrades: level 1 here.) A value out of
    // its range reads as not stored.
    const Case cases[] = {
        {"120_upgtansy", 5, 1, true},          {"120_upgdarla", -1, 1, true},       {"120_upgcoffee", 2, 2, false},
        {"120_counters", 3, 1, true},          {"120_levelscore", -7, -7, false},   {"120_expertcollected", 2, 0, true},
        {"120_upgjukebox", 2, 2, false},       {"21_upgtansy", 3, 3, false},        {"21_upgheater", 3, 0, true},
        {"120_upgfloor", 0, 0, false},         {"120_customerstotal", -1, 0, true}, {"120_burncount", INT_MAX, 0, true},
        {"120_dishday1count", -5, 0, true},    {"120_dishday1type", 7, 7, false},   {"120_levelhighscore", INT_MIN, 0, true},
        {"10_levelscore", 42, 42, false},      {"11_levelhighscore", 800, 800, false}, {"11_customerstotal", 31, 31, false},
    };
    for (Case const& c : cases)
        Store(c.key, c.stored, user);
    Store("0_world6", 1, user);
    Store("1_heatertutorialshowed", 1, user);
    Store("medal7", 1, user);
    // Starting in the expert mode makes the check for the casual mode at the end mean something,
    // since a new instance could already be there.
    mData->mGameMode = mData->mModeIndex = 1;
    testing::internal::CaptureStderr();
    mData->Load();
    const std::string out = testing::internal::GetCapturedStderr();

    // Finds the loaded field for a key through the same table the records are saved by. For
    // "120_upgtansy" the underscore is at 3, the character before it gives mode 0 and the rest
    // gives level 12. An unknown suffix returns -999, which no case expects.
    auto field = [&](const char* key) {
        // The key is level, mode digit, "_", suffix.
        std::string text(key);
        const size_t underscore = text.find('_');
        const int mode = text[underscore - 1] - '0';
        const int level = std::stoi(text.substr(0, underscore - 1));
        for (TLevelData::TSavedField const& f : TLevelData::SavedFields())
            if (text.substr(underscore + 1) == f.mSuffix)
                return mData->mModes[mode].mLevels[level].*f.mField;
        return -999;
    };
    for (Case const& c : cases) {
        EXPECT_EQ(field(c.key), c.loaded) << c.key;
        // The key is followed by " is " in the searched text, so a key that is the beginning of a
        // longer one cannot match the longer one's line.
        EXPECT_EQ(Lines(out, std::string("player preferences: ") + c.key + " is "), c.named ? 1 : 0) << c.key << "\n" << out;
    }
    // Nine cases are marked as named, so this total rules out a complaint about any other key.
    EXPECT_EQ(Lines(out, "ERROR: player preferences: "), 9) << out;
    EXPECT_TRUE(mData->mModes[0].mWorldShown[5]);
    EXPECT_EQ(mData->mModes[1].mHeaterTutorialShowed, 1);
    EXPECT_TRUE(mData->HasMedal(7));
    // The total adds up best scores, and the expert mode has just the 800 of level 1.
    EXPECT_EQ(mData->mModes[1].mTotalScore, 800);
    EXPECT_EQ(mData->GetCurrGameMode(), 0) << "a load ends in the casual mode";
    EXPECT_EQ(mData->mModeIndex, 0);
}

TEST_F(UserDataPersistenceTest, ALoadTakesEveryKeyAsStoredAndNoKeyThatOnlyLooksLikeOne)
{
    mPrefs->SetCurrentUser(0);
    const auto fields = TLevelData::SavedFields();
    // A value of each key's own, within its cap.
    auto levelValue = [&fields](int mode, int level, size_t field) {
        const int value = 1000 * level + 10 * int(field) + mode;
        const TLevelData::TSavedField& f = fields[field];
        return value <= f.mMost ? value : f.mLeast + value % (f.mMost - f.mLeast + 1);
    };
    // The position in this list decides the stored value, so the checks after the load depend on
    // the order.
    const char* const flags[] = {"coffeetutorialshowed", "jukeboxtutorialshowed", "chilitutorialshowed",
                                 "heatertutorialshowed", "skipminigame"};
    for (int mode : {0, 1}) {
        for (int level = 1; level <= 60; ++level)
            for (size_t field = 0; field < fields.size(); ++field)
                Store(str::getFormatted("%d%d_%s", level, mode, fields[field].mSuffix).get_utf8(),
                      levelValue(mode, level, field));
        // The parity flips between neighbouring flags and between the modes, so a swap of either
        // is seen. The worlds and comics below do the same.
        for (int flag = 0; flag < 5; ++flag)
            Store(str::getFormatted("%d_%s", mode, flags[flag]).get_utf8(), (mode + flag) % 2);
        for (int world = 1; world <= 6; ++world)
            Store(str::getFormatted("%d_world%d", mode, world).get_utf8(), (mode + world) % 2);
        for (int comic = 1; comic <= 7; ++comic)
            Store(str::getFormatted("%d_comics%d", mode, comic).get_utf8(), (mode + comic + 1) % 2);
    }
    // Neither 12 nor 23 is the first level of a world. A first level would have its upgrades reset
    // on becoming current, and the comparison of its whole record would fail.
    Store("0_curlevel", 12);
    Store("1_curlevel", 23);
    Store("0_highlevel", 30);
    Store("1_highlevel", 40);
    for (int medal = 1; medal <= TUserData::kMedals; ++medal)
        Store(str::getFormatted("medal_s_%d", medal).get_utf8(), medal % 2);
    // Near misses of those keys (each value unlike the key's own and within its cap), and keys of
    // numbers past the ends.
    for (const char* key : {"010_upgcoffee", "10_upgcoffee ", "10_UPGCOFFEE"})
        Store(key, 1);
    // Several of these would pass if the number were merely parsed: "+10" reads as 10 and
    // "medal_s_02" as 2. Others name a level, world, comic, mode or medal just outside its range,
    // such as level 61 in "610_levelscore".
    for (const char* key : {"+10_levelscore", "00_curlevel", "0_curlevel\x01", "medal_s_02", "0_world01", "0_comics8",
                            "0_world7", "610_levelscore", "00_levelscore", "2_curlevel", "medal36", "medal_s_0"})
        Store(key, 99);
    mData->Load();

    for (int mode : {0, 1}) {
        sModeInfo const& loaded = mData->mModes[mode];
        for (int level = 1; level <= 60; ++level)
            for (size_t field = 0; field < fields.size(); ++field)
                ASSERT_EQ(loaded.mLevels[level].*fields[field].mField, levelValue(mode, level, field))
                    << level << mode << "_" << fields[field].mSuffix;
        // The number added to the mode is the flag's position in the list above: 0 for coffee, 1
        // for jukebox, 4 for the mini game.
        EXPECT_EQ(loaded.mCoffeeTutorialShowed, mode % 2);
        EXPECT_EQ(loaded.mJukeboxTutorialShowed, (mode + 1) % 2);
        EXPECT_EQ(loaded.mSkipMiniGame, (mode + 4) % 2);
        for (int world = 1; world <= 6; ++world)
            EXPECT_EQ(loaded.mWorldShown[world - 1], (mode + world) % 2);
        for (int comic = 1; comic <= 7; ++comic)
            EXPECT_EQ(loaded.mComics[comic - 1], (mode + comic + 1) % 2);
    }
    EXPECT_EQ(mData->mModes[0].mCurLevel, 12u);
    EXPECT_EQ(mData->mModes[1].mCurLevel, 23u);
    EXPECT_EQ(mData->mModes[0].mHighLevel, 30u);
    EXPECT_EQ(mData->mModes[1].mHighLevel, 40u);
    for (int medal = 1; medal <= TUserData::kMedals; ++medal)
        EXPECT_EQ(mData->mMedalsShown[medal - 1], medal % 2) << medal;
}

// A current or highest level outside the story (or no number) is one line naming its key and
// reads as not stored: no medal, no world opened, and the save after it stores none either.
TEST_F(UserDataPersistenceTest, StoredLevelsOutsideTheStoryAwardNothing)
{
    struct Case {
        const char* key;
        const char* stored;
    };
    // A highest level of 61 is refused here, where no current level is stored beside it. The
    // completed story in the next test stores 60 beside it, and there 61 loads without a
    // complaint.
    const Case cases[] = {
        {"0_curlevel", "-1"},         {"0_curlevel", "0"},          {"0_curlevel", "61"},
        {"0_curlevel", "99"},         {"0_curlevel", "2147483647"}, {"1_curlevel", "75"},
        {"0_highlevel", "-1"},        {"0_highlevel", "61"},        {"0_highlevel", "99"},
        {"0_highlevel", "2147483647"}, {"1_highlevel", "61"},       {"0_curlevel", "level"},
        {"0_world3", "2"},            {"medal1", "7"},              {"medal_s_4", "-1"},
    };
    // Each case in a profile of its own.
    int user = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        mPrefs->SetStr(str("name"), str::getFormatted("player%d", user), user, false);
        mPrefs->SetCurrentUser(user);
        mPrefs->SetStr(str(c.key), str(c.stored), user, false);
        // Each round works on the instance returned here and not on mData, so nothing carries over
        // from the case before.
        TUserData* data = TUserData::Create(mPrefs.get());
        testing::internal::CaptureStderr();
        data->Load();
        const std::string out = testing::internal::GetCapturedStderr();
        // One line in total and one line for this key together mean that the bad value is reported
        // once and causes no further complaint.
        EXPECT_EQ(Lines(out, "ERROR: player preferences: "), 1) << out;
        EXPECT_EQ(Lines(out, std::string("ERROR: player preferences: ") + c.key + " is "), 1) << out;
        for (int medal = 1; medal <= TUserData::kMedals; ++medal)
            EXPECT_FALSE(data->HasMedal(medal)) << medal;
        for (int mode : {0, 1}) {
            EXPECT_EQ(data->mModes[mode].mCurLevel, 1u);
            EXPECT_EQ(data->mModes[mode].mHighLevel, 0u);
            // Entry 2 is world 3, the one the "0_world3" case tries to open with a value other
            // than 0 or 1.
            EXPECT_EQ(data->mModes[mode].mWorldShown[2], 0);
        }
        data->Save();
        // Save writes a 0 for a medal that is not earned, so the expected value is 0 and not the
        // -999 of an absent key. For the "medal1" case this also replaces the bad 7.
        for (int medal = 1; medal <= TUserData::kMedals; ++medal)
            EXPECT_EQ(Stored(str::getFormatted("medal%d", medal).get_utf8(), user), 0) << medal;
        ++user;
    }
}

TEST_F(UserDataPersistenceTest, ACompletedStoryLoadsBackWithItsMedalAndAWorldLeftBehindKeepsItsOwn)
{
    mPrefs->SetCurrentUser(0);
    Store("1_curlevel", 60);
    // One above the last level, and valid as the mark of a finished story.
    Store("1_highlevel", 61);
    Store("medal2", 1);
    Store("medal23", 1);
    testing::internal::CaptureStderr();
    mData->Load();
    EXPECT_EQ(Lines(testing::internal::GetCapturedStderr(), "ERROR: player preferences: "), 0);
    EXPECT_EQ(mData->mModes[1].mCurLevel, 60u);
    EXPECT_EQ(mData->mModes[1].mHighLevel, 61u) << "the game's own mark of a completed story";
    EXPECT_FALSE(mData->HasMedal(1));

    // The expert keys stored above are still there, so this load goes through both modes with a
    // stored story in each.
    Store("0_curlevel", 23);
    Store("230_upgcoffee", 2);
    Store("220_upgcoffee", 1);
    mData->Load();
    EXPECT_EQ(mData->mModes[0].mCurLevel, 23u);
    EXPECT_TRUE(mData->HasMedal(11)) << "world 3's medal is kept although the second mode reads medals too";
}

TEST_F(UserDataPersistenceTest, HostileScoresAreRefusedAndNeverReachTheTotalOrTheCash)
{
    mPrefs->SetCurrentUser(0);
    // Two such scores already exceed an int when added, so the refusal has to come before the sum.
    for (int level = 1; level <= 60; ++level)
        Store(str::getFormatted("%d0_levelhighscore", level).get_utf8(), INT_MAX);
    Store("0_curlevel", 15);
    testing::internal::CaptureStderr();
    mData->Load();
    // The searched text starts at the suffix, so it matches the line of every level: 60 levels, 60
    // lines.
    EXPECT_EQ(Lines(testing::internal::GetCapturedStderr(), "_levelhighscore is 2147483647, out of its range"), 60);
    EXPECT_EQ(mData->mModes[0].mTotalScore, 0);
    // At level 15 the cash comes from the best scores of levels 11 to 14, all of which were
    // refused and read as 0.
    mData->SetCurrLevelNum(15);
    EXPECT_EQ(mData->GetCash(), 0);
}

TEST_F(UserDataPersistenceTest, ASavedProfileLoadsBackInANewInstance)
{
    // Two profiles, as the settings make them, the second current.
    for (int user : {0, 1})
        mPrefs->SetStr(str("name"), str::getFormatted("player%d", user), user, false);
    mPrefs->SetCurrentUser(1);
    // Making the level current fills mCurrentRecord, so this has to come before the upgrade is set
    // in it.
    mData->SetCurrLevelNum(22);
    mData->SetHighLevelNum(22, false, false);
    mData->mCurrentRecord.mUpgCola = 2;
    // Assigning a record passes on purchases but not scores, which is why the two scores are
    // written straight into the level's record.
    mData->mModes[0].mLevels[22] = mData->mCurrentRecord;
    mData->mModes[0].mLevels[22].mLevelScore = 1234;
    mData->mModes[0].mLevels[22].mLevelHighScore = 1500;
    mData->ComicsShowed(4);
    mData->Save();

    TUserData* loaded = TUserData::Create(mPrefs.get())->Load();
    sModeInfo const& casual = loaded->mModes[0];
    EXPECT_EQ(casual.mCurLevel, 22u);
    EXPECT_EQ(casual.mHighLevel, 22u);
    EXPECT_EQ(casual.mLevels[22].mUpgCola, 2);
    EXPECT_EQ(casual.mLevels[22].mLevelScore, 1234);
    EXPECT_EQ(casual.mLevels[22].mLevelHighScore, 1500);
    // Level 22 holds the only best score, so the total equals it.
    EXPECT_EQ(casual.mTotalScore, 1500);
    EXPECT_FALSE(loaded->IsNeedShowComics(4));
    EXPECT_TRUE(loaded->HasMedal(11));
}

} // namespace
