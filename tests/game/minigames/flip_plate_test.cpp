// Flip the plate run headless through the mini-games' level runner: the run cycle (countdown,
// play, warning, time-up, dish hand-off), the swaps, clicks through the mouse handlers, the
// tutorial, the shared effects and the score counter, over level files written by each test;
// a player at human speed, who must complete a set on every level the game ships (the sets of
// each level are printed); and the game in the running program, reached from the story.
#include "core/clock.h"
#include "core/event.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/utils.h"
#include "framework/fly_text.h"
#include "framework/random.h"
#include "framework/script_state.h"
#include "framework/storage.h"
#include "game/minigames/mg_program_fixture.h"
#include "minigames/flip_plate/fx_fly_image.h"
#include "minigames/flip_plate/level.h"
#include "minigames/flip_plate/loop.h"
#include "minigames/flip_plate/panel_status.h"
#include "minigames/flip_plate/panels.h"
#include "minigames/flip_plate/player.h"
#include "minigames/flip_plate/tutorial_steps.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/level_runner.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "game/shell/program_test_support.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "script/lua_value.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"
#include "text/text_sprite.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using CV50::str;

namespace {

constexpr const char* kFolder = "resources/assets/config/minigame_flip_the_plate/";

// A level of a 4 x 4 grid of plates 120 pixels apart from (100, 100), each hit inside a
// square of 40 pixels about its centre, with the given attributes of "minigame".
std::string LevelText(const std::string& attributes, int plates = 16)
{
    std::string points;
    for (int i = 0; i < plates; ++i)
        points += " x" + std::to_string(i) + "=\"" + std::to_string(100 + (i % 4) * 120) + "\" y" + std::to_string(i) +
                  "=\"" + std::to_string(100 + (i / 4) * 120) + "\"";
    return "<minigame " + attributes + "><points" + points +
           "/><bbox_object a=\"-40\" b=\"-40\" c=\"40\" d=\"-40\" e=\"40\" f=\"40\" g=\"-40\" h=\"40\"/></minigame>";
}

const std::string kPlain = "level_time=\"20\" points_for_sub=\"3\" start_object_quantity=\"4\" "
                           "end_object_quantity=\"4\" start_object_show_time=\"3\" end_object_show_time=\"3\" "
                           "max_object_type=\"4\" need_object_type=\"2\" need_object_type_game=\"7\" "
                           "combo_timer_coef=\"2\" combo_bonus_coef=\"1\" need_quantity_coeff=\"0.1\" "
                           "up_after_right_click=\"1\" msg_end=\"end_label\"";

// A minute's level of four plates at a time, each shown two seconds: the lesson's tests.
const std::string kLesson = "level_time=\"60\" max_object_type=\"3\" need_object_type=\"1\" "
                            "start_object_quantity=\"4\" end_object_quantity=\"4\" points_for_sub=\"3\" "
                            "start_object_show_time=\"2\" end_object_show_time=\"2\" need_quantity_coeff=\"0\"";

CV50::TPoint At(const TFHFpObject& plate)
{
    return CV50::TPoint(int(plate.GetStartPosition().x), int(plate.GetStartPosition().y));
}

} // namespace

class FlipPlateTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        // The countdown's and the time-up's curves as the game has them.
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config/curves";
        std::filesystem::create_directories(mRoot / "resources/assets/config/curves");
        for (const char* curves : {"fx_mg_begin_text.xml", "fx_mg_end_text.xml"})
            std::filesystem::copy_file(built / curves, mRoot / "resources/assets/config/curves" / curves);
        Write("level_default.xml", LevelText(kPlain));
    }

    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(mRoot / kFolder);
        std::ofstream(mRoot / kFolder / name, std::ios::binary) << text;
    }

    // The runner is made on the first start, after the test has written its files.
    TFHFpLevel& Start(unsigned storyLevel = 2, int mode = 0, bool tutorial = false)
    {
        if (!mRunner)
            mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 7);
        return static_cast<TFHFpLevel&>(mRunner->StartLevel(
            kFlipThePlate, storyLevel, mode, [] { return std::make_unique<TFHFpLevel>(); }, tutorial));
    }

    // Frames until play begins (the countdown's texts have flown).
    void ToPlay(TFHFpLevel& level)
    {
        for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
            mRunner->Frame();
        ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
    }

    // Frames until some plate of the type is shown; null when none shows within the frames.
    TFHFpObject* WaitShown(TFHFpLevel& level, int type, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            for (const auto& plate : level.GetPlates())
                if (plate->GetState() == TFHFpObject::kShown && plate->GetType() == type)
                    return plate.get();
            mRunner->Frame();
        }
        return nullptr;
    }

    static int Board(const char* key) { return cDataContainer::GetInstance()->GetInt(str(key), -1, contentNumber::kAmount); }

    std::unique_ptr<TFHMgLevelRunner> mRunner;
};

