// The stacker run headless through the mini-games' level runner over files written by each
// test: the blocks of ten with their bad share, catching onto the stack, bad products and
// bombs knocking products off, orders and same-kind runs flying to the dish, the bonus time,
// no catches after time-up, the heroine on the mouse, and data the game cannot run; a player
// at human speed, who must complete a set on every level the game ships (the sets of each
// level are printed); and the game in the running program, reached from the story.
#include "framework/data_container.h"
#include "framework/content_number.h"
#include "framework/utils.h"
#include "game/minigames/mg_program_fixture.h"
#include "framework/storage.h"
#include "minigames/fx_bonus.h"
#include "minigames/level_runner.h"
#include "minigames/stacker/effects.h"
#include "minigames/stacker/level.h"
#include "minigames/stacker/loop.h"
#include "minigames/stacker/panel_status.h"
#include "minigames/stacker/player.h"
#include "minigames/stacker/tutorial_steps.h"
#include "minigames/tutorial.h"
#include "platform/platform_test_support.h"
#include "shell/user_data.h"
#include "ui/screen.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "script/script_test_support.h"
#include "text/text_graphic.h"
#include "text/text_sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

using CV50::str;

namespace {

constexpr const char* kStackerFolder = "resources/assets/config/minigame_stacker/";
// Story level 22: world 3, the haunted house.
constexpr unsigned kStoryLevel = 22;

// The heroine rests at (600, 600) between 300 and 900; products spawn far to her left.
const std::string kStackerCommon =
    "<minigame tansy_cursor_offset=\"0\" tansy_y=\"600\" tansy_limit_left=\"300\" tansy_limit_right=\"900\" "
    "plate_offset=\"0 -50\" plate_bbox=\"-60 -10; 60 -10; 60 10; -60 10\" product_offset_first=\"0 -60\" "
    "product_finish_y=\"800\" product_min_distance=\"50 50\" product_slot_count=\"2\" product_x_range=\"0 100\" "
    "product_start_y_range=\"-100 -50\" cloud_offset=\"90 -200\" cloud_text_offset=\"90 -210\"/>";

const std::string kStackerBox = " bbox=\"-20 -20; 20 -20; 20 20; -20 20\"";
const std::string kStackerProducts = "<products><good><a picture=\"st/a\"" + kStackerBox + "/><b picture=\"st/b\"" + kStackerBox +
                              "/></good><bad><rot picture=\"st/rot\" power=\"2\"" + kStackerBox +
                              "/><bomb picture=\"st/bomb\" power=\"6\"" + kStackerBox + "/></bad></products>";

std::string StackerLevelText(const std::string& extra = "", float ratio = 0.25f)
{
    const std::string r = std::to_string(ratio);
    return "<minigame time=\"30\" same_products_required=\"3\" diff_products_required=\"6\" "
           "product_delay_start=\"0.5 0.5\" product_delay_finish=\"0.5 0.5\" product_good_speed_start=\"300\" "
           "product_good_speed_finish=\"300\" product_bad_speed_start=\"300\" product_bad_speed_finish=\"300\" "
           "product_bad_ratio_start=\"" + r + "\" product_bad_ratio_finish=\"" + r + "\" bonus_time=\"4\" "
           "order_size=\"6\" need_object_type_game=\"21\" " + extra + "/>";
}

// The text with the attribute's value replaced.
std::string WithAttribute(const std::string& text, const std::string& attribute, const std::string& value)
{
    return std::regex_replace(text, std::regex(" " + attribute + "=\"[^\"]*\""), " " + attribute + "=\"" + value + "\"");
}

} // namespace

class StackerTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config/curves";
        std::filesystem::create_directories(mRoot / "resources/assets/config/curves");
        for (const char* curves : {"fx_mg_begin_text.xml", "fx_mg_end_text.xml"})
            std::filesystem::copy_file(built / curves, mRoot / "resources/assets/config/curves" / curves);
        Write("common.xml", kStackerCommon);
        Write("products_haunted_house.xml", kStackerProducts);
        Write("level_default.xml", StackerLevelText());
    }

    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(mRoot / kStackerFolder);
        std::ofstream(mRoot / kStackerFolder / name, std::ios::binary) << text;
    }

    TFHStackerLevel& Start()
    {
        if (!mRunner)
            mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 7);
        return static_cast<TFHStackerLevel&>(
            mRunner->StartLevel(kStacker, kStoryLevel, 0, [] { return std::make_unique<TFHStackerLevel>(); }));
    }

    void ToPlay(TFHStackerLevel& level)
    {
        for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
            mRunner->Frame();
        ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
    }

    // A product of the group's type dropped just above the catch outline; frames until it has
    // left the air. True when it was caught (it left the air above the finish line).
    bool Drop(TFHStackerLevel& level, bool bad, size_t type)
    {
        const TiXmlElement* element = (bad ? level.GetBadTypes() : level.GetGoodTypes()).at(type);
        const CV50::TVec2 at(level.GetHitPoly().GetCentre().x, level.GetHitPoly().GetMin().y - 40.0f);
        const TFHStackerProduct* product = level.CreateProduct(element, bad, at);
        for (int i = 0; i < 120; ++i) {
            const auto& falling = level.GetFalling();
            if (std::none_of(falling.begin(), falling.end(), [product](const auto& p) { return p.get() == product; }))
                return i < 60;
            mRunner->Frame();
        }
        return false;
    }

    static std::vector<str> Pictures(const TFHStackerLevel& level)
    {
        std::vector<str> pictures;
        for (const auto& product : level.GetStack())
            pictures.push_back(product->GetPicture());
        return pictures;
    }

    static int Board(const char* key) { return cDataContainer::GetInstance()->GetInt(str(key), -1, contentNumber::kAmount); }

    std::unique_ptr<TFHMgLevelRunner> mRunner;
};

TEST_F(StackerTest, CaughtProductsStackAndBadOnesKnockOffTheirPower)
{
    TFHStackerLevel& level = Start();
    ToPlay(level);
    EXPECT_EQ(level.GetCloudText()->GetGraphic().GetText(), str("6"));
    for (size_t type : {0u, 1u, 0u, 1u, 0u}) // no three of a kind
        ASSERT_TRUE(Drop(level, false, type));
    EXPECT_EQ(level.GetStack().size(), 5u);
    EXPECT_EQ(level.GetCloudText()->GetGraphic().GetText(), str("1"));
    // Each product sits on the one below.
    EXPECT_FLOAT_EQ(level.GetStack()[1]->GetPosition().y, level.GetStack()[0]->GetPosition().y - 40.0f);

    mRunner->ClearSounds();
    ASSERT_TRUE(Drop(level, true, 0)); // power 2
    EXPECT_EQ(Pictures(level), (std::vector<str>{str("st/a"), str("st/b"), str("st/a")}));
    EXPECT_EQ(TStorage<TFHStFxFallImage>::Live().size(), 3u) << "itself and the two knocked off";
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/minigame_stacker/catch_bad.ogg")});

    // A bomb (power at least the order size) clears the stack.
    mRunner->ClearSounds();
    ASSERT_TRUE(Drop(level, true, 1));
    EXPECT_TRUE(level.GetStack().empty());
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/minigame_stacker/catch_bomb.ogg")});
    EXPECT_EQ(level.GetSets(), 0);

    // On an empty tray a bad product takes nothing and the tumbling pictures leave the screen.
    ASSERT_TRUE(Drop(level, true, 0));
    for (int i = 0; i < 120; ++i)
        mRunner->Frame();
    EXPECT_TRUE(TStorage<TFHStFxFallImage>::Live().empty());
}

