// TGameState: counters, handler chains and queries, the master mute, handler shutdown.
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/sound_volume.h"

using CV50::str;
using CV50::TGameState;
using CV50::TGameStateHandler;

namespace {

using GameStateLog = std::vector<std::string>;

// Logs what it sees; consumes changes and rewrites reads as configured.
class LogHandler : public TGameStateHandler {
public:
    // The log is kept by reference and written even in the destructor, so it must outlive the
    // handler.
    LogHandler(std::string name, GameStateLog& log) : mName(std::move(name)), mLog(log) {}
    ~LogHandler() override { mLog.push_back("~" + mName); }
    bool SetState(const char* name, const char* value) override
    {
        // Logged before the answer, so a handler that consumes the change still shows up itself.
        mLog.push_back(mName + ":" + name + "=" + value);
        // True ends the walk: handlers registered later are not told of this change.
        return mConsume;
    }
    const char* GetState(const char* name, const char* value) override
    {
        // The answer is a bare pointer, so its text lives in a member; a local string would be
        // gone on return. The next GetState on this handler overwrites it.
        mAnswer = std::string(value) + mSuffix;
        return mAnswer.c_str();
    }
    bool QueryRestartMode() override { return mRestart; }
    bool QueryMuteGame() override { return mMute; }
    void ShutdownHandler() override { mLog.push_back("shutdown " + mName); }

    std::string mName;
    GameStateLog& mLog;
    bool mConsume = false;
    bool mRestart = false;
    bool mMute = false;
    std::string mSuffix;
    std::string mAnswer; // the text GetState answered last
};

} // namespace

// Records the master volume changes that muting makes.
class GameStateFakeVolume : public CV50::TSoundVolume {
public:
    // Group -1 is the master. Other groups answer a different number, so a saved volume read from
    // the wrong group would show up in the restore.
    float GetVolume(int group) const override { return group == -1 ? mMaster : 0.5f; }
    void SetVolume(float volume) override
    {
        mMaster = volume;
        // Every call is kept, repeats included, which lets a test see a mute that was applied
        // twice.
        mSets.push_back(volume);
    }
    float mMaster = 0.8f;
    std::vector<float> mSets;
};

// A facade exists for every test, so the store can be created; the store goes first at the end.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPlatform = std::make_unique<CV50::TPlatform>(nullptr, nullptr);
        CV50::TSoundVolume::Install(&mVolume);
    }
    void TearDown() override
    {
        // Deleting the store also deletes its handlers, which still write to mLog; the fixture's
        // members are alive at this point.
        TGameState::Delete();
        // Takes back the pointer to mVolume before the fixture, and the volume with it, is
        // destroyed.
        CV50::TSoundVolume::Install(nullptr);
        mPlatform.reset();
    }
    // Dereferences without a check, so it needs the facade from SetUp. After TGameState::Delete
    // the next call gets a new, empty store.
    TGameState& Store() { return *TGameState::GetInstance(); }

    std::unique_ptr<CV50::TPlatform> mPlatform;
    GameStateFakeVolume mVolume;
    GameStateLog mLog;
};