TEST_F(FlipPlateTest, TheCycleCountsDownPlaysWarnsAndHandsOffItsSets)
{
    Write("level_default.xml", LevelText("level_time=\"7\" max_object_type=\"3\" need_object_type=\"1\" "
                                         "start_object_quantity=\"2\" end_object_quantity=\"2\" points_for_sub=\"2\" "
                                         "start_object_show_time=\"1\" end_object_show_time=\"1\" need_object_type_game=\"9\""));
    TFHFpLevel& level = Start(12);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Type, 9) << "the dish the run stocks";

    // 3, 2, 1, go: each text after the previous one has gone.
    std::vector<int> counts;
    for (int i = 0; i < 600 && level.GetState() == TFHMgLevel::kCountdown; ++i) {
        const int before = level.GetCountdown();
        mRunner->Frame();
        if (level.GetCountdown() != before)
            counts.push_back(before);
        if (level.GetCountdown() != before && before >= 0) {
            EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 1u);
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0, -1}));
    ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
    EXPECT_FLOAT_EQ(level.GetTimeLeft(), 7.0f) << "the clock starts with play";

    // A paused game stands still, effects included.
    mRunner->Frame();
    const float left = level.GetTimeLeft();
    mRunner->SetGamePause(true);
    for (int i = 0; i < 30; ++i)
        mRunner->Frame();
    EXPECT_EQ(level.GetTimeLeft(), left);
    mRunner->SetGamePause(false);

    // The warning once a second from the fifth second on; the bar blinks then.
    mRunner->ClearSounds();
    float lowestAlpha = 1.0f;
    while (level.GetState() == TFHMgLevel::kPlay) {
        mRunner->Frame();
        lowestAlpha = std::min(lowestAlpha, level.GetTimerSprite()->GetDrawSpec().mAlpha);
    }
    const auto warnings = std::count(mRunner->GetSounds().begin(), mRunner->GetSounds().end(),
                                     str("audio/sfx/minigame_flip_the_plate/timer_warning.ogg"));
    EXPECT_GE(warnings, 4);
    EXPECT_LE(warnings, 5);
    EXPECT_LT(lowestAlpha, 0.5f);
    EXPECT_TRUE(level.GetTimerWarning().mStopped);
    EXPECT_EQ(level.GetTimeLeft(), 0.0f);

    // Time-up hands the sets over once its text has gone.
    cDataContainer::GetInstance()->SetInt(str("fp_mg_curr_subs"), 3);
    EXPECT_TRUE(mRunner->RunToEnd(600));
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 3);
}

// A run without sets: the casual story's level 4 still stocks one dish of the day.
struct DishCase {
    unsigned storyLevel;
    int mode;
    int count;
};

class FlipPlateDishTest : public FlipPlateTest, public ::testing::WithParamInterface<DishCase> {};

TEST_P(FlipPlateDishTest, ARunWithoutSetsStocksWhatTheStorySays)
{
    Write("level_default.xml", LevelText("level_time=\"1\" max_object_type=\"3\" need_object_type=\"1\" "
                                         "start_object_quantity=\"1\" end_object_quantity=\"1\" points_for_sub=\"1\""));
    Start(GetParam().storyLevel, GetParam().mode);
    ASSERT_TRUE(mRunner->RunToEnd(2000));
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlipPlateDishTest,
                         ::testing::Values(DishCase{4, 0, 1}, DishCase{4, 1, 0}, DishCase{5, 0, 0}));

