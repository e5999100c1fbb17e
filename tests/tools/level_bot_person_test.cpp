// What a person's level holds besides the pace, on the built game: the shop a thrifty player
// buys by each level (cash never below zero, purchases only growing, the bought equipment in the
// level), the dish of the day the mini-game before the level stocks, and the fast bot playing
// real levels of both families with their tutorials on, a tutorial follower doing what each hint
// asks, through to the level's end; last, readers who read each hint slowly before acting.
#include "levels/person_context.h"
#include "levels/tutorial_follower.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"
#include "shop/upgrade_lines.h"
#include "shop/upgrades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The runner takes the folder that holds "resources/assets": the built game's.
std::string BuiltRoot()
{
    return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string();
}

// Whether the record owns the step of the world's lines that sells the id.
bool Owns(int world, const TLevelData& record, int id)
{
    for (const TSHLine& line : shoplines::Load(world))
        for (const TSHLineStep& step : line.mSteps)
            if (step.mId == id)
                return step.IsOwned(record);
    return false;
}

class PersonContextTest : public platformtest::ScratchHomeTest {};

} // namespace

// Over every world and mode, level by level: the cash left is never negative, each level's
// purchases begin with the level before's, nothing decorative is bought, and the thrifty player
// buys something in every world by its last level.
TEST_F(PersonContextTest, TheThriftyShopOnlyGrowsAndNeverSpendsBelowZero)
{
    TLRLevelRunner runner(BuiltRoot(), 7);
    for (int mode = 0; mode < 2; ++mode)
        for (int world = 1; world <= 6; ++world) {
            SCOPED_TRACE("world " + std::to_string(world) + " mode " + std::to_string(mode));
            EXPECT_TRUE(ThriftyShop(world, 1, mode).purchases.empty()) << "a world's first level follows no shop";
            sThriftyShop before = ThriftyShop(world, 1, mode);
            for (int level = 2; level <= 10; ++level) {
                const sThriftyShop now = ThriftyShop(world, level, mode);
                EXPECT_GE(now.cashLeft, 0) << "level " << level;
                ASSERT_GE(now.purchases.size(), before.purchases.size()) << "level " << level;
                for (size_t i = 0; i < before.purchases.size(); ++i)
                    EXPECT_EQ(now.purchases[i].id, before.purchases[i].id) << "level " << level << " purchase " << i;
                for (const sShopPurchase& purchase : now.purchases) {
                    EXPECT_FALSE(TSHUpgrades::IsDecorative(purchase.id)) << "id " << purchase.id;
                    EXPECT_TRUE(Owns(world, now.record, purchase.id)) << "id " << purchase.id << " at level " << level;
                }
                before = now;
            }
            EXPECT_FALSE(before.purchases.empty()) << "nothing bought by the world's last level";
        }
}

// Later levels of each family, started as a person has them: the working record owns every
// upgrade bought (the prepare hook put them in and the level start kept them), the bought
// equipment stands in the level (the ship's coffee machine, which a plain start of the level
// lacks), and the counter holds the mini-game's dish.
TEST_F(PersonContextTest, ThePreparedLevelHoldsThePurchasesAndTheDishOfTheDay)
{
    {
        TLRLevelRunner runner(BuiltRoot(), 7);
        const sPersonLevel person = PreparePersonLevel(runner, 18, 0);
        ASSERT_NE(runner.GetLevel(), nullptr);
        ASSERT_FALSE(person.shop.purchases.empty());
        for (const sShopPurchase& purchase : person.shop.purchases)
            EXPECT_TRUE(Owns(2, runner.GetUser().mCurrentRecord, purchase.id)) << "id " << purchase.id;
        EXPECT_GT(person.dish.type, 0);
        EXPECT_EQ(runner.GetUser().mCurrentRecord.mDishDay1Count, kPersonDishSets);
        EXPECT_NE(runner.GetLevel()->GetDishOfTheDay(), nullptr) << "the counter is built";
    }
    TPSLevelRunner runner(BuiltRoot(), 7);
    EXPECT_EQ(runner.StartLevel(3).GetCoffee(), nullptr) << "the ship's third level grants no coffee machine";
    const sPersonLevel bought = PreparePersonLevel(runner, 3, 0);
    ASSERT_FALSE(bought.shop.purchases.empty());
    for (const sShopPurchase& purchase : bought.shop.purchases)
        EXPECT_TRUE(Owns(1, runner.GetUser().mCurrentRecord, purchase.id)) << "id " << purchase.id;
    EXPECT_NE(runner.GetLevel()->GetCoffee(), nullptr) << "the thrifty player's coffee machine";
    const sPersonLevel stocked = PreparePersonLevel(runner, 4, 0);
    EXPECT_GT(stocked.dish.type, 0);
    EXPECT_EQ(runner.GetUser().mCurrentRecord.mDishDay1Count, kPersonDishSets);
}

