// The chili shaker and the help caller out of a level: the shaker's recharge to the frame,
// its blink and bar; the help caller's gauge over the working record's apprentice values,
// switched off in a level without an apprentice, and its call through the real player data.
#include "restaurant/chili.h"
#include "restaurant/help_caller.h"

#include "game/restaurant/kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

using namespace CV50;

namespace kitchentest {

// Fixture for the shaker tests. StartWith must run first in each test, because it starts a level
// with the shaker bought and sets mChili, which every later check reads.
class ChiliTest : public KitchenTest {
protected:
    void StartWith(const char* recharge)
    {
        AddPicture("restaurants/chili", 16, 16);
        // The bar's 20 rows are the scale for BarTop: 20 means no row is drawn, 10 the lower half,
        // 0 the whole bar.
        AddPicture("restaurants/chili_bar", 10, 20);
        AddObjectFile("o_chili", std::string(R"(texture="restaurants/chili" texture_progress="restaurants/chili_bar" )") +
                                     "time_recharge=\"" + recharge + "\" pos=\"200 300\"");
        Start([](TLevelData& record) { record.mUpgChili = 1; });
        mChili = Find<TLRChili>();
        ASSERT_NE(mChili, nullptr);
    }
    // The first row of the bar's picture that is drawn.
    int BarTop() const { return mChili->GetProgress()->GetDrawSpec().mSourceRect.top; }

    TLRChili* mChili = nullptr;
};

TEST_F(ChiliTest, ReadyOnTheFirstUpdateBelowZeroThenBlinksUntilTaken)
{
    StartWith("10");
    EXPECT_FALSE(mChili->mReady) << "a level starts with the shaker recharging";
    EXPECT_EQ(BarTop(), 20) << "an empty bar";
    // 40 steps of 0.25 s make 10 s. A quarter is exact in binary floating point, so no rounding
    // builds up and the time left can be compared with exactly 0 below.
    for (int i = 0; i < 40; ++i)
        mChili->Update(0.25f);
    EXPECT_FALSE(mChili->mReady) << "exactly 10 s leaves 0, not below";
    EXPECT_EQ(BarTop(), 0) << "a full bar";
    EXPECT_FALSE(mChili->Take()) << "not ready";
    EXPECT_EQ(mChili->GetTimeLeft(), 0.0f) << "a refused take changes nothing";
    // The 41st step takes the time left from 0 to -0.25, the first value below zero.
    mChili->Update(0.25f);
    EXPECT_TRUE(mChili->mReady);

    mChili->HighLight(false); // as the level does when the cursor leaves an order
    mChili->Update(0.25f);
    EXPECT_TRUE(mChili->IsHighLighted()) << "ready blinks whatever the level set";
    EXPECT_TRUE(mChili->GetHighlightSprite()->IsVisible());

    EXPECT_TRUE(mChili->Take());
    EXPECT_FALSE(mChili->mReady);
    EXPECT_EQ(mChili->GetTimeLeft(), 10.0f);
    // 5 of the 10 seconds are left, so the top 20 * 5 / 10 = 10 rows are cut off.
    mChili->Update(5.0f);
    EXPECT_EQ(BarTop(), 10) << "half recharged, the lower half shows";
    EXPECT_FALSE(mChili->GetHighlightSprite()->IsVisible());
}

// With a zero recharge there is no share to compute, so the bar must be full even before the first
// update. Readiness still waits for a frame to take the time below zero.
TEST_F(ChiliTest, NoRechargeTimeShowsAFullBarAndIsReadyOnTheFirstFrame)
{
    StartWith("0");
    EXPECT_EQ(BarTop(), 0);
    Frames(1);
    EXPECT_TRUE(mChili->mReady);
    EXPECT_EQ(BarTop(), 0);
}

// Fixture for the help caller tests. The maximum reaches the level through its file, the progress
// through the player's record once the level runs.
class HelpCallerTest : public KitchenTest {
protected:
    void StartWith(int maximum, int progress)
    {
        // A test may call StartWith more than once, so the previous run is ended before its files
        // are replaced.
        StopRunner();
        // A fresh copy of the level each time keeps a second pass from adding apprentice_points to
        // a file that already has it.
        std::filesystem::copy_file(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level/config/levels/pack2.xml",
                                   mRoot / "resources/assets/config/levels/pack2.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        AddLevelAttributes("apprentice_points=\"" + std::to_string(maximum) + "\"");
        // Each state's timeline holds one frame of its own, so the three looks stay distinct.
        AddAnimation("restaurants/help_caller", 3,
                     R"(<timeline name="fill"><keyframe frame="1"/></timeline><timeline name="ready"><keyframe frame="2"/></timeline>)"
                     R"(<timeline name="work"><keyframe frame="3"/></timeline>)");
        // The dial's four frames set the numbers expected later: (1 - 0.25) * 4 = 3, and (1 - 0) *
        // 4 = 4, which is past the last index, 3.
        AddAnimation("restaurants/help_timer", 4);
        AddPicture("restaurants/help_gauge", 8, 40);
        AddObjectFile("o_help_caller",
                      R"(texture="restaurants/help_caller" texture_progress="restaurants/help_gauge" )"
                      R"(texture_progress_back="restaurants/help_gauge" progress_pos="10 -30" texture_timer="restaurants/help_timer" )"
                      R"(timer_pos="0 -40" timer_layer="2" pos="400 300" layer="10")",
                      kBox);
        Start();
        Record().SetApprenticeProgress(progress);
        // The fraction is progress over maximum, 5 of 10 giving 0.5; a maximum of 0 gives 0
        // instead of a division by zero.
        Record().mApprenticeWorkFraction = maximum > 0 ? float(progress) / float(maximum) : 0.0f;
        // Looked up again after every start, since the pointer from an earlier level must not be
        // reused.
        mCaller = Find<TLRHelpCaller>();
        ASSERT_NE(mCaller, nullptr) << "every level builds its help caller";
    }
    // Returns a reference to the singleton's own record, so a test's writes change the player data
    // itself and not a copy.
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }

    TLRHelpCaller* mCaller = nullptr;
};

TEST_F(HelpCallerTest, ALevelWithoutApprenticeHidesTheCallerForGood)
{
    for (int maximum : {999999, 0}) {
        SCOPED_TRACE(maximum);
        StartWith(maximum, 0);
        EXPECT_FALSE(mCaller->GetSprite()->IsVisible());
        EXPECT_FALSE(mCaller->GetGaugeBack()->IsVisible());
        EXPECT_FALSE(mCaller->GetTimer()->IsVisible());
        // The same point hits the caller in the next test, where the maximum is 10, so the miss
        // comes from the switch-off and not from the position.
        EXPECT_FALSE(mCaller->HitTest(TPoint(400, 300))) << "unclickable";
        // 5 points exceed the maximum of 0, so a caller that still compared the two would turn
        // ready within these frames.
        Record().mApprenticeProgress = 5;
        Frames(2);
        mCaller->SetState(TLRHelpCaller::kWorking);
        EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kFilling) << "inert";
        EXPECT_FALSE(mCaller->GetSprite()->IsVisible());
    }
}

TEST_F(HelpCallerTest, FillsThenIsCalledAndWorksUntilTheApprenticeStops)
{
    StartWith(10, 5);
    EXPECT_TRUE(mCaller->HitTest(TPoint(400, 300)));
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kFilling);
    Frames(1);
    // 5 of 10 points leave half of the 40 rows undrawn, so the source starts at row 20; the origin
    // moves by the same 20 to hold the drawn half in place.
    EXPECT_EQ(mCaller->GetGaugeFill()->GetDrawSpec().mSourceRect.top, 20) << "half the points, half the gauge";
    EXPECT_EQ(mCaller->GetGaugeFill()->GetDrawSpec().mOrigin.y, -20.0f) << "the part drawn keeps its place";
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kFilling);

    Record().SetApprenticeProgress(10);
    Frames(1);
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kReady);
    EXPECT_FALSE(mCaller->GetGaugeBack()->IsVisible());
    EXPECT_TRUE(mCaller->GetTimer()->IsVisible());

    // Earlier sounds are dropped so that the list compared after the call holds the call's sound
    // alone.
    Runner().ClearSounds();
    // The statistics are a singleton whose count may not start at zero, so only the increase is
    // checked.
    const int used = TStatistics::GetInstance()->GetApprenticeUsed();
    mCaller->Call();
    EXPECT_TRUE(Record().mApprenticeActive);
    EXPECT_EQ(Runner().GetSounds(), std::vector<str>{str("audio/sfx/game_interface/prep_mode_on.ogg")});
    EXPECT_EQ(TStatistics::GetInstance()->GetApprenticeUsed(), used + 1);
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kWorking);

    // The dial: all the work time left shows frame 0; a quarter left, frame 3; none left asks
    // for frame 4, one past the last, and the dial keeps frame 3.
    for (const auto& [remaining, frame] : {std::pair{1.0f, 0}, {0.25f, 3}, {0.0f, 3}}) {
        Record().mApprenticeWorkFraction = remaining;
        Frames(1);
        EXPECT_EQ(mCaller->GetTimer()->GetCurrentFrame(), frame) << remaining;
    }
    Record().mApprenticeActive = false; // as the apprentice does when her time is over
    // The progress must drop too: left at 10 of 10, it would meet the condition that makes a
    // filling caller ready.
    Record().mApprenticeProgress = 0;
    Frames(1);
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kFilling);
    EXPECT_TRUE(mCaller->GetGaugeBack()->IsVisible());
}

// The caller compares the progress with the maximum on its update, so no further point has to be
// earned for it to become ready.
TEST_F(HelpCallerTest, ProgressAlreadyAtTheMaximumIsReadyOnTheFirstUpdate)
{
    StartWith(10, 10);
    Frames(1);
    EXPECT_EQ(mCaller->GetState(), TLRHelpCaller::kReady);
}

} // namespace kitchentest