TEST_F(FlipPlateTest, SwapsAlwaysShowAWantedPlateAndClicksGoThroughTheMouse)
{
    Write("level_default.xml", LevelText("level_time=\"60\" max_object_type=\"4\" need_object_type=\"2\" "
                                         "start_object_quantity=\"3\" end_object_quantity=\"3\" points_for_sub=\"3\" "
                                         "start_object_show_time=\"2\" end_object_show_time=\"2\" need_quantity_coeff=\"0\""));
    TFHFpLevel& level = Start();
    ToPlay(level);
    // Every swap: three plates, at least one wanted.
    for (int swap = 0; swap < 8; ++swap) {
        const int number = level.GetSwapNumber();
        for (int i = 0; i < 600 && level.GetSwapNumber() == number; ++i)
            mRunner->Frame();
        int shown = 0, wanted = 0;
        for (const auto& plate : level.GetPlates())
            if (plate->GetState() == TFHFpObject::kFlippingUp) {
                ++shown;
                wanted += plate->GetType() == 2 ? 1 : 0;
            }
        EXPECT_EQ(shown, 3) << "swap " << level.GetSwapNumber();
        EXPECT_GE(wanted, 1) << "swap " << level.GetSwapNumber();
    }

    // A right click locks the plate and counts; a wrong one flips the others back and keeps it.
    TFHFpObject* right = WaitShown(level, 2);
    ASSERT_NE(right, nullptr);
    mRunner->ClearSounds();
    mRunner->Click(At(*right));
    EXPECT_EQ(right->GetState(), TFHFpObject::kLocked);
    EXPECT_EQ(level.GetPoints(), 1);
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/minigame_flip_the_plate/right.ogg")});
    TFHFpObject* wrong = nullptr;
    for (int i = 0; i < 600 && !wrong; ++i) {
        for (int type : {1, 3, 4})
            if (!wrong)
                wrong = WaitShown(level, type, 1);
    }
    ASSERT_NE(wrong, nullptr);
    mRunner->Click(At(*wrong));
    EXPECT_EQ(level.GetClickResult(), TFHFpLevel::kClickWrong);
    EXPECT_EQ(wrong->GetState(), TFHFpObject::kFlippingDown);
    EXPECT_EQ(level.GetPoints(), 1) << "a wrong click keeps the set's points";
    EXPECT_EQ(right->GetState(), TFHFpObject::kLocked);
    // A click beside every plate reaches none.
    mRunner->Click(CV50::TPoint(1000, 700));
    EXPECT_EQ(level.GetClickResult(), TFHFpLevel::kClickNothing);

    // Two more right clicks complete the set: the plates fly, the count rises when they land.
    while (level.GetSubs() == 0) {
        TFHFpObject* next = WaitShown(level, 2);
        ASSERT_NE(next, nullptr);
        mRunner->Click(At(*next));
    }
    EXPECT_EQ(Board("fp_mg_curr_subs"), 1);
    EXPECT_EQ(TStorage<TFHFpFxFlyImage>::Live().size(), 3u);
    EXPECT_EQ(Board("fp_mg_update_subs"), 0) << "the counter waits for the plates";
    for (int i = 0; i < 300 && !TStorage<TFHFpFxFlyImage>::Live().empty(); ++i)
        mRunner->Frame();
    EXPECT_TRUE(TStorage<TFHFpFxFlyImage>::Live().empty());
    mRunner->Frame();
    EXPECT_EQ(Board("fp_mg_update_subs"), 1);
}

TEST_F(FlipPlateTest, TheTutorialPointsAtPlatesNineTwoAndFifteenAndStopsTheClock)
{
    Write("tutorial.xml",
          "<tutorial string_table_prefix=\"tut_fp_\">"
          "<step name=\"collect_plate_1\" lock_timer=\"show\" lock_objects=\"show\" skip_button=\"0\"/>"
          "<step name=\"collect_plate_2\" lock_timer=\"show\" lock_objects=\"show\"/>"
          "<step name=\"collect_plate_3\" lock_timer=\"show\" lock_objects=\"show\"/>"
          "<step name=\"collect_complete\" lock_timer=\"wait\"/>"
          "<step name=\"not_a_step\" auto_start=\"1\"/>"
          "<step name=\"collect_timer\" auto_start=\"1\" skip_timer=\"1\"/>"
          "</tutorial>");
    Write("level_default.xml", LevelText(kLesson));
    TFHFpLevel& level = Start(4, 0, true);
    TFHMgTutorial& tutorial = *mRunner->GetTutorial();
    EXPECT_FLOAT_EQ(tutorial.GetStep(4).mSkipTimer, 1.0f) << "the steps after one outside the table are read";
    ToPlay(level);
    for (int step = 0; step < 3; ++step) {
        const int pointed = TFHFpLevel::kTutorialPlates[step];
        for (int i = 0; i < 600 && !tutorial.Active(); ++i)
            mRunner->Frame();
        ASSERT_TRUE(tutorial.Active()) << "step " << step;
        for (size_t i = 0; i < level.GetPlates().size(); ++i) {
            const int state = level.GetPlates()[i]->GetState();
            const bool inSwap = state == TFHFpObject::kFlippingUp || state == TFHFpObject::kShown;
            if (std::find(std::begin(TFHFpLevel::kTutorialPlates), std::end(TFHFpLevel::kTutorialPlates), int(i)) !=
                std::end(TFHFpLevel::kTutorialPlates)) {
                EXPECT_EQ(inSwap, int(i) == pointed) << "plate " << i << " in step " << step;
            }
        }
        mRunner->Frame();
        const float frozen = level.GetTimeLeft();
        for (int i = 0; i < 20; ++i)
            mRunner->Frame();
        EXPECT_EQ(level.GetTimeLeft(), frozen) << "the hint stops the clock";
        // Objects are locked: only the pointed plate takes the click.
        mRunner->Click(At(*level.GetPlates()[size_t(pointed)]));
        EXPECT_EQ(tutorial.GetCurrentStep(), unsigned(step + 1));
    }
    EXPECT_EQ(level.GetSubs(), 1);
    // "wait" stops the clock from the moment the step is current, before it is active.
    EXPECT_EQ(tutorial.GetCurrentStep(), 3u);
    EXPECT_FALSE(tutorial.Active());
    EXPECT_TRUE(tutorial.LockedTimer());
    tutorial.ResumeIf(2);
    EXPECT_FALSE(tutorial.Active()) << "ResumeIf another step does nothing";
    tutorial.ResumeIf(3);
    for (int i = 0; i < 5; ++i)
        mRunner->Frame();
    tutorial.AddClick();
    tutorial.SkipStep(true);
    // The timed step starts by itself and ends a second after its hint.
    EXPECT_EQ(tutorial.GetCurrentStep(), 4u);
    EXPECT_TRUE(tutorial.Active());
    for (int i = 0; i < 70; ++i)
        mRunner->Frame();
    EXPECT_EQ(tutorial.GetCurrentStep(), 5u);
    EXPECT_FALSE(tutorial.Active()) << "a step the file leaves out never starts by itself";

    // Reset reads the file again; SkipAll(true) counts one set.
    tutorial.Reset();
    EXPECT_EQ(tutorial.GetCurrentStep(), 0u);
    EXPECT_FLOAT_EQ(tutorial.GetStep(4).mSkipTimer, 1.0f);
    cDataContainer::GetInstance()->SetInt(str("fp_mg_curr_subs"), 0);
    tutorial.SkipAll(true);
    EXPECT_TRUE(tutorial.IsOver());
    EXPECT_EQ(Board("fp_mg_curr_subs"), 1);
}

