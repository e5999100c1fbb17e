// Up in the air run headless through the mini-games' level runner over files written by each
// test: waves that show each recipe entry once, right and wrong clicks through the mouse,
// completed sets that hold the next wave until their pictures have reached the dish, the
// status panel's slots, combo timer and bonus, the objects' hit tests and flights, the
// tutorial's objects, and data the game cannot run; a player at human speed, who must complete
// a set on every level the game ships (the sets of each level are printed); and the game in
// the running program, reached from the story.
#include "framework/data_container.h"
#include "framework/script_state.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "game/minigames/mg_program_fixture.h"
#include "minigames/fx_bonus.h"
#include "minigames/fx_stars.h"
#include "minigames/level_runner.h"
#include "minigames/mg_data.h"
#include "minigames/score.h"
#include "minigames/tutorial.h"
#include "minigames/up_in_the_air/effects.h"
#include "minigames/up_in_the_air/level.h"
#include "minigames/up_in_the_air/loop.h"
#include "minigames/up_in_the_air/panel_status.h"
#include "minigames/up_in_the_air/player.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "script/lua_value.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"
#include "ui/screen.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

using CV50::str;

namespace {

constexpr const char* kUaFolder = "resources/assets/config/minigame_up_in_the_air/";
// Story level 12: world 2 (the log ride), the game's tutorial run.
constexpr unsigned kUaStoryLevel = 12;

const std::string kRecipes =
    "<up_in_the_air><products><a/><b/><c/><d/><e/><f/></products><recipes>"
    "<recipe dish=\"two\" product1=\"a\" product2=\"b\"/>"
    "<recipe dish=\"three\" product1=\"c\" product2=\"b\" product3=\"a\"/>"
    "<recipe dish=\"one\" product1=\"f\"/>"
    "</recipes></up_in_the_air>";

// Ten objects 90 pixels apart from x 80, thrown from y 800 up to y 300, each hit inside a square
// of 80 pixels about its position.
std::string UaLevelText(const std::string& attributes, int objects = 10)
{
    std::string starts, tops;
    for (int i = 0; i < objects; ++i) {
        const std::string x = std::to_string(80 + i * 90);
        starts += " x" + std::to_string(i) + "=\"" + x + "\" y" + std::to_string(i) + "=\"800\"";
        tops += " x" + std::to_string(i) + "=\"" + x + "\" y" + std::to_string(i) + "=\"300\"";
    }
    return "<minigame " + attributes + "><start_points" + starts + "/><end_points" + tops +
           "/><bbox_object a=\"-40\" b=\"-40\" c=\"40\" d=\"-40\" e=\"40\" f=\"40\" g=\"-40\" h=\"40\"/></minigame>";
}

std::string UaPlain(const std::string& dish = "two", const std::string& quantity = "4")
{
    return "level_time=\"60\" start_object_quantity=\"" + quantity + "\" end_object_quantity=\"" + quantity +
           "\" start_object_show_time=\"2\" end_object_show_time=\"2\" combo_timer_coef=\"1.5\" combo_bonus_coef=\"1\" "
           "need_object_type=\"" + dish + "\" need_object_type_game=\"7\" msg_end=\"end_label\"";
}

CV50::TPoint UaAt(const TFHUaObject& object)
{
    return CV50::TPoint(int(object.GetPosition().x), int(object.GetPosition().y));
}

int UaBoard(const char* key)
{
    return cDataContainer::GetInstance()->GetInt(str(key), -1, contentNumber::kAmount);
}

} // namespace

class UaTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config/curves";
        std::filesystem::create_directories(mRoot / "resources/assets/config/curves");
        for (const char* curves : {"fx_mg_begin_text.xml", "fx_mg_end_text.xml"})
            std::filesystem::copy_file(built / curves, mRoot / "resources/assets/config/curves" / curves);
        Write("recipes_log_ride.xml", kRecipes);
        Write("level_default.xml", UaLevelText(UaPlain()));
    }

    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(mRoot / kUaFolder);
        std::ofstream(mRoot / kUaFolder / name, std::ios::binary) << text;
    }

    TFHUaLevel& Start(bool tutorial = false)
    {
        if (!mRunner)
            mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 7);
        return static_cast<TFHUaLevel&>(mRunner->StartLevel(
            kUpInTheAir, kUaStoryLevel, 0, [] { return std::make_unique<TFHUaLevel>(); }, tutorial));
    }

    void ToPlay(TFHUaLevel& level)
    {
        for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
            mRunner->Frame();
        ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
    }

    // The products of the objects thrown in this wave (rising), sorted.
    static std::vector<int> Thrown(const TFHUaLevel& level)
    {
        std::vector<int> products;
        for (const auto& object : level.GetObjects())
            if (object->GetState() == TFHUaObject::kRising)
                products.push_back(object->GetType());
        std::sort(products.begin(), products.end());
        return products;
    }

    // Frames until the next wave is thrown (an object rises again after every one has settled).
    void NextWave(TFHUaLevel& level)
    {
        for (int i = 0; i < 600 && !Thrown(level).empty(); ++i)
            mRunner->Frame();
        for (int i = 0; i < 600 && Thrown(level).empty(); ++i)
            mRunner->Frame();
        ASSERT_FALSE(Thrown(level).empty());
    }

    // Frames until an object of the product is up and can be hit; null when none is.
    TFHUaObject* WaitShown(TFHUaLevel& level, int product, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            for (const auto& object : level.GetObjects())
                if (object->GetState() == TFHUaObject::kShown && object->GetType() == product)
                    return object.get();
            mRunner->Frame();
        }
        return nullptr;
    }

    std::unique_ptr<TFHMgLevelRunner> mRunner;
};

TEST_F(UaTest, EveryWaveShowsEachRecipeEntryOnceAndFillsUpWithOthers)
{
    struct Case {
        const char* dish;
        const char* quantity;
        std::vector<int> recipe; // its products, the empty entry left out
        size_t thrown;
    };
    for (const Case& c : {Case{"two", "4", {1, 2}, 3}, Case{"three", "5", {1, 2, 3}, 5}, Case{"one", "3", {6}, 2}}) {
        Write("level_default.xml", UaLevelText(UaPlain(c.dish, c.quantity)));
        TFHUaLevel& level = Start();
        ASSERT_TRUE(level.IsPlayable()) << c.dish;
        EXPECT_EQ(level.GetRecipeSize(), int(c.recipe.size()));
        EXPECT_EQ(UaBoard("ua_mg_load_products"), 1);
        ToPlay(level);
        for (int wave = 0; wave < 3; ++wave) {
            const std::vector<int> thrown = Thrown(level);
            EXPECT_EQ(thrown.size(), c.thrown) << c.dish << " wave " << wave << ": the empty entry takes a place";
            for (int product : c.recipe)
                EXPECT_EQ(std::count(thrown.begin(), thrown.end(), product), 1) << c.dish << " product " << product;
            for (int product : thrown)
                EXPECT_TRUE(product >= 1 && product <= 6);
            NextWave(level);
        }
        mRunner.reset(); // the next case's files are read anew
    }
}

TEST_F(UaTest, AWrongClickDropsEverythingAndKeepsTheSetsProgress)
{
    TFHUaLevel& level = Start();
    ToPlay(level);
    TFHUaObject* a = WaitShown(level, 1);
    ASSERT_NE(a, nullptr);
    mRunner->ClearSounds();
    mRunner->Click(UaAt(*a));
    EXPECT_EQ(a->GetState(), TFHUaObject::kLocked);
    EXPECT_EQ(level.GetNeeded(), (std::set<int>{2}));
    EXPECT_EQ(TStorage<TFHUaFxCollectImage>::Live().size(), 1u) << "a picture flies to the panel";
    // A product outside the recipe: everything up falls, the locked one unseen.
    const auto other = std::find_if(level.GetObjects().begin(), level.GetObjects().end(), [](const auto& object) {
        return object->GetState() == TFHUaObject::kShown && object->GetType() > 2;
    });
    ASSERT_NE(other, level.GetObjects().end());
    mRunner->Click(UaAt(**other));
    for (const auto& object : level.GetObjects())
        EXPECT_TRUE(object->GetState() == TFHUaObject::kFalling || object->GetState() == TFHUaObject::kIdle);
    EXPECT_FALSE(a->GetSprite()->IsVisible());
    EXPECT_EQ(level.GetNeeded(), (std::set<int>{2})) << "progress kept";
    // The next wave shows a again: collected already, so a wrong click too.
    NextWave(level);
    TFHUaObject* again = WaitShown(level, 1);
    ASSERT_NE(again, nullptr);
    mRunner->Click(UaAt(*again));
    EXPECT_EQ(again->GetState(), TFHUaObject::kFalling);
    EXPECT_EQ(level.GetNeeded(), (std::set<int>{2}));
    EXPECT_EQ(mRunner->GetSounds(), (std::vector<str>{str("audio/sfx/minigame_up_in_the_air/right.ogg"),
                                                     str("audio/sfx/minigame_up_in_the_air/wrong.ogg"),
                                                     str("audio/sfx/minigame_up_in_the_air/wrong.ogg")}));
    NextWave(level);
    TFHUaObject* b = WaitShown(level, 2);
    ASSERT_NE(b, nullptr);
    mRunner->Click(UaAt(*b));
    EXPECT_EQ(level.GetSets(), 1);
    EXPECT_EQ(UaBoard("ua_mg_curr_subs"), 1);
    EXPECT_EQ(b->GetState(), TFHUaObject::kLeaving);
    EXPECT_EQ(level.GetNeeded(), (std::set<int>{1, 2})) << "a new set";
    EXPECT_EQ(UaBoard("ua_mg_run_subs_effect"), 1);
}