// Where the story plays no mini-game before the level there is no dish of the day: a world's
// first level, the ship's second and third casual levels (not in the expert story).
TEST_F(PersonContextTest, NoDishOfTheDayWithoutAMiniGameBefore)
{
    TLRLevelRunner runner(BuiltRoot(), 7);
    const struct {
        int world, level, mode;
        bool dish;
    } cases[] = {{1, 1, 0, false}, {1, 2, 0, false}, {1, 3, 0, false}, {1, 4, 0, true}, {1, 2, 1, true},
                 {2, 1, 0, false}, {2, 2, 0, true},  {6, 10, 1, true}};
    for (const auto& c : cases) {
        const sDayDish dish = DayDishBefore(c.world, c.level, c.mode);
        EXPECT_EQ(dish.count > 0, c.dish) << "world " << c.world << " level " << c.level << " mode " << c.mode;
        EXPECT_EQ(dish.type > 0, c.dish) << "world " << c.world << " level " << c.level << " mode " << c.mode;
    }
}

namespace {

struct sPlayCase {
    unsigned level;
    // The door's aim and the draw: on seed 17 a press at the ship's dough box lands beside it; on
    // seed 9 the log ride's sandwich guest sits right of the seat the hint was written for.
    uint32_t seed = 7;
    eTutorialWay way = eTutorialWay::kPlayed;
};

void PrintTo(const sPlayCase& c, std::ostream* out)
{
    *out << "level " << c.level << " seed " << c.seed << (c.way == eTutorialWay::kSkipped ? " skipped" : "");
}

// The level time a tutorial leaves at least, so that the player serves guests of their own before closing.
constexpr float kServiceAfterTutorial = 40.0f;
// A newcomer reads a hint for some 3 s where the bot looks for 0.6 s; over the thirty-odd hints the
// ship's first day shows with its clock running, that is a minute and a half more than the bot takes.
constexpr float kNewcomerReading = 90.0f;

class PersonPlayTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sPlayCase> {};

} // namespace

// The person-like player with the follower plays the level with its tutorial on to the level's end; the
// tutorial runs to its end on the way and leaves the level open long enough to serve guests after it,
// and the goal is not met by then.
// Skipped as it starts, the tutorial is over at once and leaves nothing locked: the bot alone plays
// the level to its end.
TEST_P(PersonPlayTest, TheBotPlaysTheLevelThroughItsTutorialOrWithItSkipped)
{
    const unsigned number = GetParam().level;
    const uint32_t seed = GetParam().seed;
    const bool skipped = GetParam().way == eTutorialWay::kSkipped;
    TBotResult result;
    bool tutorial = false, tutorialOver = false;
    float day = 0.0f;
    if (number <= 10) {
        TPSLevelRunner runner(BuiltRoot(), 7);
        tutorial = PreparePersonLevel(runner, number, 0, GetParam().way).tutorial;
        EXPECT_EQ(runner.GetTutorial() && runner.GetTutorial()->IsOver(), skipped) << "as the level starts";
        result = PlayPersonLevel(runner, TPace::Person(), seed);
        tutorialOver = runner.GetTutorial() && runner.GetTutorial()->IsOver();
        day = runner.GetUser().mLevelTimeConfig;
    } else {
        TLRLevelRunner runner(BuiltRoot(), 7);
        tutorial = PreparePersonLevel(runner, number, 0, GetParam().way).tutorial;
        EXPECT_EQ(TLRTutorialManager::GetInstance()->GetCurrentStep() == kTutorialNone, skipped) << "as the level starts";
        result = PlayPersonLevel(runner, TPace::Person(), seed);
        tutorialOver = TLRTutorialManager::GetInstance()->GetCurrentStep() == kTutorialNone;
        day = runner.GetUser().mLevelTimeConfig;
    }
    std::printf("level %u, its tutorial %s: score %u goal %u (%s), %d clicks, %.1f s left after the tutorial\n", number,
                skipped ? "skipped" : "played", result.score, result.goal, result.Outcome(), result.clicks,
                double(result.tutorialLeft));
    EXPECT_TRUE(tutorial) << "the level has a tutorial";
    EXPECT_TRUE(tutorialOver) << "the tutorial ran to its end";
    EXPECT_TRUE(result.finished) << "the level was played to its end";
    EXPECT_GT(result.score, 0u);
    if (skipped) {
        EXPECT_EQ(result.tutorialLeft, TBotResult::kNoTutorial);
        EXPECT_GT(result.seated, 0) << "the bot seats the guests itself";
    } else {
        EXPECT_GE(result.tutorialLeft, kServiceAfterTutorial + kNewcomerReading)
            << "the tutorial leaves a newcomer who reads every hint the level open to serve guests";
        EXPECT_TRUE(result.heldFrom == TScoreTimeline::kNotHeld || result.heldFrom > 1.0f - result.tutorialLeft / day)
            << "the goal is held from " << result.heldFrom << " of the day: what the tutorial's guests pay must not reach it";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PersonPlayTest,
                         ::testing::Values(sPlayCase{1}, sPlayCase{1, 17}, sPlayCase{1, 7, eTutorialWay::kSkipped},
                                           sPlayCase{3}, sPlayCase{11}, sPlayCase{11, 9},
                                           sPlayCase{11, 7, eTutorialWay::kSkipped}, sPlayCase{18}),
                         [](const ::testing::TestParamInfo<sPlayCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.seed != 7 ? "Seed" + std::to_string(info.param.seed) : "") +
                                    (info.param.way == eTutorialWay::kSkipped ? "Skipped" : "");
                         });