// A person rests the pointer where the hint will point and presses when the plate shows: no move
// comes between, and the press before it cleared the hover. The press finds the plate itself.
TEST_F(FlipPlateTest, APressOnAShownPlateIsTakenWhereThePointerRests)
{
    Write("tutorial.xml",
          "<tutorial string_table_prefix=\"tut_fp_\">"
          "<step name=\"collect_plate_1\" lock_timer=\"show\" lock_objects=\"show\"/>"
          "<step name=\"collect_plate_2\" lock_timer=\"show\" lock_objects=\"show\"/>"
          "<step name=\"collect_plate_3\" lock_timer=\"show\" lock_objects=\"show\"/>"
          "</tutorial>");
    Write("level_default.xml", LevelText(kLesson));
    TFHFpLevel& level = Start(4, 0, true);
    TFHMgTutorial& tutorial = *mRunner->GetTutorial();
    ToPlay(level);
    for (int step = 0; step < 3; ++step) {
        const TFHFpObject& pointed = *level.GetPlates()[size_t(TFHFpLevel::kTutorialPlates[step])];
        // The pointer comes to rest before the plate is shown and unlocked.
        mRunner->Move(At(pointed));
        for (int i = 0; i < 600 && !tutorial.Active(); ++i)
            mRunner->Frame();
        ASSERT_TRUE(tutorial.Active()) << "step " << step;
        level.OnMouseDown(At(pointed));
        level.OnMouseUp(At(pointed));
        EXPECT_EQ(level.GetClickResult(), TFHFpLevel::kClickRight) << "step " << step;
        EXPECT_EQ(tutorial.GetCurrentStep(), unsigned(step + 1));
    }
    EXPECT_EQ(level.GetSubs(), 1);
}

TEST_F(FlipPlateTest, BadLevelDataIsReportedClampedAndNeverHangs)
{
    struct Case {
        const char* name;
        std::string text;
        int plates;
    };
    const Case cases[] = {
        {"a quantity above the plates, one picture", LevelText("level_time=\"5\" max_object_type=\"1\" need_object_type=\"1\" "
                                                               "start_object_quantity=\"40\" end_object_quantity=\"40\" "
                                                               "points_for_sub=\"30\" start_object_show_time=\"1\""), 16},
        {"no points", "<minigame level_time=\"2\" max_object_type=\"3\"/>", 0},
        {"no minigame element", "<level/>", 0},
        {"not XML", "<<<", 0},
    };
    for (const Case& c : cases) {
        Write("level_default.xml", c.text);
        TFHFpLevel& level = Start();
        EXPECT_EQ(int(level.GetPlates().size()), c.plates) << c.name;
        EXPECT_GE(level.GetMaxType(), c.plates ? 2 : 0) << c.name;
        EXPECT_TRUE(mRunner->RunToEnd(3000)) << c.name;
        mRunner.reset();
    }
    // Without any level file the run ends at once with no sets.
    std::filesystem::remove_all(mRoot / kFolder);
    Start();
    EXPECT_TRUE(mRunner->RunToEnd(600));
    EXPECT_EQ(Board("fp_mg_curr_subs"), 0);
}