// The panel over the level: slots lit for every arrival (two in one frame too), the combo
// timer started on every arrival but a set's last, the set handed to the dish with the bonus,
// the next wave and the counter held until the pictures are there.
TEST_F(UaTest, ThePanelLightsEveryArrivalAndTheNextWaveWaitsForTheDish)
{
    Write("level_default.xml", UaLevelText(UaPlain("three", "5")));
    TFHUaLevel& level = Start();
    lua_State* L = GameScriptState();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, "return { pic_reward_pos_x = 900, pic_reward_pos_y = 200, timer_pos_x = 750, "
                               "timer_pos_y = 700, product_1_pos_x = 850, product_1_pos_y = 350, "
                               "product_2_pos_x = 850, product_2_pos_y = 450, product_3_pos_x = 850, "
                               "product_3_pos_y = 550, subs_start_x = 900, subs_start_y = 650, subs_end_x = 900, "
                               "subs_end_y = 650 }"),
              0);
    CV50::TLuaTable table(L);
    CV50::TWindowStyle style(&table);
    TFHUaPanelStatus panel;
    panel.Init(style);
    panel.PostChildrenInit(style);
    panel.SetProductCount(level.GetRecipeSize());
    EXPECT_EQ(mg::GetFloat("ua_mg_timer_pos_x", contentNumber::kCoordinate), 750.0f);
    EXPECT_EQ(panel.GetSlots()[0].mType, 3) << "the recipe's first entry, c";
    EXPECT_EQ(mg::GetFloat("ua_mg_c_effect_target_y", contentNumber::kCoordinate), 350.0f);
    EXPECT_EQ(UaBoard("ua_mg_load_products"), 0);
    auto frame = [&] {
        mRunner->Frame();
        panel.OnTaskAnimate();
    };
    for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
        frame();
    for (int i = 0; i < 30; ++i)
        frame();
    // c and b together: both land, the timer starts on each (at most two starts for three).
    for (int product : {3, 2}) {
        const auto it = std::find_if(level.GetObjects().begin(), level.GetObjects().end(), [product](const auto& o) {
            return o->GetType() == product && o->GetState() == TFHUaObject::kShown;
        });
        ASSERT_NE(it, level.GetObjects().end());
        mRunner->Click(UaAt(**it));
    }
    for (int i = 0; i < 120 && !TStorage<TFHUaFxCollectImage>::Live().empty(); ++i)
        frame();
    EXPECT_TRUE(panel.GetSlots()[0].mCollected && panel.GetSlots()[1].mCollected);
    EXPECT_FALSE(panel.GetSlots()[2].mCollected);
    EXPECT_EQ(panel.GetComboCount(), 2);
    EXPECT_TRUE(panel.IsComboRunning()) << "1.5 x 2 s of combo";
    const TFHUaObject* a = WaitShown(level, 1);
    ASSERT_NE(a, nullptr);
    mRunner->Click(UaAt(*a));
    const float timeBefore = level.GetTimeLeft();
    bool flew = false;
    int flightsEnd = -1, waveStart = -1, frames = 0;
    for (; frames < 240 && waveStart < 0; ++frames) {
        frame();
        const bool flying = !TStorage<TFHUaFxFlyImage>::Live().empty();
        if (flying)
            EXPECT_EQ(panel.GetScore()->GetShown(), 0) << "the counter waits for the pictures";
        else if (flew && flightsEnd < 0)
            flightsEnd = frames;
        flew = flew || flying;
        if (!Thrown(level).empty())
            waveStart = frames;
    }
    EXPECT_TRUE(flew);
    EXPECT_GE(flightsEnd, 0);
    EXPECT_GE(waveStart, flightsEnd) << "the next wave waits for the dish";
    EXPECT_NEAR(level.GetTimeLeft(), timeBefore - float(frames) / 60.0f + 2.0f, 0.05f)
        << "the set made on the combo timer adds its show time, 2 s";
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(panel.GetScore()->GetShown(), 1);
    EXPECT_EQ(panel.GetComboCount(), 0);

    // A timer run out: no more starts and no bonus for the rest of the set.
    mg::SetStr(TFHUaFxCollectImage::kArrivalsKey, str("3"));
    frame();
    EXPECT_TRUE(panel.IsComboRunning());
    for (int i = 0; i < 200; ++i)
        panel.UpdateCombo(1.0f / 60.0f);
    EXPECT_TRUE(panel.IsComboBroken());
    mg::SetStr(TFHUaFxCollectImage::kArrivalsKey, str("2"));
    frame();
    EXPECT_FALSE(panel.IsComboRunning());
    EXPECT_EQ(panel.GetComboCount(), 1);
}