// ---- a reader's pace ----

namespace {

struct sReaderCase {
    unsigned level;
    float read; // seconds each new hint is read before the next press
    bool person = true; // the person-like pace, or the fast bot's
    // The ship's frames of the level's lesson (its kind, the frame) that teach what to do and end on
    // their own.
    std::vector<std::pair<std::string, int>> teaching{};
};

void PrintTo(const sReaderCase& c, std::ostream* out)
{
    *out << "level " << c.level << " read " << c.read << (c.person ? " person" : " fast");
}

// How long one hint showed and how much of the level's day ran meanwhile.
struct sShown {
    std::string hint;
    long frames = 0;
    float dayRun = 0.0f;
};

// Notes each hint as it goes: what it was, for how many frames it showed, how much day ran.
class THintWatch {
public:
    void Look(const std::string& hint, float dayLeft)
    {
        if (hint != mHint) {
            if (!mHint.empty())
                mShown.push_back({mHint, mFrames, mDayLeft - dayLeft});
            mHint = hint;
            mFrames = 0;
            mDayLeft = dayLeft;
        }
        ++mFrames;
    }
    const std::vector<sShown>& Shown() const { return mShown; }

private:
    std::string mHint;
    long mFrames = 0;
    float mDayLeft = 0.0f;
    std::vector<sShown> mShown;
};

constexpr double kFramesPerSecond = 60.0;

class ReaderPlayTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sReaderCase> {};
class PlayLimitTest : public platformtest::ScratchHomeTest {};

} // namespace