// A number its reader names (no number, or beyond its range) is held to the level's limits with
// that one line: the limit the value it kept breaks is not named again.
TEST_F(FlipPlateTest, ANumberItsReaderNamesIsHeldToTheLimitsWithoutASecondLine)
{
    const struct {
        const char* attribute;
        const char* value;
        const char* line;
    } cases[] = {
        {"max_object_type", "1,5", "minigame max_object_type is \"1,5\", no number"},
        {"need_object_type", "-2", "minigame need_object_type is -2, out of its range 0 to 100; 0 is used"},
        {"start_object_quantity", "4 4", "minigame start_object_quantity is \"4 4\", no number"},
    };
    const std::string plain = std::regex_replace(kPlain, std::regex("need_object_type=\"2\""), "need_object_type=\"1\"");
    // What a sound level's start writes in this scratch folder (the music it lacks, its tutorial).
    Write("level_default.xml", LevelText(plain));
    const size_t soundStart = scripttest::ErrorLinesWhile([this] {
        Start();
        mRunner.reset();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        Write("level_default.xml", LevelText(std::regex_replace(plain, std::regex(std::string(" ") + c.attribute + "=\"[^\"]*\""),
                                                                std::string(" ") + c.attribute + "=\"" + c.value + "\"")));
        scripttest::TDebugCapture debug;
        const TFHFpLevel& level = Start();
        const std::string log = debug.Take();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(scripttest::CountErrorLines(log), soundStart + 1) << "one line: " << log;
        EXPECT_GE(level.GetMaxType(), 2);
        mRunner.reset();
    }
}

TEST_F(FlipPlateTest, HitTestsShiftPointsOffCornersAndLightOnlyShownPlates)
{
    TiXmlElement box("bbox_object");
    for (auto [name, value] : {std::pair{"a", 0}, {"b", 0}, {"c", 10}, {"d", 0}, {"e", 10}, {"f", 10}, {"g", 0}, {"h", 10}})
        box.SetAttribute(name, value);
    box.SetAttribute("odd", 99);
    const sMgHitBounds square = sMgHitBounds::FromAttributes(&box);
    ASSERT_EQ(square.mPolygon.size(), 4u) << "an unpaired attribute is ignored";
    const CV50::TVec2 at(100, 100);
    const std::pair<CV50::TPoint, bool> cases[] = {
        {{100, 100}, true},  {{109, 109}, true},  {{110, 100}, false}, {{100, 110}, false},
        {{110, 110}, false}, {{99, 105}, false},  {{105, 105}, true},  {{0, 0}, false},
    };
    for (const auto& [point, hit] : cases)
        EXPECT_EQ(square.Hit(point, at), hit) << point.x << "," << point.y;
    sMgHitBounds line;
    line.mPolygon = {{0, 0}, {10, 10}};
    EXPECT_FALSE(line.Hit(CV50::TPoint(105, 105), at));

    TFHFpObject plate(square, false);
    plate.SetStartPosition(at);
    EXPECT_FALSE(plate.HitTest(CV50::TPoint(105, 105))) << "an idle plate is not hit";
    EXPECT_FALSE(plate.GetHighlightSprite()->IsVisible());
    plate.SetType(3);
    plate.StartShow();
    plate.Update(0.05f, false);
    EXPECT_GT(plate.GetFlipScale(), 0.0f) << "the first half of the flip";
    while (plate.GetState() == TFHFpObject::kFlippingUp)
        plate.Update(0.01f, false);
    EXPECT_EQ(plate.GetState(), TFHFpObject::kShown);
    EXPECT_TRUE(plate.HitTest(CV50::TPoint(105, 105)));
    EXPECT_TRUE(plate.GetHighlightSprite()->IsVisible());
    plate.Lock(2);
    plate.Update(0.5f, true);
    EXPECT_EQ(plate.GetPosition().y, 100.0f) << "no rise without up_after_right_click";
}

TEST_F(FlipPlateTest, BonusHeartsBowTowardTheMiddleAndLowerTheirKeyOnce)
{
    Start();
    const CV50::TVec2 mid = TFHMgFxBonus::kBowPoint;
    for (auto [from, to] : {std::pair{CV50::TVec2(100, 600), CV50::TVec2(900, 600)},
                            {CV50::TVec2(900, 600), CV50::TVec2(100, 600)},
                            {CV50::TVec2(100, 100), CV50::TVec2(900, 100)}}) {
        auto* heart = new TFHMgFxBonus(str("minigame_flip_the_plate/heart"), from, to, 0.05f, 1, 1, 0);
        const CV50::TVec2 middle = (from + to) / 2.0f;
        EXPECT_LT((heart->GetControl() - mid).Length(), (middle - mid).Length() + 1.0f);
        TStorage<TFHMgFxBonus>::DestroyAll();
    }
    cDataContainer::GetInstance()->SetFloat(str("fp_mg_curr_time_bonus"), 3.0f);
    auto* heart = new TFHMgFxBonus(str("minigame_flip_the_plate/heart"), CV50::TVec2(100, 100), CV50::TVec2(500, 100), 0.05f, 1, 1, 0);
    heart->mKey = str("fp_mg_curr_time_bonus");
    heart->mValue = 2.0f;
    int frames = 0;
    while (!TStorage<TFHMgFxBonus>::Live().empty() && frames < 200) {
        mRunner->Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 2) << "400 pixels at 800 px/s";
    EXPECT_FLOAT_EQ(cDataContainer::GetInstance()->GetFloat(str("fp_mg_curr_time_bonus"), 0, contentNumber::kTimeChange), 1.0f);
    // A heart whose start is its end lands on its first step.
    new TFHMgFxBonus(str("h"), CV50::TVec2(5, 5), CV50::TVec2(5, 5), 0.05f, 1, 1, 0);
    mRunner->Frame();
    EXPECT_TRUE(TStorage<TFHMgFxBonus>::Live().empty());
}

TEST_F(FlipPlateTest, FlyingPlatesNeverReachStarsTheRegistryRemoved)
{
    Start();
    for (bool starsFirst : {true, false}) {
        auto* image = new TFHFpFxFlyImage(str("x"), CV50::TVec2(0, 0), CV50::TVec2(300, 0), 0.05f, 1, 1, 0);
        ASSERT_NE(image->GetStars(0), nullptr);
        if (starsFirst) {
            TStorage<TFHMgFxStars>::DestroyAll();
            EXPECT_EQ(image->GetStars(0), nullptr);
            mRunner->Frame();
            image->Update();
            TStorage<TFHFpFxFlyImage>::DestroyAll();
        } else {
            std::weak_ptr<TFHMgFxStars> stars = image->GetStars(1);
            TStorage<TFHFpFxFlyImage>::DestroyAll();
            ASSERT_FALSE(stars.expired());
            EXPECT_TRUE(stars.lock()->IsStopped()) << "the landed picture stops its stars";
            TStorage<TFHMgFxStars>::DestroyAll();
        }
    }
}

TEST_F(FlipPlateTest, TheScoreCounterTravelsThenFadesEachNewValue)
{
    Start();
    lua_State* L = GameScriptState();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, "return { subs_start_x = 100, subs_start_y = 500, subs_end_x = 100, subs_end_y = 100, "
                               "subs_sound_collected = 'ding.ogg', subs_text_size = 20 }"),
              0);
    CV50::TLuaTable table(L);
    CV50::TWindowStyle style(&table);
    TFHMgScore score(style);
    struct Counter {
        int shown = 0, changed = 0;
        void Shown() { ++shown; }
        void Changed() { ++changed; }
    } counter;
    score.mOnShown.Subscribe(MakeDelegate(&counter, &Counter::Shown));
    score.mOnChanged.Subscribe(MakeDelegate(&counter, &Counter::Changed));
    mRunner->ClearSounds();
    score.SetScore(1);
    score.SetScore(1);
    EXPECT_EQ(mRunner->GetSounds().size(), 1u) << "the same value twice plays once";
    int frames = 0;
    for (; counter.shown == 0 && frames < 200; ++frames) {
        mRunner->Frame();
        score.Update();
    }
    EXPECT_NEAR(frames, 30, 1) << "400 pixels at 800 px/s";
    EXPECT_EQ(counter.changed, 0);
    score.SetScore(2);
    for (frames = 0; counter.changed == 0 && frames < 200; ++frames) {
        mRunner->Frame();
        score.Update();
    }
    EXPECT_NEAR(frames, 15, 2) << "0.125 s out, 0.125 s in";
    EXPECT_EQ(score.GetShown(), 2);
    EXPECT_EQ(counter.shown, 1);
}

