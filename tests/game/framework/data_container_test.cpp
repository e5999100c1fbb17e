// The blackboard over a real preferences file: raw 4-byte words, the profile scope read afresh
// on every call, and writes that wait for the database's next commit.
#include "framework/data_container.h"

#include "online/prefs_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

using CV50::str;
using CV50::TPrefsDB;

class DataContainerTest : public prefstest::PrefsTest {
protected:
    void SetUp() override
    {
        prefstest::PrefsTest::SetUp();
        mPrefs = std::make_unique<TPrefsDB>(true);
        mBoard = cDataContainer::Create(mPrefs.get());
    }
    void TearDown() override
    {
        cDataContainer::Delete();
        mPrefs.reset();
        prefstest::PrefsTest::TearDown();
    }

    std::unique_ptr<TPrefsDB> mPrefs;
    cDataContainer* mBoard = nullptr;
};

TEST_F(DataContainerTest, ValuesAreRawWordsReinterpretedByTheReader)
{
    // No profile: the global scope.
    mBoard->SetInt(str("count"), 5);
    EXPECT_EQ(mBoard->GetInt(str("count"), 0), 5);
    int32_t word = 0;
    EXPECT_EQ(mPrefs->GetBinary(str("count"), &word, sizeof word, TPrefsDB::kGlobal), 0);
    EXPECT_EQ(word, 5);

    // The database's integers are decimal text: "5" is the byte 53.
    mPrefs->SetInt(str("text"), 5, TPrefsDB::kGlobal, false);
    EXPECT_EQ(mBoard->GetInt(str("text"), 0), 53);

    mBoard->SetInt(str("one"), 1);
    EXPECT_EQ(mBoard->GetFloat(str("one"), 2.0f), std::bit_cast<float>(int32_t(1)));
    mBoard->SetFloat(str("half"), 0.5f);
    EXPECT_EQ(mBoard->GetFloat(str("half"), 0.0f), 0.5f);
    EXPECT_EQ(mBoard->GetInt(str("half"), 0), std::bit_cast<int32_t>(0.5f));

    // Longer than a word: zero, not the default.
    mBoard->SetStr(str("msg"), str("hello"));
    EXPECT_EQ(mBoard->GetStr(str("msg"), str()), str("hello"));
    EXPECT_EQ(mBoard->GetInt(str("msg"), 9), 0);
    EXPECT_EQ(mBoard->GetFloat(str("msg"), 9.0f), 0.0f);

    EXPECT_EQ(mBoard->GetInt(str("absent"), 7), 7);
    EXPECT_EQ(mBoard->GetFloat(str("absent"), 1.5f), 1.5f);
    EXPECT_EQ(mBoard->GetStr(str("absent"), str("none")), str("none"));
}

TEST_F(DataContainerTest, ANewCurrentUserSwitchesEveryValue)
{
    mPrefs->SetCurrentUser(0);
    mBoard->SetInt(str("current_cutscene"), 10);
    mBoard->SetStr(str("ua_mg_dish"), str("pie"));
    mPrefs->SetCurrentUser(1);
    EXPECT_EQ(mBoard->GetUserIndex(), 1);
    EXPECT_EQ(mBoard->GetInt(str("current_cutscene"), -1), -1);
    EXPECT_EQ(mBoard->GetStr(str("ua_mg_dish"), str("none")), str("none"));
    mBoard->SetInt(str("current_cutscene"), 20);
    mPrefs->SetCurrentUser(0);
    EXPECT_EQ(mBoard->GetInt(str("current_cutscene"), -1), 10);
    EXPECT_EQ(mBoard->GetStr(str("ua_mg_dish"), str()), str("pie"));
    EXPECT_EQ(mPrefs->GetBinary(str("current_cutscene"), nullptr, 0, TPrefsDB::kGlobal), -1);
}

TEST_F(DataContainerTest, WritesWaitForTheDatabasesCommit)
{
    mBoard->SetInt(str("wrong_clicks"), 3);
    // Another reader sees the file as committed.
    EXPECT_EQ(TPrefsDB(false).GetBinary(str("wrong_clicks"), nullptr, 0, TPrefsDB::kGlobal), -1);
    mPrefs->SavePrefs();
    EXPECT_EQ(TPrefsDB(false).GetBinary(str("wrong_clicks"), nullptr, 0, TPrefsDB::kGlobal), 4);
}

TEST_F(DataContainerTest, CreateReplacesAndDeleteClearsTheInstance)
{
    mBoard->SetInt(str("kept"), 1);
    cDataContainer* second = cDataContainer::Create(mPrefs.get());
    EXPECT_EQ(cDataContainer::GetInstance(), second);
    EXPECT_EQ(second->GetInt(str("kept"), 0), 1);
    cDataContainer::Delete();
    EXPECT_EQ(cDataContainer::GetInstance(), nullptr);
}

} // namespace