TEST_F(UaTest, ObjectsAreHitOnlyUpOrFallingAndComeBackAfterTheirSet)
{
    Start();
    CV50::TXmlDocument document;
    ASSERT_TRUE(document.LoadText("<object bbox=\"-40 -40; 40 -40; 40 40; -40 40\"/>"));
    const sMgHitBounds square = sMgHitBounds::FromList(document.RootElement(), "bbox");
    TFHUaObject object(square);
    object.SetPath(CV50::TVec2(100.0f, 800.0f), CV50::TVec2(100.0f, 300.0f));
    object.StartShow();
    EXPECT_EQ(object.GetState(), TFHUaObject::kIdle) << "the empty product never rises";
    object.SetType(1, str("a"));
    object.SetShowTime(0.5f);
    object.StartShow();
    const CV50::TPoint top(100, 300);
    struct Step {
        int frames;
        int state;
        bool hit;
    };
    // 0.35 s up, 0.5 s shown, then falling 850 pixels from 600 px/s under 2000 px/s².
    for (const Step& step : {Step{10, TFHUaObject::kRising, false}, Step{20, TFHUaObject::kShown, true},
                             Step{30, TFHUaObject::kFalling, false}, Step{60, TFHUaObject::kIdle, false}}) {
        for (int i = 0; i < step.frames; ++i)
            object.Update(1.0f / 60.0f);
        EXPECT_EQ(object.GetState(), step.state) << step.frames;
        EXPECT_EQ(object.HitTest(top), step.hit) << step.state;
        EXPECT_EQ(object.GetHighlight()->IsVisible(), step.hit);
    }
    EXPECT_FLOAT_EQ(object.GetPosition().y, 800.0f) << "waits at its start point";

    // Collected: hidden, then its set completes: idle about 0.4 s later at scale 1.
    object.StartShow();
    for (int i = 0; i < 30; ++i)
        object.Update(1.0f / 60.0f);
    mg::SetFloat("ua_mg_a_effect_target_x", 900.0f);
    object.Lock();
    EXPECT_FALSE(object.HitTest(top)) << "locked";
    ASSERT_EQ(TStorage<TFHUaFxCollectImage>::Live().size(), 1u);
    const TFHUaFxCollectImage* image = *TStorage<TFHUaFxCollectImage>::Live().begin();
    EXPECT_GE(image->GetControl().y, 300.0f) << "the flight bows below the line";
    object.RunEffect();
    int frames = 0;
    for (; object.GetState() == TFHUaObject::kLeaving && frames < 100; ++frames)
        object.Update(1.0f / 60.0f);
    EXPECT_NEAR(frames, 24, 2);
    EXPECT_FLOAT_EQ(object.GetSprite()->GetDrawSpec().mMatrix.m[0][0], 1.0f);
    EXPECT_FALSE(object.GetSprite()->IsVisible());
    TStorage<TFHUaFxCollectImage>::DestroyAll();
    EXPECT_EQ(mg::GetStr(TFHUaFxCollectImage::kArrivalsKey), str("1")) << "the arrival is told";
}