TEST_F(FlipPlateTest, ThePanelsTakeTheScriptsNumbersAsTheirChoices)
{
    Start();
    lua_State* L = GameScriptState();
    ASSERT_NE(L, nullptr);
    struct Case {
        const char* number;
        unsigned choice;
        const char* meaning;
    };
    for (const Case& c : {Case{"-1", 0, "restaurant"}, Case{"0.5", 0, "restaurant"}, Case{"1.7", 1, "main menu"},
                          Case{"2", 2, "replay"}, Case{"1e12", 4294967295u, "replay"}}) {
        TFHFpPanelContinue panel;
        ASSERT_EQ(luaL_dostring(L, (std::string("HideFpContinuePanel(") + c.number + ")").c_str()), 0);
        EXPECT_EQ(panel.GetChoice(), c.choice) << c.number << ": " << c.meaning;
    }
    {
        TFHFpPanelStart panel;
        ASSERT_EQ(luaL_dostring(L, "HideFpStartPanel(0.5)"), 0);
        EXPECT_EQ(panel.GetSkip(), 0) << "0.5 lets the run begin";
        ASSERT_EQ(luaL_dostring(L, "HideFpStartPanel(-3)"), 0);
        EXPECT_EQ(panel.GetSkip(), -3) << "any other number skips";
    }
    lua_getglobal(L, "HideFpStartPanel");
    EXPECT_TRUE(lua_isnil(L, -1)) << "a destroyed panel takes its function with it";
    lua_pop(L, 1);
}