TEST_F(StackerTest, ThreeOfAKindFlyWithBonusTimeAndAnOrderFliesWhole)
{
    TFHStackerLevel& level = Start();
    ToPlay(level);
    for (size_t type : {1u, 0u, 0u})
        ASSERT_TRUE(Drop(level, false, type));
    const float before = level.GetTimeLeft();
    ASSERT_TRUE(Drop(level, false, 0));
    EXPECT_EQ(Pictures(level), std::vector<str>{str("st/b")}) << "the rest stays";
    EXPECT_EQ(level.GetSets(), 1);
    EXPECT_EQ(Board("stacker_mg_curr_subs"), 1);
    EXPECT_GT(level.GetTimeLeft(), before + 3.5f) << "the bonus counts at once";
    EXPECT_FLOAT_EQ(cDataContainer::GetInstance()->GetFloat(str("stacker_mg_curr_time_bonus"), 0.0f, contentNumber::kTimeChange), 4.0f)
        << "the bar grows when the heart lands";
    EXPECT_EQ(TStorage<TFHStFxFlyImage>::Live().size(), 3u);
    for (int i = 0; i < 240 && !TStorage<TFHMgFxBonus>::Live().empty(); ++i)
        mRunner->Frame();
    EXPECT_FLOAT_EQ(cDataContainer::GetInstance()->GetFloat(str("stacker_mg_curr_time_bonus"), 0.0f, contentNumber::kTimeChange), 0.0f);

    // An order: six products of no run of three.
    for (size_t type : {0u, 1u, 0u, 1u, 0u})
        ASSERT_TRUE(Drop(level, false, type));
    EXPECT_TRUE(level.GetStack().empty());
    EXPECT_EQ(level.GetSets(), 2);
    EXPECT_EQ(level.GetCloudText()->GetGraphic().GetText(), str("6"));
}

// The tutorial run with the tutorial the game ships: each hint that asks the player to catch
// holds the run (clock and falling food) for as long as it shows, however long the player is
// away; its OK puts it away and the run goes on, and the catch it asks for ends its step.
TEST_F(StackerTest, TheCatchingHintsHoldTheRunUntilTheirOKAndTheCatchEndsThem)
{
    std::filesystem::copy_file(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config/minigame_stacker/tutorial.xml",
                               mRoot / kStackerFolder / "tutorial.xml");
    mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 7);
    auto& level = static_cast<TFHStackerLevel&>(
        mRunner->StartLevel(kStacker, 23, 0, [] { return std::make_unique<TFHStackerLevel>(); }, true));
    ToPlay(level);
    TFHMgTutorial& tutorial = *mRunner->GetTutorial();
    const auto heights = [&level] {
        std::vector<float> ys;
        for (const auto& product : level.GetFalling())
            ys.push_back(product->GetPosition().y);
        return ys;
    };
    // Each catching step, and the catch that ends it: an order of no run of three, then three alike.
    struct Catch {
        unsigned step;
        std::vector<size_t> types;
    };
    for (const Catch& c : {Catch{kStCollectDiffFood, {0, 1, 0, 1, 0, 1}}, Catch{kStCollectSameFood, {1, 1, 1}}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        if (tutorial.GetCurrentStep() == unsigned(kStCollectDish1)) {
            // The set counter's panel resumes the dish step in the game; here the test does.
            tutorial.Resume();
            for (int i = 0; i < 600 && tutorial.GetCurrentStep() == unsigned(kStCollectDish1); ++i)
                mRunner->Frame();
        }
        ASSERT_EQ(tutorial.GetCurrentStep(), c.step);
        for (int i = 0; i < 60 && !tutorial.GetStep(c.step).mShown; ++i)
            mRunner->Frame();
        ASSERT_TRUE(tutorial.GetStep(c.step).mShown);
        EXPECT_TRUE(tutorial.GetStep(c.step).mSkipButton) << "the hint has its OK";
        mRunner->Frame();
        const float held = level.GetTimeLeft();
        const std::vector<float> falling = heights();
        for (int i = 0; i < 60 * 120; ++i) // two minutes away
            mRunner->Frame();
        EXPECT_EQ(level.GetTimeLeft(), held) << "the clock ran under the hint";
        EXPECT_EQ(heights(), falling) << "food fell under the hint";
        EXPECT_EQ(level.GetSets(), c.step == unsigned(kStCollectDiffFood) ? 0 : 1) << "dishes made without the player";

        tutorial.SkipStep(true); // its OK
        EXPECT_EQ(tutorial.GetCurrentStep(), c.step) << "the step waits for the catch";
        EXPECT_FALSE(tutorial.LockedTimer());
        for (int i = 0; i < 10; ++i)
            mRunner->Frame();
        EXPECT_LT(level.GetTimeLeft(), held) << "the clock runs once the hint is away";
        for (size_t type : c.types)
            ASSERT_TRUE(Drop(level, false, type));
        EXPECT_EQ(tutorial.GetCurrentStep(), c.step + 1) << "the catch ends the step";
    }
}