TEST_F(UaTest, TheTutorialPutsItsProductsOnObjectsSevenAndFour)
{
    Write("tutorial.xml", "<tutorial string_table_prefix=\"tut_ua_\">"
                          "<step name=\"intro_ingredients\" auto_start=\"1\" lock_timer=\"show\"/>"
                          "<step name=\"collect_plate_1\" lock_timer=\"show\" lock_objects=\"show\"/>"
                          "<step name=\"collect_plate_2\" lock_timer=\"show\" lock_objects=\"show\"/>"
                          "<step name=\"collect_complete\" lock_timer=\"show\"/>"
                          "<step name=\"collect_timer\" lock_timer=\"show\"/>"
                          "<step name=\"final_try_more\" auto_start=\"1\" skip_timer=\"1\"/>"
                          "</tutorial>");
    TFHUaLevel& level = Start(true);
    TFHMgTutorial& tutorial = *mRunner->GetTutorial();
    for (int i = 0; i < 30; ++i)
        mRunner->Frame();
    EXPECT_EQ(level.GetState(), TFHMgLevel::kCountdown) << "the countdown waits for the first step";
    tutorial.SkipStep(true);
    ToPlay(level);
    const int objects[2] = {TFHUaLevel::kTutorialObject1, TFHUaLevel::kTutorialObject2};
    const int products[2] = {level.GetRecipe()[1], level.GetRecipe()[0]};
    for (int step = 0; step < 2; ++step) {
        const TFHUaObject& pointed = *level.GetObjects()[size_t(objects[step])];
        if (step == 1) {
            // Clicked the moment it is up, before the hint points at it: the step ends all the same.
            for (int i = 0; i < 600 && pointed.GetState() != TFHUaObject::kShown; ++i)
                mRunner->Frame();
            ASSERT_FALSE(tutorial.Active());
            mRunner->Click(UaAt(pointed));
            EXPECT_EQ(tutorial.GetCurrentStep(), 3u);
            break;
        }
        for (int i = 0; i < 600 && !tutorial.Active(); ++i)
            mRunner->Frame();
        ASSERT_TRUE(tutorial.Active()) << "step " << step + 1;
        EXPECT_EQ(level.GetTutorialTarget(), &pointed);
        EXPECT_EQ(pointed.GetType(), products[step]);
        EXPECT_EQ(level.GetObjects()[size_t(TFHUaLevel::kTutorialSpare)]->GetState(), TFHUaObject::kIdle);
        // Another object takes no click while the hint shows.
        const auto other = std::find_if(level.GetObjects().begin(), level.GetObjects().end(), [&](const auto& o) {
            return o.get() != &pointed && o->GetState() == TFHUaObject::kShown;
        });
        if (other != level.GetObjects().end()) {
            mRunner->Click(UaAt(**other));
            EXPECT_EQ(level.GetNeeded().size(), size_t(2 - step));
        }
        // Pressed where the object flies without a move first: the press finds it itself.
        level.OnMouseDown(UaAt(pointed));
        level.OnMouseUp(UaAt(pointed));
        EXPECT_EQ(tutorial.GetCurrentStep(), unsigned(step + 2));
    }
    EXPECT_EQ(level.GetSets(), 1);
    EXPECT_EQ(tutorial.GetCurrentStep(), 3u);
    for (int i = 0; i < 120; ++i)
        mRunner->Frame();
    EXPECT_TRUE(Thrown(level).empty()) << "no wave while collect_complete waits";
}

TEST_F(UaTest, ABonusDueAfterTimeUpIsDroppedAndTheRunEnds)
{
    Write("level_default.xml", std::regex_replace(UaLevelText(UaPlain()), std::regex("level_time=\"60\""), "level_time=\"1\""));
    TFHUaLevel& level = Start();
    ToPlay(level);
    for (int i = 0; i < 600 && level.GetState() == TFHMgLevel::kPlay; ++i)
        mRunner->Frame();
    mg::SetInt("ua_mg_combo_bonus", 1);
    EXPECT_TRUE(mRunner->RunToEnd(60 * 10));
    EXPECT_EQ(level.GetTimeLeft(), 0.0f);
    EXPECT_EQ(UaBoard("ua_mg_combo_bonus"), 0);
    EXPECT_TRUE(TStorage<TFHMgFxBonus>::Live().empty());
}

