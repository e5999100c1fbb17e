// The blackboard over a real preferences file: raw 4-byte words, the profile scope read afresh
// on every call, and writes that wait for the database's next commit.
#include "framework/data_container.h"

#include "online/prefs_test_support.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

using CV50::str;
using CV50::TPrefsDB;
using CV50::rangedNumber::sRange;

// Ranges that hold any word: these tests read the words as they are.
constexpr sRange kAnyInt{INT_MIN, INT_MAX};
constexpr sRange kAnyFloat{-FLT_MAX, FLT_MAX};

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

    // Stores the word under "value" as the blackboard writes it, bypassing its writer.
    template <class T>
    void Store(T value)
    {
        mPrefs->SetBinary(str("value"), &value, sizeof value, TPrefsDB::kGlobal, true);
    }

    std::unique_ptr<TPrefsDB> mPrefs;
    cDataContainer* mBoard = nullptr;
};

TEST_F(DataContainerTest, ValuesAreRawWordsReinterpretedByTheReader)
{
    // No profile: the global scope.
    mBoard->SetInt(str("count"), 5);
    EXPECT_EQ(mBoard->GetInt(str("count"), 0, kAnyInt), 5);
    int32_t word = 0;
    EXPECT_EQ(mPrefs->GetBinary(str("count"), &word, sizeof word, TPrefsDB::kGlobal), 0);
    EXPECT_EQ(word, 5);

    // The database's integers are decimal text: "5" is the byte 53.
    mPrefs->SetInt(str("text"), 5, TPrefsDB::kGlobal, false);
    EXPECT_EQ(mBoard->GetInt(str("text"), 0, kAnyInt), 53);

    mBoard->SetInt(str("one"), 1);
    EXPECT_EQ(mBoard->GetFloat(str("one"), 2.0f, kAnyFloat), std::bit_cast<float>(int32_t(1)));
    mBoard->SetFloat(str("half"), 0.5f);
    EXPECT_EQ(mBoard->GetFloat(str("half"), 0.0f, kAnyFloat), 0.5f);
    EXPECT_EQ(mBoard->GetInt(str("half"), 0, kAnyInt), std::bit_cast<int32_t>(0.5f));

    // Longer than a word: zero, not the default.
    mBoard->SetStr(str("msg"), str("hello"));
    EXPECT_EQ(mBoard->GetStr(str("msg"), str()), str("hello"));
    EXPECT_EQ(mBoard->GetInt(str("msg"), 9, kAnyInt), 0);
    EXPECT_EQ(mBoard->GetFloat(str("msg"), 9.0f, kAnyFloat), 0.0f);

    EXPECT_EQ(mBoard->GetInt(str("absent"), 7, kAnyInt), 7);
    EXPECT_EQ(mBoard->GetFloat(str("absent"), 1.5f, kAnyFloat), 1.5f);
    EXPECT_EQ(mBoard->GetStr(str("absent"), str("none")), str("none"));
}

TEST_F(DataContainerTest, ANewCurrentUserSwitchesEveryValue)
{
    mPrefs->SetCurrentUser(0);
    mBoard->SetInt(str("current_cutscene"), 10);
    mBoard->SetStr(str("ua_mg_dish"), str("pie"));
    mPrefs->SetCurrentUser(1);
    EXPECT_EQ(mBoard->GetUserIndex(), 1);
    EXPECT_EQ(mBoard->GetInt(str("current_cutscene"), -1, kAnyInt), -1);
    EXPECT_EQ(mBoard->GetStr(str("ua_mg_dish"), str("none")), str("none"));
    mBoard->SetInt(str("current_cutscene"), 20);
    mPrefs->SetCurrentUser(0);
    EXPECT_EQ(mBoard->GetInt(str("current_cutscene"), -1, kAnyInt), 10);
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
    EXPECT_EQ(second->GetInt(str("kept"), 0, kAnyInt), 1);
    cDataContainer::Delete();
    EXPECT_EQ(cDataContainer::GetInstance(), nullptr);
}