TEST_F(StackerTest, TheHeroineFollowsTheMouseXWithinHerLimitsAndClicksDoNothing)
{
    TFHStackerLevel& level = Start();
    struct Case {
        int x;
        float expected;
        float cloudX; // her thought cloud beside her, over the shoulder nearer the middle
    };
    for (const Case& c : {Case{500, 500.0f, 90.0f}, Case{100, 300.0f, 90.0f}, Case{700, 700.0f, -90.0f},
                          Case{2000, 900.0f, -90.0f}}) {
        mRunner->Move(CV50::TPoint(c.x, 10));
        EXPECT_FLOAT_EQ(level.GetHeroinePos().x, c.expected);
        EXPECT_FLOAT_EQ(level.GetHeroinePos().y, 600.0f);
        EXPECT_FLOAT_EQ(level.GetHitPoly().GetCentre().x, c.expected);
        EXPECT_FLOAT_EQ(level.GetCloudText()->GetDrawSpec().mMatrix.m[2][0], c.cloudX) << c.x;
    }
    EXPECT_TRUE(level.OnMouseDown(CV50::TPoint(500, 10)));
    EXPECT_TRUE(level.OnMouseUp(CV50::TPoint(500, 10)));
    EXPECT_FLOAT_EQ(level.GetHeroinePos().x, 900.0f) << "a click does not move her";
}

TEST_F(StackerTest, AfterTimeUpNothingIsCaughtAndTheRunEnds)
{
    Write("level_default.xml", WithAttribute(StackerLevelText("", 0.0f), "time", "2"));
    TFHStackerLevel& level = Start();
    ToPlay(level);
    while (level.GetState() == TFHMgLevel::kPlay)
        mRunner->Frame();
    EXPECT_FALSE(Drop(level, false, 0)) << "it falls through";
    EXPECT_TRUE(level.GetStack().empty());
    EXPECT_TRUE(mRunner->RunToEnd(600));
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Type, 21);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 0);
}

TEST_F(StackerTest, ProductsComeInBlocksOfTenWithTheShareOfBadOnesTruncated)
{
    struct Case {
        float ratio;
        size_t bad;
    };
    for (const Case& c : {Case{0.25f, 2}, Case{0.0f, 0}, Case{0.99f, 9}, Case{1.0f, 10}, Case{-0.5f, 0}}) {
        Write("level_default.xml", StackerLevelText("", c.ratio));
        const TFHStackerLevel& level = Start();
        ASSERT_EQ(level.GetQueue().size(), TFHStackerLevel::kBlockSize) << c.ratio;
        EXPECT_EQ(size_t(std::count_if(level.GetQueue().begin(), level.GetQueue().end(),
                                       [](const TFHStackerLevel::sProduct& p) { return p.mBad; })),
                  c.bad)
            << c.ratio;
        mRunner.reset(); // a new game reads the level file anew
    }
}

