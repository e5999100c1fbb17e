// The utilities over the real player data: the load part that continues a profile, the
// mini-game after a level, the "qn_context" names, the fade count, the game pause and the
// 16-pixel grid.
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "shell/player_progress.h"
#include "shell/user_data.h"

#include "core/platform.h"

#include <gtest/gtest.h>

#include <vector>

using CV50::str;

namespace {

// What the metrics records hear of the screen timers.
class TRecordedMetrics : public IMetricsTimers {
public:
    void StopTimers() override { mCalls.push_back("stop"); }
    void SwitchToStory() override { mCalls.push_back("story"); }
    void SwitchToComics() override { mCalls.push_back("comics"); }
    void SwitchToMiniGame() override { mCalls.push_back("minigame"); }
    std::vector<std::string> mCalls;
};

} // namespace

// Create and Delete manage both singletons, so the fixture's raw pointers own nothing and are
// valid only between SetUp and TearDown.
class LoadPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mData = TUserData::Create(nullptr);
        TShellLinks::SetPlayerProgress(&mProgress);
        mUtils = TUtils::Create();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the utilities go while the player data and the progress link
        // are still there.
        TUtils::Delete();
        TShellLinks::SetPlayerProgress(nullptr);
        // The metrics object is a local of one test and is already destroyed here; the link must
        // not keep its address for the next test.
        TShellLinks::SetMetricsTimers(nullptr);
        TUserData::Delete();
        // The configuration is reached through static calls and outlives the fixture, so a context
        // left here would show up in the next test.
        CV50::TPlatform::SetConfig(str("qn_context"), str());
    }
    // The profile at a level of a story mode, reached up to that level.
    void PlayAt(int mode, unsigned level)
    {
        mData->mGameMode = mode;
        mData->mModeIndex = mode;
        mData->SetCurrLevelNum(level);
        mData->SetHighLevelNum(level, true, false);
    }
    // The fallback differs from an empty string, so a check for an empty context cannot pass just
    // because the name was never set.
    static str Context() { return CV50::TPlatform::GetConfig(str("qn_context"), str("<none>")); }

    TPlayerProgressLink mProgress;
    TUserData* mData = nullptr;
    TUtils* mUtils = nullptr;
};