// The clock, a show time or a quantity that its reader names (no number) keeps the run from being
// played with that one line: the rule the value it kept breaks is not named again.
TEST_F(UaTest, ANumberItsReaderNamesBreaksTheRunsRuleWithoutASecondLine)
{
    const struct {
        const char* attribute;
        const char* value;
    } cases[] = {{"level_time", "1,5"}, {"start_object_show_time", "abc"}, {"end_object_quantity", "4 4"}};
    // What a sound level's start writes in this scratch folder (the music it lacks, its tutorial).
    const size_t soundStart = scripttest::ErrorLinesWhile([this] {
        Start();
        mRunner.reset();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        const std::string written = std::string(c.attribute) + "=\"" + c.value + "\"";
        Write("level_default.xml", std::regex_replace(UaLevelText(UaPlain()), std::regex(std::string(c.attribute) + "=\"[^\"]*\""),
                                                      written));
        scripttest::TDebugCapture debug;
        const TFHUaLevel& level = Start();
        const std::string log = debug.Take();
        EXPECT_NE(log.find("minigame " + std::string(c.attribute) + " is \"" + c.value + "\", no number"), std::string::npos)
            << log;
        EXPECT_EQ(scripttest::CountErrorLines(log), soundStart + 1) << "one line: " << log;
        EXPECT_FALSE(level.IsPlayable());
        mRunner.reset();
    }
}

struct UaBadDataCase {
    const char* file;
    std::string text;
    const char* error;
};

class UaBadDataTest : public UaTest, public ::testing::WithParamInterface<UaBadDataCase> {};

TEST_P(UaBadDataTest, DataTheGameCannotRunIsNamedAndGivesARunWithoutWaves)
{
    Write(GetParam().file, GetParam().text);
    scripttest::TDebugCapture debug;
    TFHUaLevel& level = Start();
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().error), std::string::npos) << log;
    EXPECT_FALSE(level.IsPlayable());
    EXPECT_TRUE(mRunner->RunToEnd(60 * 90));
    EXPECT_TRUE(Thrown(level).empty());
    EXPECT_EQ(level.GetSets(), 0);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UaBadDataTest,
    ::testing::Values(
        UaBadDataCase{"recipes_log_ride.xml", "", "cannot read config/minigame_up_in_the_air/recipes_log_ride.xml"},
        UaBadDataCase{"level_default.xml", UaLevelText(UaPlain("soup")), "\"need_object_type\" \"soup\" names no recipe"},
        UaBadDataCase{"recipes_log_ride.xml",
                      "<r><products><a/><b/></products><recipes><x dish=\"two\" product1=\"a\" product2=\"z\"/></recipes></r>",
                      "names the product \"z\""},
        UaBadDataCase{"recipes_log_ride.xml", "<r><products><a/><b/></products><recipes><x dish=\"two\" product1=\"a\" product2=\"b\"/></recipes></r>",
                      "no product outside the recipe"},
        UaBadDataCase{"level_default.xml", std::regex_replace(UaLevelText(UaPlain()), std::regex("<bbox_object[^>]*>"), ""),
                      "\"bbox_object\""},
        UaBadDataCase{"level_default.xml", UaLevelText(UaPlain("two", "10")), "the object quantities must lie between 3 and 9"},
        UaBadDataCase{"level_default.xml", UaLevelText(UaPlain("three", "2")), "between 3 and 8"}));

class UaBotTest : public platformtest::ScratchHomeTest {};