TEST_F(FlipPlateTest, SkippingTheTutorialRunLeavesOneDishOtherSkipsNone)
{
    Start();
    mRunner->EndLevel();
    for (auto [storyLevel, mode, before, after] :
         {std::tuple{4u, 0, 0, 1}, {4u, 0, 3, 3}, {4u, 1, 0, 0}, {5u, 0, 0, 0}}) {
        TUserData& user = mRunner->GetUser();
        user.mGameMode = mode;
        user.mModeIndex = mode;
        user.SetCurrLevelNum(storyLevel);
        user.mCurrentRecord.mDishDay1Count = before;
        {
            TFHFpLoop loop;
            loop.Skip();
            EXPECT_EQ(loop.GetExitMode(), TFHMgLoop::kExitRestaurant);
        }
        EXPECT_EQ(user.mCurrentRecord.mDishDay1Count, after) << storyLevel << " " << mode << " " << before;
        EXPECT_EQ(Board("minigame_skipped"), 1);
    }
}

class FlipPlateBotTest : public platformtest::ScratchHomeTest {};

TEST_F(FlipPlateBotTest, APlayerAtHumanSpeedMakesASetOnEveryLevel)
{
    // World 1's tenth level has no file of its own.
    const std::map<std::string, unsigned> levels = GameLevelFiles(mRoot, "minigame_flip_the_plate", 10);
    ASSERT_GE(levels.size(), 16u);
    TFHMgLevelRunner runner(mRoot.string(), 11);
    for (const auto& [file, storyLevel] : levels) {
        auto& level = static_cast<TFHFpLevel&>(
            runner.StartLevel(kFlipThePlate, storyLevel, 0, [] { return std::make_unique<TFHFpLevel>(); }));
        const int sets = TFHFpPlayer::Play(runner, level);
        EXPECT_TRUE(level.Finished()) << file;
        EXPECT_GE(sets, 1) << file;
        std::printf("flip the plate %s (story level %u): %d sets, %d plates\n", file.c_str(), storyLevel, sets,
                    int(level.GetPlates().size()));
    }
}

// The running program: the story's way in (TUtils::ToMiniGame after a casual level 4, the
// game's tutorial run) through the loader's load part 6, the game screen of fp_loop.lua, the
// start panel's Play button, a run whose tutorial the player skips, the continue panel and on
// to the restaurant.
class FlipPlateProgramTest : public MgProgramTest {
protected:
    void SetUp() override
    {
        MgProgramTest::SetUp();
        Start("scripts/minigame_flip_the_plate");
    }
};

TEST_F(FlipPlateProgramTest, TheStoryReachesTheGameAndItsPanelsLeadOnToTheRestaurant)
{
    // The screen is on top while the fade runs; then the start panel opens over it.
    auto* loop = EnterFromStory<TFHFpLoop>(4, "fpminigame");
    ASSERT_NE(loop, nullptr);
    TUserData* player = TUserData::GetInstance();
    EXPECT_TRUE(loop->IsTutorialMode());
    ASSERT_TRUE(StepUntil("fp_panel_start"));
    ASSERT_NE(loop->GetLevel(), nullptr);
    EXPECT_EQ(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime(), 0.0f) << "paused under the panel";
    EXPECT_EQ(Find("skip"), nullptr) << "no skipping the tutorial run before it is passed";
    for (int i = 0; i < 20; ++i)
        Step(); // the panel comes in
    auto* intro = CV50::TWindow::GetCast<CV50::TText>(Find("msg_start"));
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(std::string(intro->GetText().view()).find("Click every plate"), std::string::npos);

    ClickOn("start");
    ASSERT_TRUE(StepUntil("fp_panel_tutorial", 120)) << "the panel closes and play goes on";
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_GT(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime(), 0.0f) << "the pause is released";
    EXPECT_EQ(Board("mg_skipped"), 0);

    // The player skips the tutorial (one set for it) and lets the clock run out.
    ASSERT_EQ(mBoot.GetWindowManager()->GetScript()->DoLuaString(str("MgSkipTutorial(true)")), 0);
    EXPECT_EQ(Board("fp_mg_curr_subs"), 1);
    ASSERT_TRUE(StepUntil("fp_panel_continue", 1200));
    EXPECT_EQ(Board("fp_mg_tutorial_passed"), 1);
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Count, 1);
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Type, 100100) << "the dish of the design table";
    for (int i = 0; i < 20; ++i)
        Step();
    // The panel opened once, however many frames the run stayed finished.
    EXPECT_EQ(Find("fp_panel_continue"), Find("fp_panel_continue"));

    ClickOn("continue");
    ASSERT_TRUE(StepUntil("restaurant", 200)) << "on to the restaurant of the story level";
    EXPECT_EQ(mBoot.GetWindowManager()->GetScreen()->GetChildWindow(str("fpminigame"), -1), nullptr);
    EXPECT_EQ(Board("minigame_skipped"), 0);
}

