// The player data's Lua functions as the screen scripts call them: published on the real
// window manager's script, bound to the instance, nil once the instance is gone.
#include "shell/user_data.h"

#include "framework/fly_text.h"
#include "framework/storage.h"
#include "ui/window_script_test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs Lua snippets against the functions TUserData publishes and compares both the script's
// answers and the instance's own fields. SetUp prepares the window script environment, writes a
// level description with one intro picture, and then creates the instance without preferences. Run
// changes state from the script side, Eval brings an expression back as text, and mData lets a
// test set or read what the script works on. TearDown takes things down in reverse, with the
// instance going before the script environment.
class UserDataLuaTest : public screentest::WindowScriptTest {
protected:
    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        fstest::WriteBytes(mRoot / "assets/config/levels/intro.xml",
                           "<pictures><level23 off_x=\"12\" off_y=\"-4\" path=\"intro/harbour.png\"/></pictures>");
        // The scan comes after the file is written and before the instance is created, so
        // intro.xml is already among the resources when the player data may look for it.
        CV50::TFile::ScanForResources();
        mData = TUserData::Create(nullptr);
    }
    void TearDown() override
    {
        // The apprentice's message is an effect: the running screen would destroy it.
        TStorage<TFHFlyText>::DestroyAll();
        TUserData::Delete();
        screentest::WindowScriptTest::TearDown();
    }

    TUserData* mData = nullptr;
};

TEST_F(UserDataLuaTest, ScriptsReadAndChangeTheProgress)
{
    // The script counts the names that are global functions, then makes level 23 current.
    // ComicsShowed(9) is past the last comic, 7, and has to pass without an error that would stop
    // the calls after it.
    Run(R"(
        local names = { "GetCurrGameMode", "GetCurrLevelNum", "IsWorldShowed", "IsWorldPassed",
            "GetHighLevelNum", "GetCurrLevelNumStr", "SetCurrLevelNum", "GetHighScore", "GetLevelTime",
            "GetLevelGoal", "GetLevelGoalStr", "GetLevelExpert", "GetLevelExpertStr", "GetLevelScore",
            "GetCustomersLost", "GetCustomersLostStr", "GetCarsLostStr", "GetCustomersServed",
            "GetCustomersServedStr", "GetExpertAchieved", "GetLevelWin", "IsIntroPictureRequired",
            "GetIntroPictureOffX", "GetIntroPictureOffY", "GetIntroPictureName", "StartApprentice",
            "IsNeedShowComics", "ComicsShowed", "StartHelpScreenTimer", "StartComicsTimer",
            "StopMetricTimers", "StartMiniGameTimer" }
        published = 0
        for _, name in ipairs(names) do
            if type(_G[name]) == "function" then published = published + 1 end
        end
        SetCurrLevelNum(23)
        ComicsShowed(3)
        ComicsShowed(9)
        StartApprentice()
        StartHelpScreenTimer()
    )");
    EXPECT_EQ(Eval("published"), "32");
    EXPECT_EQ(Eval("GetCurrLevelNum()"), "23");
    EXPECT_EQ(Eval("GetCurrLevelNumStr()"), "23");
    // Worlds are ten levels long, so level 23 lies in world 3: (23 - 1) / 10 + 1.
    EXPECT_EQ(mData->mWorld, 3);
    // Comics are numbered from 1 and stored from 0, so comic 3 is entry 2.
    EXPECT_EQ(mData->mModes[0].mComics[2], 1);
    EXPECT_TRUE(mData->mCurrentRecord.mApprenticeActive);
    EXPECT_EQ(Eval("IsNeedShowComics(3)"), "false");
    EXPECT_EQ(Eval("IsNeedShowComics(4)"), "true");
    // An unseen comic answers true, as 4 does, but 8 does not exist and answers false, so a script
    // never waits for it.
    EXPECT_EQ(Eval("IsNeedShowComics(8)"), "false");
    EXPECT_EQ(Eval("IsWorldShowed(0)"), "false");
    EXPECT_EQ(Eval("IsWorldShowed(7)"), "false");
    EXPECT_EQ(Eval("IsWorldPassed(1)"), "false");
    EXPECT_EQ(Eval("GetLevelWin()"), "0") << "a level without a goal is never won";

    // The fields are set directly on the instance, and the next answers show that the functions
    // read them at the time of the call. With a goal of 500 and no score, the level is still not
    // won.
    mData->mLevelGoal = 500;
    mData->mCurrentRecord.mCustomersLostOnTable = 2;
    mData->mCurrentRecord.mCustomersLostOnQueue = 3;
    EXPECT_EQ(Eval("GetLevelWin()"), "0");
    EXPECT_EQ(Eval("GetLevelGoalStr()"), "500");
    // The losses at the tables and in the queue are added: 2 + 3 = 5, as a number and as text.
    EXPECT_EQ(Eval("GetCustomersLost() .. '/' .. GetCustomersLostStr()"), "5/5");

    // Level 23 is current and the XML has a level23 element, so a picture is required. Level 24
    // has no element.
    EXPECT_EQ(Eval("IsIntroPictureRequired()"), "1");
    EXPECT_EQ(Eval("GetIntroPictureOffX() .. ' ' .. GetIntroPictureOffY() .. ' ' .. GetIntroPictureName()"),
              "12 -4 intro/harbour.png");
    Run("SetCurrLevelNum(24)");
    EXPECT_EQ(Eval("IsIntroPictureRequired()"), "0");
    EXPECT_EQ(Eval("GetIntroPictureName()"), "intro/harbour.png") << "kept when the level has none";
}

TEST_F(UserDataLuaTest, FunctionsOfADeletedInstanceAnswerNil)
{
    // The script outlives the instance here, so its functions are called with nothing behind them.
    // TearDown calls Delete a second time, which therefore has to be harmless.
    TUserData::Delete();
    // What the two calls print is captured and dropped. The test holds only that the getter
    // answers nil and that the setter does not bring the run down.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Eval("GetCurrLevelNum()"), "nil");
    Run("SetCurrLevelNum(5)");
    testing::internal::GetCapturedStderr();
}

} // namespace