// A reader who reads each new hint for so many seconds before pressing anything plays the lesson
// to its end with the level left to play, whatever the reading time: the follower waits for each
// press the reading holds back, so no guest is held for good and no step is left half done (on the
// ship's third level read at 40 s, the hint that asks to seat the guests ends on its own while the
// press for them waits: they are seated where it showed). A hint that only waits for its button
// goes no sooner than it has been read, unless its own timer ends it first; on the ship, a frame
// that teaches what to do and ends on its own waits for a reader at 20 s a hint, the level's clock
// standing still.
TEST_P(ReaderPlayTest, TheLessonOnlyWaitsForTheReader)
{
    const sReaderCase& c = GetParam();
    TPace pace = c.person ? TPace::Person() : TPace::Fast();
    pace.read = c.read;
    const long readFrames = long(c.read * kFramesPerSecond);
    THintWatch watch;
    TBotResult result;
    bool tutorialOver = false;
    if (c.level <= 10) {
        TPSLevelRunner runner(BuiltRoot(), 7);
        ASSERT_TRUE(PreparePersonLevel(runner, c.level, 0).tutorial);
        TPSHeadlessTutorial& tutorial = *runner.GetTutorial();
        result = PlayPersonLevel(runner, pace, 7, kPersonPlayFrames, [&] {
            const std::string hint = tutorial.IsShown() && !tutorial.IsOver()
                                         ? tutorial.Name() + " " + std::to_string(tutorial.Frame() % 1000)
                                         : std::string();
            watch.Look(hint, runner.GetUser().GetLevelTime());
        });
        tutorialOver = tutorial.IsOver();
        for (const auto& [kind, frame] : c.teaching) {
            const std::string hint = kind + " " + std::to_string(frame);
            const auto shown = std::find_if(watch.Shown().begin(), watch.Shown().end(),
                                            [&](const sShown& s) { return s.hint == hint; });
            ASSERT_NE(shown, watch.Shown().end()) << hint << " was shown";
            EXPECT_GE(shown->frames, readFrames) << hint << " went before it was read";
            EXPECT_EQ(shown->dayRun, 0.0f) << "the clock ran while " << hint << " showed";
        }
    } else {
        TLRLevelRunner runner(BuiltRoot(), 7);
        ASSERT_TRUE(PreparePersonLevel(runner, c.level, 0).tutorial);
        TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
        // The steps that wait for their button alone, and the timer that may end each first.
        std::map<std::string, float> goOnOnly;
        result = PlayPersonLevel(runner, pace, 7, kPersonPlayFrames, [&] {
            const eTutorial step = tutorial.GetCurrentStep();
            std::string hint;
            if (step != kTutorialNone) {
                hint = std::to_string(int(step));
                const TLRTutorialManager::sPanelDesc& panel = tutorial.GetPanelDesc(step);
                if (!panel.mHidden && panel.mSkipButton && tutorial.GetLockDesc(step).mLockAll &&
                    !tutorial.AsksForSomething(step))
                    goOnOnly[hint] = panel.mTimed ? panel.mSkipTimer : 1e9f;
            }
            watch.Look(hint, runner.GetUser().GetLevelTime());
        });
        tutorialOver = tutorial.GetCurrentStep() == kTutorialNone;
        EXPECT_FALSE(goOnOnly.empty()) << "the lesson reached hints that wait for their button";
        for (const sShown& shown : watch.Shown()) {
            const auto timer = goOnOnly.find(shown.hint);
            if (timer == goOnOnly.end())
                continue;
            EXPECT_GE(shown.frames, std::min(readFrames, long(timer->second * kFramesPerSecond)) - 1)
                << "step " << shown.hint << " went on before it was read";
        }
    }
    std::printf("level %u, each hint read %.0f s: score %u goal %u, %d seated, %.1f s left after the lesson\n", c.level,
                double(c.read), result.score, result.goal, result.seated, double(result.tutorialLeft));
    EXPECT_TRUE(tutorialOver) << "the lesson ran to its end";
    EXPECT_TRUE(result.finished) << "the level was played to its end";
    EXPECT_GT(result.tutorialLeft, 0.0f) << "the lesson left the level to play";
    EXPECT_GT(result.seated, 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReaderPlayTest,
                         ::testing::Values(sReaderCase{11, 12.0f, false}, sReaderCase{11, 12.0f},
                                           sReaderCase{11, 45.0f}, sReaderCase{3, 20.0f, true, {{"cola", 3}}},
                                           sReaderCase{3, 40.0f}, sReaderCase{4, 20.0f, true, {{"sauce", 3}}},
                                           sReaderCase{6, 20.0f, true, {{"car", 3}}}),
                         [](const ::testing::TestParamInfo<sReaderCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Read" +
                                    std::to_string(int(info.param.read)) + (info.param.person ? "" : "Fast");
                         });

// The play's limit counts the level's frames, not the reader's: on world 2's first level with a
// limit of a minute, a reader at 20 s a hint plays on for as many frames as the door held presses
// back (the first hint alone 20 s), the fast player without a reading stops at the minute; both
// plays are cut, their day not over.
TEST_F(PlayLimitTest, TheReadingExtendsThePlaysLimitAndAPlayStoppedThereIsCut)
{
    constexpr long kLimit = 60L * 60;
    for (const float read : {0.0f, 20.0f}) {
        SCOPED_TRACE(read);
        TLRLevelRunner runner(BuiltRoot(), 7);
        ASSERT_TRUE(PreparePersonLevel(runner, 11, 0).tutorial);
        TPace pace = TPace::Person();
        pace.read = read;
        const TBotResult result = PlayPersonLevel(runner, pace, 7, kLimit);
        EXPECT_TRUE(result.Cut());
        EXPECT_STREQ(result.Outcome(), "cut");
        if (read == 0.0f)
            EXPECT_EQ(result.frames, kLimit);
        else
            EXPECT_GE(result.frames, kLimit + long(read * kFramesPerSecond)) << "the reading counted toward the limit";
    }
}