TEST_F(LoadPartsTest, PrepareLoadGameContinuesTheProfile)
{
    mData->SetCurrLevelNum(1);
    mUtils->PrepareLoadGame();
    EXPECT_EQ(mUtils->GetLoadPart(), TUtils::kLoadChooseRestaurant) << "a new profile chooses its restaurant";

    struct Case {
        int mode;
        unsigned level;
        int part;
    };
    // In mode 0 the ship still runs at level 3 and the shop starts at 4, while in mode 1 the shop
    // starts at 2. Later, a world's first level (11, 21, 41, 51) opens that world's own part,
    // except 31, which goes straight to the level.
    const Case cases[] = {
        {0, 3, TUtils::kLoadPirateShip}, {0, 4, TUtils::kLoadShop},   {1, 1, TUtils::kLoadPirateShip},
        {1, 2, TUtils::kLoadShop},       {0, 11, TUtils::kLoadWorld2}, {0, 21, TUtils::kLoadWorld3},
        {0, 22, TUtils::kLoadShop},      {0, 31, TUtils::kLoadLevel},  {0, 41, TUtils::kLoadWorld5},
        {0, 51, TUtils::kLoadWorld6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        PlayAt(c.mode, c.level);
        // Set afresh for each case: continuing a profile picks a part but must leave the context
        // alone.
        CV50::TPlatform::SetConfig(str("qn_context"), str("kept"));
        mUtils->PrepareLoadGame();
        EXPECT_EQ(mUtils->GetLoadPart(), c.part);
        EXPECT_EQ(Context(), str("kept"));
    }
}

TEST_F(LoadPartsTest, TheMiniGameFollowsTheWorldAndTheLevel)
{
    struct Case {
        int world;
        unsigned level;
        int part;
    };
    // The sixth and tenth levels of a world give the hog game: 16 is 10 + 6 in world 2. The level
    // must belong to the world passed in: 36 gives the hog in world 4 but flip the plate in world
    // 3, as does level 6 with world 0.
    const Case cases[] = {
        {1, 6, TUtils::kLoadHog},          {1, 10, TUtils::kLoadHog},          {1, 7, TUtils::kLoadFlipThePlate},
        {2, 16, TUtils::kLoadHog},         {2, 20, TUtils::kLoadHog},          {2, 13, TUtils::kLoadUpInTheAir},
        {3, 26, TUtils::kLoadHog},         {3, 30, TUtils::kLoadHog},          {3, 22, TUtils::kLoadFlipThePlate},
        {3, 21, TUtils::kLoadFlipThePlate}, {3, 27, TUtils::kLoadUpInTheAir},   {3, 29, TUtils::kLoadUpInTheAir},
        {3, 23, TUtils::kLoadStacker},     {3, 28, TUtils::kLoadStacker},      {4, 36, TUtils::kLoadHog},
        {4, 35, TUtils::kLoadStacker},     {5, 47, TUtils::kLoadUpInTheAir},   {6, 60, TUtils::kLoadHog},
        {6, 58, TUtils::kLoadStacker},     {3, 36, TUtils::kLoadFlipThePlate}, {0, 6, TUtils::kLoadFlipThePlate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUtils::MiniGamePart(c.world, c.level), c.part) << "world " << c.world << " level " << c.level;

    // Through the player data: world 2, level 16; without a window script the swap is refused.
    PlayAt(0, 16);
    testing::internal::CaptureStderr();
    mUtils->ToMiniGame();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    // The part and its context are in place even though the swap failed.
    EXPECT_EQ(mUtils->GetLoadPart(), TUtils::kLoadHog);
    EXPECT_EQ(Context(), str("minigame_hog"));
}

TEST_F(LoadPartsTest, TheContextNamesWhereThePlayerIs)
{
    PlayAt(0, 12);
    mUtils->SetLoadPart(TUtils::kLoadShop);
    EXPECT_EQ(Context(), str("log_ride_shop"));
    mUtils->SetLoadPart(TUtils::kLoadFlipThePlate);
    EXPECT_EQ(Context(), str("minigame_flip_the_plate"));
    mUtils->SetLoadPart(TUtils::kLoadMainMenu);
    EXPECT_EQ(Context(), str());

    // Level 23 is 2 * 10 + 3, so the third world's level 03. Below, 60 must come out as level 10
    // of the sixth world, not level 0 of a seventh: (60 - 1) / 10 = 5 worlds passed, remainder 9,
    // plus 1.
    PlayAt(0, 23);
    mUtils->PrepareGuideContext();
    EXPECT_EQ(Context(), str("haunted_house_level_03_casual"));
    PlayAt(1, 60);
    mUtils->PrepareGuideContext();
    EXPECT_EQ(Context(), str("gold_mine_level_10_expert"));
}

TEST_F(LoadPartsTest, FadeCountPauseAndTheMetricsTimers)
{
    mUtils->DecreaseFadeCount();
    EXPECT_EQ(mUtils->GetFadeCount(), 0) << "never below 0";
    mUtils->IncreaseFadeCount();
    mUtils->IncreaseFadeCount();
    mUtils->DecreaseFadeCount();
    // Also proves the clamp above: a hidden -1 would end at -1 + 2 - 1 = 0.
    EXPECT_EQ(mUtils->GetFadeCount(), 1);

    TRecordedMetrics metrics;
    TShellLinks::SetMetricsTimers(&metrics);
    mUtils->SetGamePause(true);
    mUtils->UpdateTimers();
    EXPECT_EQ(mUtils->GetTimer(TUtils::kGameTimer).GetTickTime(), 0.0f);
    mUtils->SetGamePause(false);
    mUtils->SetLoadPart(TUtils::kLoadHog);
    // Compared whole, so order and number count; choosing a mini-game's part stops the timers
    // without switching them to the mini-game.
    EXPECT_EQ(metrics.mCalls, (std::vector<std::string>{"stop", "story", "stop"}));
}

TEST(GridTest, CellsAndScreenPointsRoundTrip)
{
    for (int x = -3; x <= 70; ++x)
        for (int y : {-2, 0, 5, 47}) {
            const CV50::TPoint cell(x, y);
            ASSERT_EQ(CalcScreenToNet(CalcNetToScreen(cell)), cell) << x << "," << y;
        }
    const CV50::TVec2 centre = CalcNetToScreen(CV50::TPoint(2, 3));
    // A cell maps to its centre: 2 * 16 + 8 = 40, and 3 * 16 + 8 = 56 for y.
    EXPECT_EQ(centre.x, 40.0f);
    EXPECT_EQ(centre.y, 56.0f);
    // Truncation toward zero makes column 0 twice as wide: from just above -8 to just below 24.
    for (float x : {-7.9f, 0.0f, 8.0f, 23.9f})
        EXPECT_EQ(CalcScreenToNet(CV50::TVec2(x, 8)).x, 0) << x;
    // 24 is the centre of column 1, and the expected values fit (x - 8) / 16 cut toward zero: 23.9
    // gives 0, 24 gives 1, -24 gives -32 / 16 = -2.
    EXPECT_EQ(CalcScreenToNet(CV50::TVec2(24, 8)).x, 1);
    EXPECT_EQ(CalcScreenToNet(CV50::TVec2(-24, 8)).x, -2);
}