TEST(GameStateWithoutFacade, GetInstanceCreatesNothing)
{
    // A facade left behind by an earlier test would make the checks below meaningless, so the test
    // stops here.
    ASSERT_EQ(CV50::TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    {
        CV50::TPlatform platform(nullptr, nullptr);
        EXPECT_NE(TGameState::GetInstance(), nullptr);
        // The store goes while its facade still exists, in the same order as in TearDown.
        TGameState::Delete();
    }
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
}

TEST_F(GameStateTest, PlusPlusNameCounts)
{
    // The value given with a "++" name is ignored. A name not yet set counts from 0, so three
    // calls give 3.
    for (int i = 0; i < 3; ++i)
        Store().SetState(str("++levels"), str("anything"));
    EXPECT_EQ(Store().GetState(str("levels")), "3");
    // The number is stored as text, which "++" reads back, adds one to and stores again as "42".
    Store().SetState(str("lives"), 41);
    Store().SetState(str("++lives"), str(""));
    EXPECT_EQ(Store().GetState(str("lives")), "42");
}

// A state that is counted or mutes is read whole: one that is no number ("2x", not 2) counts as
// 0, and is named in one line while it stands, however often it is read.
TEST_F(GameStateTest, CountedAndMutingStatesAreReadWhole)
{
    // Blanks around a number are allowed and a fraction is cut: "3.7" is read as 3 and counted to
    // 4. Any number other than 0 mutes. The empty text counts as 0 without being named, unlike
    // "2x".
    const struct {
        const char* value;
        const char* counted; // the state after "++"
        bool muted;
        bool named;
    } cases[] = {
        {"3", "4", true, false},   {" 3 ", "4", true, false}, {"3.7", "4", true, false},
        {"0", "1", false, false},  {"", "1", false, false},   {"2x", "1", false, true},
        {"0x3", "1", false, true}, {"abc", "1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        testing::internal::CaptureStderr();
        Store().SetState(str("n"), str(c.value));
        // Counting replaces the refused text with "1", so n is named once. The mute state keeps
        // its refused text through both queries below and is still named once.
        Store().SetState(str("++n"), str());
        Store().SetState(str(TGameState::kMute), str(c.value));
        EXPECT_EQ(Store().QueryMuteGame(), c.muted);
        EXPECT_EQ(Store().QueryMuteGame(), c.muted);
        const std::string quoted = "\"" + std::string(c.value) + "\", no number; the value is refused\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.named ? "ERROR: game state n is " + quoted + "ERROR: game state mute is " + quoted : "");
        EXPECT_EQ(Store().GetState(str("n")), c.counted);
        // Unmutes, so the next row starts from the same state.
        Store().SetState(str(TGameState::kMute), str("0"));
    }
}

TEST_F(GameStateTest, NameNeverSetReadsEmpty)
{
    EXPECT_EQ(Store().GetState(str("nothing")), "");
}

TEST_F(GameStateTest, ConsumingHandlerHidesTheChangeFromLaterHandlersButTheValueIsStored)
{
    // The store takes over a registered handler and deletes it, so the test keeps the pointer only
    // to configure it.
    auto* first = new LogHandler("first", mLog);
    TGameState::RegisterHandler(first);
    auto* consumer = new LogHandler("consumer", mLog);
    consumer->mConsume = true;
    TGameState::RegisterHandler(consumer);
    TGameState::RegisterHandler(new LogHandler("last", mLog));

    Store().SetState(str("level"), str("4"));
    // No entry from "last" shows that the walk ended at the consumer, yet the store holds the new
    // value.
    EXPECT_EQ(mLog, (GameStateLog{"first:level=4", "consumer:level=4"}));
    EXPECT_EQ(Store().GetState(str("level")), "4");
}

TEST_F(GameStateTest, ReadsPassThroughTheHandlersInOrder)
{
    auto* a = new LogHandler("a", mLog);
    a->mSuffix = "-a";
    auto* b = new LogHandler("b", mLog);
    b->mSuffix = "-b";
    TGameState::RegisterHandler(a);
    TGameState::RegisterHandler(b);
    Store().SetState(str("x"), str("v"));
    EXPECT_EQ(Store().GetState(str("x")), "v-a-b");
    // A name without a value starts as the empty text and still passes through both handlers.
    EXPECT_EQ(Store().GetState(str("never")), "-a-b");
}

TEST_F(GameStateTest, QueriesAskTheHandlersAndMuteFallsBackToTheState)
{
    EXPECT_FALSE(Store().QueryRestartMode());
    EXPECT_FALSE(Store().QueryJumpToMenu());
    EXPECT_FALSE(Store().QueryMuteGame());

    auto* handler = new LogHandler("h", mLog);
    TGameState::RegisterHandler(handler);
    handler->mRestart = true;
    EXPECT_TRUE(Store().QueryRestartMode());
    // LogHandler does not override this query, so the false comes from the base class.
    EXPECT_FALSE(Store().QueryJumpToMenu());
    handler->mMute = true;
    EXPECT_TRUE(Store().QueryMuteGame());
    handler->mMute = false;
    // The handler now says no, and the state alone decides: "2" is a number other than 0.
    Store().SetState(str(TGameState::kMute), str("2"));
    EXPECT_TRUE(Store().QueryMuteGame());
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheMasterVolumeOnce)
{
    Store().SetState(str("mute"), 1);
    Store().SetState(str("mute"), 1);
    // The second mute must do nothing. Saving the volume again would store the muted 0, and
    // unmuting would then restore 0 instead of 0.8.
    EXPECT_EQ(mVolume.mSets, (std::vector<float>{0.0f}));
    Store().SetState(str("mute"), 0);
    Store().SetState(str("mute"), 0);
    EXPECT_EQ(mVolume.mSets, (std::vector<float>{0.0f, 0.8f}));
}

TEST_F(GameStateTest, HandlerMayRegisterAnotherWhileBeingTold)
{
    struct Registrar : TGameStateHandler {
        explicit Registrar(GameStateLog& log) : mLog(log) {}
        bool SetState(const char*, const char*) override
        {
            // This runs while the store is walking its handler list. Growing the list can move its
            // elements, so a walk that held an iterator or reference into it would be left
            // dangling.
            for (int i = 0; i < 16; ++i) // enough to make the list grow
                TGameState::RegisterHandler(new LogHandler("late" + std::to_string(i), mLog));
            // Lets the change go on to the handlers just added.
            return false;
        }
        GameStateLog& mLog;
    };
    TGameState::RegisterHandler(new Registrar(mLog));
    Store().SetState(str("a"), str("1"));
    // The first late handler hears the very change during which it was registered, so the walk
    // takes in handlers added on the way.
    EXPECT_EQ(mLog.front(), "late0:a=1");
}

TEST_F(GameStateTest, DeleteShutsDownAndDeletesHandlersInOrder)
{
    TGameState::RegisterHandler(new LogHandler("a", mLog));
    TGameState::RegisterHandler(new LogHandler("b", mLog));
    Store().SetState(str("x"), str("1"));
    // Drops the entries of the SetState above, leaving only what Delete causes.
    mLog.clear();
    TGameState::Delete();
    // Each handler is shut down and deleted before the next one is shut down.
    EXPECT_EQ(mLog, (GameStateLog{"shutdown a", "~a", "shutdown b", "~b"}));
    mLog.clear();
    // Store() makes a new store here, which has none of the old handlers.
    Store().SetState(str("x"), str("2"));
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(Store().GetState(str("x")), "2");
}