// The file is the player's: a word under a key a game reads may be anything. Each read holds it to
// the range of what it means with one line naming the key and the value as stored; only an
// absent key falls back silently, and a key is named once until it is written again.
TEST_F(DataContainerTest, StoredNumbersAreHeldToTheirMeaningWithOneLine)
{
    constexpr sRange kCount{0, 1000000};
    constexpr sRange kPosition{-100000, 100000};
    const struct {
        const char* name;
        std::function<void()> store; // under "value", or nothing (the key read is then absent)
        bool isFloat;
        double read; // with the default 7
        const char* line; // null: none
    } cases[] = {
        {"in range", [&] { Store<int32_t>(12); }, false, 12, nullptr},
        {"absent", nullptr, false, 7, nullptr},
        {"lowest int", [&] { Store<int32_t>(INT_MIN); }, false, 0,
         "ERROR: preferences: blackboard value is -2147483648, out of its range 0 to 1000000; 0 is used\n"},
        {"highest int", [&] { Store<int32_t>(INT_MAX); }, false, 1000000,
         "ERROR: preferences: blackboard value is 2147483647, out of its range 0 to 1000000; 1000000 is used\n"},
        {"a text", [&] { mPrefs->SetStr(str("value"), str("abc"), TPrefsDB::kGlobal, true); }, false, 1000000,
         "ERROR: preferences: blackboard value is 6513249, out of its range 0 to 1000000; 1000000 is used\n"},
        {"float beyond", [&] { Store<float>(1e30f); }, true, 100000,
         "ERROR: preferences: blackboard value is 1.0000000150474662e+30, out of its range -100000 to 100000; 100000 is used\n"},
        {"infinity", [&] { Store<float>(std::numeric_limits<float>::infinity()); }, true, 7,
         "ERROR: preferences: blackboard value is inf, out of its range -100000 to 100000; the value is refused\n"},
        {"NaN", [&] { Store<float>(std::nanf("")); }, true, 7,
         "ERROR: preferences: blackboard value is nan, out of its range -100000 to 100000; the value is refused\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mBoard->SetInt(str("value"), 0); // a write: the key may be named again
        if (c.store)
            c.store();
        const str key(c.store ? "value" : "absent");
        for (int read = 0; read < 2; ++read) {
            scripttest::TDebugCapture capture;
            const double value = c.isFloat ? double(mBoard->GetFloat(key, 7.0f, kPosition))
                                           : double(mBoard->GetInt(key, 7, kCount));
            EXPECT_EQ(value, c.read);
            EXPECT_EQ(capture.Take(), read == 0 && c.line ? c.line : "") << "named once";
        }
    }
}

// Without a range every stored word is read as it is, silently; only a float that is no finite
// number is named, and reads as the default.
TEST_F(DataContainerTest, TheUnrangedReadersTakeEveryWordAsStored)
{
    const struct {
        const char* name;
        std::function<void()> store; // under "value", or nothing (the key read is then absent)
        bool isFloat;
        double read; // with the default 7
        bool named;
    } cases[] = {
        {"lowest int", [&] { Store<int32_t>(INT_MIN); }, false, INT_MIN, false},
        {"highest int", [&] { Store<int32_t>(INT_MAX); }, false, INT_MAX, false},
        {"a long text", [&] { mPrefs->SetStr(str("value"), str("hello"), TPrefsDB::kGlobal, true); }, false, 0, false},
        {"absent", nullptr, false, 7, false},
        {"large float", [&] { Store<float>(-1e30f); }, true, double(-1e30f), false},
        {"absent float", nullptr, true, 7, false},
        {"infinity", [&] { Store<float>(std::numeric_limits<float>::infinity()); }, true, 7, true},
        {"NaN", [&] { Store<float>(std::nanf("")); }, true, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mBoard->SetInt(str("value"), 0);
        if (c.store)
            c.store();
        const str key(c.store ? "value" : "absent");
        scripttest::TDebugCapture capture;
        const double value = c.isFloat ? double(mBoard->GetFloat(key, 7.0f)) : double(mBoard->GetInt(key, 7));
        EXPECT_EQ(value, c.read);
        const std::string log = capture.Take();
        EXPECT_EQ(log.rfind("ERROR: preferences: blackboard value is ", 0), c.named ? 0u : std::string::npos) << log;
        EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << "one line: " << log;
    }
}

} // namespace