TEST_F(UaBotTest, APlayerAtHumanSpeedMakesASetOnEveryLevel)
{
    // World 2's first level has no file of its own.
    const std::map<std::string, unsigned> levels = GameLevelFiles(mRoot, "minigame_up_in_the_air", 11);
    ASSERT_GE(levels.size(), 26u);
    TFHMgLevelRunner runner(mRoot.string(), 11);
    for (const auto& [file, storyLevel] : levels) {
        auto& level = static_cast<TFHUaLevel&>(
            runner.StartLevel(kUpInTheAir, storyLevel, 0, [] { return std::make_unique<TFHUaLevel>(); }));
        EXPECT_TRUE(level.IsPlayable()) << file;
        const int sets = TFHUaPlayer::Play(runner, level);
        EXPECT_TRUE(level.Finished()) << file;
        EXPECT_GE(sets, 1) << file;
        std::printf("up in the air %s (story level %u): %d sets, recipe of %d\n", file.c_str(), storyLevel, sets,
                    level.GetRecipeSize());
    }
}

// The running program, as a table of ways in: the story's (TUtils::ToMiniGame at the casual
// level 12, the game's tutorial run) and the main menu's developer key X on a new player's
// pirate ship (load part 7 over the menu), each through the loader, the game screen of
// ua_loop.lua, the start panel and its Play button, a run played with the mouse on the products
// the recipe needs, the continue panel, another run by its Again button, and on to the
// restaurant.
struct UaWayIn {
    const char* name;
    unsigned storyLevel;
    bool developerKey; // else the story's way
    bool tutorial;
    int dish; // the dish of the day of the level's recipe (two products in both)
};

class UaProgramTest : public MgProgramTest, public ::testing::WithParamInterface<UaWayIn> {
protected:
    void SetUp() override
    {
        MgProgramTest::SetUp();
        Start("scripts/minigame_up_in_the_air");
    }

    void OpenTheGame(const UaWayIn& way)
    {
        TUserData::GetInstance()->SetCurrLevelNum(way.storyLevel);
        if (!way.developerKey) {
            TUtils::GetInstance()->ToMiniGame();
            return;
        }
        TUtils::GetInstance()->SetLoadPart(TUtils::kLoadUpInTheAir);
        RunScreenLua(str("DoModal('scripts/loader.lua')"));
    }

    // Plays the run until its continue panel shows (true) or its fail panel or the frames run
    // out: a click on the first needed product up in the air, every hint read; the game is read,
    // not the screen, so the frames are not drawn.
    bool PlayToResult(TFHUaLoop& loop)
    {
        for (int i = 0; i < 3000 && !Find("ua_panel_continue") && !Find("ua_panel_fail"); ++i) {
            auto* level = static_cast<TFHUaLevel*>(loop.GetLevel());
            const TFHUaObject* target = level ? level->GetTutorialTarget() : nullptr;
            for (size_t k = 0; level && k < level->GetObjects().size(); ++k) {
                const TFHUaObject& object = *level->GetObjects()[k];
                if (!target && object.GetState() == TFHUaObject::kShown && level->IsNeed(object.GetType()))
                    target = &object;
            }
            if (target && target->GetState() == TFHUaObject::kShown && i % 3 == 0)
                for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
                    Mouse(type, UaAt(*target));
            CheckShownHint("ua_panel_tutorial", "uapanelstatus");
            ExpectTheHintHoldsTheClock("ua_panel_tutorial", level);
            const TFHMgTutorial* tutorial = loop.GetTutorial();
            if (i % 20 == 0 && tutorial && !tutorial->IsOver() && tutorial->GetStep(tutorial->GetCurrentStep()).mSkipButton)
                mBoot.GetWindowManager()->GetScript()->DoLuaString(
                    str("if MgSkipTutorialStep then MgSkipTutorialStep(true) end"));
            Step(false);
        }
        return Find("ua_panel_continue") != nullptr;
    }

    // Hides one built file from the running program: the linked folders on its way become
    // folders of links to everything else, and the file system's map is made again.
    void HideBuilt(const std::filesystem::path& file)
    {
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        std::filesystem::path linked = mRoot / "resources/assets", relative;
        for (const auto& part : file.parent_path()) {
            relative /= part;
            linked /= part;
            if (!std::filesystem::is_symlink(linked))
                continue;
            std::filesystem::remove(linked);
            std::filesystem::create_directory(linked);
            for (const auto& entry : std::filesystem::directory_iterator(built / relative))
                std::filesystem::create_symlink(entry.path(), linked / entry.path().filename());
        }
        std::filesystem::remove(mRoot / "resources/assets" / file);
        CV50::TFile::ShutDownFileSystem();
        CV50::TFile::ScanForResources();
    }
};