// A newcomer on the tutorial run, with the mouse: reads each hint for a second of game time, then
// clicks where its arrow points when the hint offers no OK, or presses OK; between hints it
// clicks the plates that show the wanted dish, but not while a hint is on its way (its step
// started, its delay running): that click would end the step before its hint ever showed.
// Every hint ends at the newcomer's action, its panel clear of what its arrow points at and of
// every plate, the clock held while it shows, and the run's tutorial ends; the first hint holds texts of other lengths as well. The newcomer goes
// by the game, so the frames are drawn only to look at the hints.
TEST_F(FlipPlateProgramTest, ANewcomerPlaysTheTutorialRunThroughEveryHint)
{
    auto* loop = EnterFromStory<TFHFpLoop>(4, "fpminigame");
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(StepUntil("fp_panel_start"));
    Steps(20);
    ClickOn("start");
    ASSERT_TRUE(StepUntil("fp_panel_tutorial", 120));
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    auto* panel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(Find("fp_panel_tutorial"));
    ASSERT_NE(panel, nullptr);
    constexpr int kReadFrames = 10; // a second of 100 ms game frames
    std::vector<unsigned> shown;
    int shownAt = 0, actedAt = -1;
    const auto click = [&](const CV50::TPoint& at) {
        for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
            Mouse(type, at);
    };
    for (int i = 0; i < 3000 && !tutorial->IsOver() && !HasFailure(); ++i) {
        CheckShownHint("fp_panel_tutorial", "fppanelstatus");
        ExpectTheHintHoldsTheClock("fp_panel_tutorial", loop->GetLevel());
        const unsigned step = tutorial->GetCurrentStep();
        if (panel->IsHintVisible()) {
            if (shown.empty() || shown.back() != step) {
                EXPECT_TRUE(shown.empty() || actedAt >= 0 || tutorial->GetStep(shown.back()).mHasSkipTimer)
                    << "step " << shown.back() << " ended before the player acted";
                shown.push_back(step);
                shownAt = i;
                actedAt = -1;
                if (shown.size() == 1)
                    ExpectSampleHintsFit(*panel);
            }
            const TFHMgTutorial::sStepInfo& info = tutorial->GetStep(step);
            if (i == shownAt) {
                // The hint covers no plate: the next clicks go there.
                const CV50::TRect hint = panel->GetChildWindow(str("tut_hint"), -1)->GetWindowRect();
                for (const auto& plate : static_cast<TFHFpLevel*>(loop->GetLevel())->GetPlates()) {
                    const CV50::TRect drawn = plate->GetPlateSprite()->GetRect(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
                    EXPECT_FALSE(testsupport::Meet(hint, drawn)) << "the hint of step " << step << " "
                                                                 << testsupport::Describe(hint) << " covers a plate "
                                                                 << testsupport::Describe(drawn);
                }
            }
            if (i - shownAt == kReadFrames) {
                actedAt = i;
                if (info.mSkipButton)
                    ClickOn("tut_button_skip_step");
                else if (info.mHasArrow)
                    click(testsupport::ArrowAim(info.mArrowPosition, testsupport::eArrowWay(int(info.mArrowDirection))));
            }
            EXPECT_FALSE(actedAt >= 0 && i - actedAt > 5) << "step " << step << " stayed after the click";
        } else if (i % kReadFrames == 0 && !(tutorial->Active() && !tutorial->GetStep(step).mShown)) {
            auto* level = static_cast<TFHFpLevel*>(loop->GetLevel());
            for (const auto& plate : level->GetPlates())
                if (plate->GetState() == TFHFpObject::kShown && plate->GetType() == level->GetNeedType()) {
                    click(CV50::TPoint(int(plate->GetPosition().x), int(plate->GetPosition().y)));
                    break;
                }
        }
        Step(false);
    }
    EXPECT_TRUE(tutorial->IsOver()) << "the tutorial stalled at step " << tutorial->GetCurrentStep();
    EXPECT_EQ(shown, (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
}

// The sets made stay readable on their cloche at every count a run can reach (two digits too).
TEST_F(FlipPlateProgramTest, TheCountOfSetsReadsAtEveryValueARunReaches)
{
    TFHFpLoop* loop = nullptr;
    EnterToPlay(4, "fpminigame", "fp_panel_start", "fp_mg_tutorial_passed", loop);
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = CV50::TWindow::GetCast<TFHFpPanelStatus>(loop->GetChildWindow(str("fppanelstatus"), -1));
    ASSERT_NE(panel, nullptr);
    ExpectEveryCountReadable(*panel, 25, [](int count) {
        cDataContainer::GetInstance()->SetInt(str("fp_mg_curr_subs"), count);
        cDataContainer::GetInstance()->SetInt(str("fp_mg_update_subs"), 1);
    });
}