// The lanes, their span, the plate's outline and the bad share come from the files: a count of
// lanes, a share or a point far beyond what they mean is named in one line and held to its
// range, so the lanes stay few and on the screen's scale and the share never casts out of range.
// A product kind's numbers are read as the run loads, every kind's, though none has fallen yet.
TEST_F(StackerTest, ALaneCountSharePointOrProductNumberBeyondItsRangeIsNamedOnceAsTheRunLoadsAndHeldToIt)
{
    const struct {
        const char* file;
        std::string text;
        size_t lanes;
        size_t bad;
        const char* error;
    } cases[] = {
        {"common.xml", WithAttribute(kStackerCommon, "product_slot_count", "2147483647"), 32, 2,
         "config/minigame_stacker/common.xml: minigame product_slot_count is 2147483647, out of its range 1 to 32; 32 is used"},
        {"level_default.xml",
         WithAttribute(WithAttribute(StackerLevelText(), "product_bad_ratio_start", "1e30"), "product_bad_ratio_finish", "1e30"),
         2, 10, "minigame product_bad_ratio_start is 1e30, out of its range 0 to 1; 1 is used"},
        {"common.xml", WithAttribute(kStackerCommon, "product_x_range", "0 1e30"), 2, 2,
         "config/minigame_stacker/common.xml: minigame product_x_range is 1e30, out of its range -100000 to 100000; "
         "100000 is used"},
        {"common.xml", WithAttribute(kStackerCommon, "plate_bbox", "-60 -10; 60 -10; 60 -1e30; -60 10"), 2, 2,
         "config/minigame_stacker/common.xml: minigame plate_bbox is -1e30, out of its range -100000 to 100000; "
         "-100000 is used"},
        {"products_haunted_house.xml", WithAttribute(kStackerProducts, "power", "2147483647"), 2, 2,
         "config/minigame_stacker/products_haunted_house.xml: rot power is 2147483647, out of its range 0 to 100; "
         "100 is used"},
        {"products_haunted_house.xml",
         std::regex_replace(kStackerProducts, std::regex("<bomb picture=\"st/bomb\" power=\"6\" bbox=\"-20"),
                            "<bomb picture=\"st/bomb\" power=\"6\" bbox=\"1e30"),
         2, 2,
         "config/minigame_stacker/products_haunted_house.xml: bomb bbox is 1e30, out of its range -100000 to 100000; "
         "100000 is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Write("common.xml", kStackerCommon);
        Write("level_default.xml", StackerLevelText());
        Write("products_haunted_house.xml", kStackerProducts);
        Write(c.file, c.text);
        scripttest::TDebugCapture debug;
        const TFHStackerLevel& level = Start();
        const std::string log = debug.Take();
        const size_t at = log.find(c.error);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(at, log.rfind(c.error)) << "named once: " << log;
        EXPECT_TRUE(level.IsPlayable());
        EXPECT_EQ(level.GetSlots().size(), c.lanes);
        for (const auto& slot : level.GetSlots())
            EXPECT_LE(std::abs(slot.mXRange.second), 100000.0f);
        EXPECT_EQ(size_t(std::count_if(level.GetQueue().begin(), level.GetQueue().end(),
                                       [](const TFHStackerLevel::sProduct& p) { return p.mBad; })),
                  c.bad);
        mRunner.reset();
    }
}

// A count or the time that its reader names (no number, or beyond its range) keeps the run from
// being played with that one line: the rule the value it kept breaks is not named again.
TEST_F(StackerTest, ANumberItsReaderNamesBreaksTheRunsRuleWithoutASecondLine)
{
    const struct {
        const char* file;
        std::string text;
        const char* line;
    } cases[] = {
        {"level_default.xml", WithAttribute(StackerLevelText(), "time", "1,5"), "minigame time is \"1,5\", no number"},
        {"level_default.xml", WithAttribute(StackerLevelText(), "same_products_required", "1 5"),
         "minigame same_products_required is \"1 5\", no number"},
        {"level_default.xml", WithAttribute(StackerLevelText(), "diff_products_required", "-3"),
         "minigame diff_products_required is -3, out of its range 0 to 100; 0 is used"},
        {"common.xml", WithAttribute(kStackerCommon, "product_slot_count", "0"),
         "minigame product_slot_count is 0, out of its range 1 to 32; 1 is used"},
    };
    // What a sound level's start writes in this scratch folder (the music it lacks, its tutorial).
    const size_t soundStart = scripttest::ErrorLinesWhile([this] {
        Start();
        mRunner.reset();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write("common.xml", kStackerCommon);
        Write("level_default.xml", StackerLevelText());
        Write(c.file, c.text);
        scripttest::TDebugCapture debug;
        const TFHStackerLevel& level = Start();
        const std::string log = debug.Take();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(scripttest::CountErrorLines(log), soundStart + 1) << "one line: " << log;
        EXPECT_FALSE(level.IsPlayable());
        mRunner.reset();
    }
}

TEST_F(StackerTest, ASpawnPointNearAFallingProductIsPushedAboveIt)
{
    TFHStackerLevel& level = Start();
    const TFHStackerLevel::sSlot slot{{40.0f, 40.0f}, {100.0f, 100.0f}, 0.0f};
    level.CreateProduct(level.GetGoodTypes()[0], false, CV50::TVec2(60.0f, 120.0f));
    const CV50::TVec2 pushed = level.GetNewProductPosition(slot);
    EXPECT_FLOAT_EQ(pushed.x, 40.0f);
    EXPECT_FLOAT_EQ(pushed.y, 120.0f - 50.0f - 5.0f);
    const TFHStackerLevel::sSlot far{{200.0f, 200.0f}, {100.0f, 100.0f}, 0.0f};
    EXPECT_FLOAT_EQ(level.GetNewProductPosition(far).y, 100.0f) << "far enough: stays";
}

struct BadDataCase {
    const char* file;
    std::string text;
    const char* error;
};

class StackerBadDataTest : public StackerTest, public ::testing::WithParamInterface<BadDataCase> {};

TEST_P(StackerBadDataTest, DataTheGameCannotRunIsNamedAndGivesARunWithoutProducts)
{
    Write(GetParam().file, GetParam().text);
    scripttest::TDebugCapture debug;
    TFHStackerLevel& level = Start();
    const std::string log = debug.Take();
    EXPECT_NE(log.find(std::string("ERROR: ") + "The stacker"), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().error), std::string::npos) << log;
    EXPECT_FALSE(level.IsPlayable());
    EXPECT_TRUE(level.GetQueue().empty());
    EXPECT_TRUE(mRunner->RunToEnd(60 * 60));
    EXPECT_EQ(level.GetSets(), 0);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StackerBadDataTest,
    ::testing::Values(BadDataCase{"common.xml", WithAttribute(kStackerCommon, "product_slot_count", "1"), "\"product_slot_count\""},
                      BadDataCase{"products_haunted_house.xml", "<products><good><a picture=\"a\"/></good><bad/></products>",
                                  "products_haunted_house.xml have no \"bad\" product"},
                      BadDataCase{"products_haunted_house.xml", "", "cannot read config/minigame_stacker/products_"},
                      BadDataCase{"level_default.xml", WithAttribute(StackerLevelText(), "same_products_required", "0"),
                                  "\"same_products_required\""},
                      BadDataCase{"level_default.xml", WithAttribute(StackerLevelText(), "time", "0"), "\"time\""}));

class StackerBotTest : public platformtest::ScratchHomeTest {};

TEST_F(StackerBotTest, APlayerAtHumanSpeedMakesASetOnEveryLevel)
{
    // World 3's second level has no file of its own.
    const std::map<std::string, unsigned> levels = GameLevelFiles(mRoot, "minigame_stacker", kStoryLevel);
    ASSERT_GE(levels.size(), 23u);
    TFHMgLevelRunner runner(mRoot.string(), 11);
    for (const auto& [file, storyLevel] : levels) {
        auto& level = static_cast<TFHStackerLevel&>(
            runner.StartLevel(kStacker, storyLevel, 0, [] { return std::make_unique<TFHStackerLevel>(); }));
        EXPECT_TRUE(level.IsPlayable()) << file;
        const int sets = TFHStPlayer::Play(runner, level);
        EXPECT_TRUE(level.Finished()) << file;
        EXPECT_GE(sets, 1) << file;
        std::printf("stacker %s (story level %u): %d sets, order %u\n", file.c_str(), storyLevel, sets,
                    level.GetOrderSize());
    }
}

// The running program, as a table of ways in: the story's (TUtils::ToMiniGame after a casual
// level 23, the stacker's tutorial run) and the main menu's developer key V on a new player's
// pirate ship and in the log ride, where the story plays no stacker (load part 8 over the menu), each through the loader, the game screen of
// stacker_loop.lua, the start panel with the order size and its Play button, a run played with
// the mouse under the falling good products, the continue panel, another run by its Again
// button, and on to the restaurant.
struct StackerWayIn {
    const char* name;
    unsigned storyLevel;
    bool developerKey; // else the story's way
    bool tutorial;
    int dish; // the dish of the design table's level
};

class StackerProgramTest : public MgProgramTest, public ::testing::WithParamInterface<StackerWayIn> {
protected:
    void SetUp() override
    {
        MgProgramTest::SetUp();
        Start("scripts/minigame_stacker");
    }

    void OpenTheGame(const StackerWayIn& way)
    {
        TUserData::GetInstance()->SetCurrLevelNum(way.storyLevel);
        if (!way.developerKey) {
            TUtils::GetInstance()->ToMiniGame();
            return;
        }
        TUtils::GetInstance()->SetLoadPart(TUtils::kLoadStacker);
        RunScreenLua(str("DoModal('scripts/loader.lua')"));
    }

    // Plays the run until its continue panel shows (true) or its fail panel or the frames run
    // out: the tray under the lowest good product, every hint read; the game is read, not the
    // screen, so the frames are not drawn.
    bool PlayToResult(TFHStackerLoop& loop)
    {
        auto* level = static_cast<TFHStackerLevel*>(loop.GetLevel());
        if (!level || !level->IsPlayable())
            return false;
        for (int i = 0; i < 3000 && !Find("stacker_panel_continue") && !Find("stacker_panel_fail"); ++i) {
            const TFHStackerProduct* lowest = nullptr;
            for (const auto& product : level->GetFalling())
                if (!product->IsBad() && (!lowest || product->GetPosition().y > lowest->GetPosition().y))
                    lowest = product.get();
            if (lowest)
                Mouse(CV50::TEvent::kMouseMoved,
                      CV50::TPoint(int(lowest->GetPosition().x - level->GetCursorOffset()), 400));
            CheckShownHint("stacker_panel_tutorial", "stackerpanelstatus");
            ExpectTheHintHoldsTheClock("stacker_panel_tutorial", level);
            ExpectNoFoodBehindTheHint(*level);
            // Hints without an OK button wait for the game.
            const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
            if (i % 20 == 0 && tutorial && !tutorial->IsOver() && tutorial->GetStep(tutorial->GetCurrentStep()).mSkipButton)
                mBoot.GetWindowManager()->GetScript()->DoLuaString(
                    str("if MgSkipTutorialStep then MgSkipTutorialStep(true) end"));
            Step(false);
        }
        return Find("stacker_panel_continue") != nullptr;
    }

    // While a hint shows and the clock runs, no falling product passes behind it.
    void ExpectNoFoodBehindTheHint(const TFHStackerLevel& level)
    {
        TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
        auto* panel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(Find("stacker_panel_tutorial"));
        if (mFoodBehindTheHint || !tutorial || !panel || !panel->IsHintVisible() || tutorial->LockedTimer())
            return;
        const CV50::TRect hint = panel->GetChildWindow(str("tut_hint"), -1)->GetWindowRect();
        for (const auto& product : level.GetFalling()) {
            const CV50::TVec2 at = product->GetPosition();
            const CV50::TRect box(int(at.x + product->GetLocalBox().GetMin().x), int(at.y + product->GetLocalBox().GetMin().y),
                                  int(at.x + product->GetLocalBox().GetMax().x), int(at.y + product->GetLocalBox().GetMax().y));
            if (testsupport::Meet(hint, box)) {
                mFoodBehindTheHint = true;
                ADD_FAILURE() << "food at " << testsupport::Describe(box) << " passes behind the hint of step "
                              << tutorial->GetCurrentStep() << " " << testsupport::Describe(hint);
                return;
            }
        }
    }

    bool mFoodBehindTheHint = false; // reported once
};

TEST_P(StackerProgramTest, AWayInReachesTheGameAndItsPanelsLeadOnToTheRestaurant)
{
    const StackerWayIn& way = GetParam();
    TUserData* player = TUserData::GetInstance();
    player->mCurrentRecord.mDishDay1Count = 0;
    testing::internal::CaptureStderr();
    OpenTheGame(way);
    ASSERT_TRUE(StepUntil("stackerminigame"));
    auto* loop = Loop<TFHStackerLoop>("stackerminigame");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->IsTutorialMode(), way.tutorial);
    ASSERT_TRUE(StepUntil("stacker_panel_start"));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << "the world has every file and picture: " << output;
    EXPECT_EQ(output.find("Error loading"), std::string::npos) << output;
    EXPECT_EQ(Find("skip") != nullptr, !way.tutorial) << "no skipping the tutorial run before it is passed";
    for (int i = 0; i < 20; ++i)
        Step(); // the panel comes in
    auto* orderSize = CV50::TWindow::GetCast<CV50::TText>(Find("order_size"));
    ASSERT_NE(orderSize, nullptr);
    EXPECT_EQ(orderSize->GetText(), str("5")) << "the order size of the level, read from the blackboard";

    ClickOn("start");
    if (way.tutorial) {
        ASSERT_TRUE(StepUntil("stacker_panel_tutorial", 120));
    }
    ASSERT_TRUE(PlayToResult(*loop));
    EXPECT_GE(Board("stacker_mg_curr_subs"), 1);
    if (way.tutorial) {
        EXPECT_EQ(Board("stacker_mg_tutorial_passed"), 1);
    }
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Count, Board("stacker_mg_curr_subs"));
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Type, way.dish) << "the dish of the design table";

    PlayAgain("stacker_panel_start", "stacker_mg_curr_subs", [&] { return PlayToResult(*loop); });
    ContinueToTheStoryLevel("stackerminigame");
}

INSTANTIATE_TEST_SUITE_P(Ways, StackerProgramTest,
                         ::testing::Values(StackerWayIn{"StoryTutorialRun", 23, false, true, 4},
                                           StackerWayIn{"PirateShipByTheDeveloperKey", 1, true, false, 11100},
                                           StackerWayIn{"LogRideByTheDeveloperKey", 11, true, false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dishes made stay readable on their cloche at every count a run can reach (two digits too).
TEST_F(StackerProgramTest, TheCountOfDishesReadsAtEveryValueARunReaches)
{
    TFHStackerLoop* loop = nullptr;
    EnterToPlay(23, "stackerminigame", "stacker_panel_start", "stacker_mg_tutorial_passed", loop);
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = CV50::TWindow::GetCast<TFHStackerPanelStatus>(loop->GetChildWindow(str("stackerpanelstatus"), -1));
    ASSERT_NE(panel, nullptr);
    ExpectEveryCountReadable(*panel, 25,
                             [](int count) {
                                 cDataContainer::GetInstance()->SetInt(str("stacker_mg_curr_subs"), count);
                                 cDataContainer::GetInstance()->SetInt(str("stacker_mg_update_subs"), 1);
                             });
}