TEST_P(UaProgramTest, AWayInReachesTheGameAndItsPanelsLeadOnToTheRestaurant)
{
    const UaWayIn& way = GetParam();
    TUserData* player = TUserData::GetInstance();
    player->mCurrentRecord.mDishDay1Count = 0;
    testing::internal::CaptureStderr();
    OpenTheGame(way);
    ASSERT_TRUE(StepUntil("uaminigame"));
    auto* loop = Loop<TFHUaLoop>("uaminigame");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->IsTutorialMode(), way.tutorial);
    auto* panel = CV50::TWindow::GetCast<TFHUaPanelStatus>(loop->GetChildWindow(str("uapanelstatus"), -1));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntil("ua_panel_start"));
    ASSERT_NE(loop->GetLevel(), nullptr);
    EXPECT_TRUE(static_cast<TFHUaLevel*>(loop->GetLevel())->IsPlayable());
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("ERROR: "), std::string::npos) << "the world has every file and picture: " << output;
    EXPECT_EQ(output.find("Error loading"), std::string::npos) << output;
    EXPECT_EQ(Find("skip") != nullptr, !way.tutorial) << "no skipping the tutorial run before it is passed";
    EXPECT_FALSE(panel->GetSlots()[2].mTicketSprite->IsVisible()) << "the level's recipe has two products";
    for (int i = 0; i < 20; ++i)
        Step();
    ClickOn("start");
    ASSERT_TRUE(PlayToResult(*loop));
    EXPECT_GE(Board("ua_mg_curr_subs"), 1);
    if (way.tutorial) {
        EXPECT_EQ(Board("ua_mg_tutorial_passed"), 1);
    }
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Count, Board("ua_mg_curr_subs"));
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Type, way.dish) << "the dish of the day of the recipe";

    PlayAgain("ua_panel_start", "ua_mg_curr_subs", [&] { return PlayToResult(*loop); });
    ContinueToTheStoryLevel("uaminigame");
}

INSTANTIATE_TEST_SUITE_P(Ways, UaProgramTest,
                         ::testing::Values(UaWayIn{"StoryTutorialRun", kUaStoryLevel, false, true, 1},
                                           UaWayIn{"PirateShipByTheDeveloperKey", 1, true, false, 11100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A world without the game's data: the developer key's way in stays on the loader with one
// "ERROR: " line naming the missing file and its button back to the map; no game screen opens
// over the menu.
TEST_F(UaProgramTest, AWorldWithoutItsRecipesStaysOnTheLoaderWithOneErrorLine)
{
    HideBuilt("config/minigame_up_in_the_air/recipes_pirate_ship.xml");
    testing::internal::CaptureStderr();
    OpenTheGame(UaWayIn{"", 1, true, false, 0});
    const auto offersTheMap = [this] { return Find("tomap") && (Find("tomap")->GetFlags() & CV50::TWindow::kWindowVisible); };
    for (int i = 0; i < 600 && !offersTheMap(); ++i)
        Step();
    const bool refused = offersTheMap();
    for (int i = 0; i < 60; ++i)
        Step();
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused) << "the loader offers the way back to the map: " << output;
    EXPECT_EQ(mBoot.GetWindowManager()->GetScreen()->GetChildWindow(str("uaminigame"), -1), nullptr);
    const std::string error = "ERROR: The mini-game of load part 7 has no data for this world: "
                              "config/minigame_up_in_the_air/recipes_pirate_ship.xml is missing.";
    EXPECT_NE(output.find(error), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR: ", output.find(error) + 1), std::string::npos) << "one line: " << output;
}

// The sets made stay readable on their cloche at every count a run can reach (two digits too).
TEST_F(UaProgramTest, TheCountOfSetsReadsAtEveryValueARunReaches)
{
    TFHUaLoop* loop = nullptr;
    EnterToPlay(kUaStoryLevel, "uaminigame", "ua_panel_start", "ua_mg_tutorial_passed", loop);
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = CV50::TWindow::GetCast<TFHUaPanelStatus>(loop->GetChildWindow(str("uapanelstatus"), -1));
    ASSERT_NE(panel, nullptr);
    ExpectEveryCountReadable(*panel, 25, [](int count) {
        cDataContainer::GetInstance()->SetInt(str("ua_mg_curr_subs"), count);
        cDataContainer::GetInstance()->SetInt(str("ua_mg_update_counter"), 1);
    });
}
