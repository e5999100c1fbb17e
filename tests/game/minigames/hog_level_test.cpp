// The hidden objects run headless through the mini-games' level runner over a small level
// file written by each test: only listed objects can be found, every find counts, a combo
// bonus never raises the time past the total, finding everything ends play early and the
// hand-off waits for every flight, and data the game cannot run; the status panel over a
// running level: its order list, the dish progress, the combo and the counted dishes; the
// result panels' signed choice; the loop's flag and fresh keys.
#include "framework/data_container.h"
#include "framework/delegate.h"
#include "framework/fly_text.h"
#include "framework/script_state.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "game/minigames/hog_test_files.h"
#include "minigames/fx_bonus.h"
#include "minigames/hog/effects.h"
#include "minigames/hog/level.h"
#include "minigames/hog/loop.h"
#include "minigames/hog/panel_status.h"
#include "minigames/hog/panels.h"
#include "minigames/level_runner.h"
#include "minigames/mg_data.h"
#include "minigames/tutorial.h"
#include "platform/platform_test_support.h"
#include "script/script_test_support.h"
#include "script/lua_value.h"
#include "shell/user_data.h"
#include "text/text_graphic.h"
#include "text/text_sprite.h"
#include "ui/window_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <set>
#include <string>

using CV50::str;

namespace {

constexpr const char* kHogFolder = "resources/assets/config/minigame_hog/";
// Story level 2: world 1, no level file of its own, so level_default.xml.
constexpr unsigned kHogStoryLevel = 2;

std::string HogObject(int x, int layer, const char* label, int enabled = 1)
{
    return "<object pos_x=\"" + std::to_string(x) + "\" pos_y=\"100\" layer=\"" + std::to_string(layer) +
           "\" enabled=\"" + std::to_string(enabled) + "\" visible=\"1\" picture=\"hog/" + label + "\" label=\"" +
           label + "\" bbox=\"0 0;40 0;40 40;0 40\"/>";
}

// Two cups, a pan and a vase that is scenery (not to be found); two pictures a dish.
const std::string kHogLevel = "<minigame time=\"30\" points_for_sub=\"2\" bonus_time=\"5\" combo_time=\"3\" "
                              "need_object_type_game=\"7\" dish_texture=\"hog/dish\">" +
                              HogObject(100, 1, "hog_cup") + HogObject(300, 1, "hog_cup") + HogObject(500, 2, "hog_pan") +
                              HogObject(700, 1, "hog_vase", 0) + "</minigame>";

const CV50::TPoint kHogCup1(120, 120), kHogCup2(320, 120), kHogPan(520, 120), kHogVase(720, 120), kHogNothing(50, 300);

} // namespace

// Stands in for the status panel's answer: the labels whose order line is shown.
struct sHogListed {
    bool Allow(str label) { return mLabels.count(std::string(label.view())) != 0; }
    std::set<std::string> mLabels;
};

class HogLevelTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        hogtest::WriteEffectCurves(mRoot);
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config/curves";
        const std::filesystem::path curves = mRoot / "resources/assets/config/curves";
        for (const char* name : {"fx_mg_begin_text.xml", "fx_mg_end_text.xml"})
            std::filesystem::copy_file(built / name, curves / name);
        // The win text lasts 2 s: the bonus dish shows at 1.5 s.
        std::ofstream(curves / "fx_mg_win_text.xml") << hogtest::LinearCurves({{"alpha", {1, 0}}}, 2.0f);
        Write("level_default.xml", kHogLevel);
    }

    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(mRoot / kHogFolder);
        std::ofstream(mRoot / kHogFolder / name, std::ios::binary) << text;
    }

    TFHHogLevel& Start()
    {
        mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 3);
        auto& level = static_cast<TFHHogLevel&>(
            mRunner->StartLevel(kHiddenObjects, kHogStoryLevel, 0, [] { return std::make_unique<TFHHogLevel>(); }));
        level.mPickEvent.Subscribe(MakeDelegate(&mListed, &sHogListed::Allow));
        return level;
    }

    void ToPlay(TFHHogLevel& level)
    {
        for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
            mRunner->Frame();
        ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
    }

    static bool StillToFind(const TFHHogLevel& level, const CV50::TPoint& point)
    {
        for (const auto& [layer, object] : level.GetObjectsToFind())
            if (object->GetBounds().Hit(point, object->GetPosition()))
                return true;
        return false;
    }

    sHogListed mListed;
    std::unique_ptr<TFHMgLevelRunner> mRunner;
};

TEST_F(HogLevelTest, OnlyListedObjectsAreFoundAndEveryFindCounts)
{
    TFHHogLevel& level = Start();
    EXPECT_EQ(level.GetObjects().size(), 4u);
    EXPECT_EQ(level.GetObjectsToFind().size(), 3u) << "the vase is scenery";
    mListed.mLabels = {"hog_pan", "hog_vase"};
    mRunner->Click(kHogPan);
    EXPECT_TRUE(StillToFind(level, kHogPan)) << "no finding during the countdown";
    ToPlay(level);

    // Unlisted, scenery, nothing: no find, no sound, no penalty.
    const float time = level.GetTimeLeft();
    mRunner->ClearSounds();
    for (const CV50::TPoint& point : {kHogCup1, kHogVase, kHogNothing})
        mRunner->Click(point);
    EXPECT_TRUE(StillToFind(level, kHogCup1));
    EXPECT_EQ(mg::GetStr("hog_mg_found_object"), str());
    EXPECT_TRUE(mRunner->GetSounds().empty());
    EXPECT_EQ(level.GetTimeLeft(), time);

    // Two finds before the panel reads them: both labels wait for it; the cup listed twice
    // finds only the one clicked.
    mListed.mLabels.insert("hog_cup");
    mRunner->Click(kHogCup1);
    EXPECT_FALSE(StillToFind(level, kHogCup1));
    EXPECT_TRUE(StillToFind(level, kHogCup2));
    mRunner->Click(kHogPan);
    EXPECT_EQ(mg::GetStr("hog_mg_found_object"), str("hog_cup;hog_pan"));
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>(2, str("audio/sfx/minigame_hog/right.ogg")));
    EXPECT_EQ(TStorage<TFHHogFxCollectImage>::Live().size(), 2u);
    for (int i = 0; i < 120; ++i)
        mRunner->Frame();
    EXPECT_EQ(mg::GetInt("hog_mg_item_collected", contentNumber::kAmount), 2) << "both pictures arrived at the dish frame";
    EXPECT_EQ(level.GetState(), TFHMgLevel::kPlay);
}

TEST_F(HogLevelTest, AComboBonusNeverRaisesTheTimePastTheTotal)
{
    TFHHogLevel& level = Start();
    ToPlay(level);
    for (int i = 0; i < 120; ++i)
        mRunner->Frame();
    const float used = level.GetTimeTotal() - level.GetTimeLeft();
    ASSERT_NEAR(used, 2.0f, 0.05f);
    // As the panel does: the heart starts at the combo timer.
    mg::SetFloat("hog_mg_fx_bonus_begin_x", 800.0f);
    mg::SetFloat("hog_mg_fx_bonus_begin_y", 600.0f);
    mg::SetInt("hog_mg_combo_bonus", 1);
    mRunner->Frame();
    EXPECT_FLOAT_EQ(level.GetTimeLeft(), level.GetTimeTotal()) << "2 s used: the 5 s bonus gives 2";
    EXPECT_NEAR(mg::GetFloat("hog_mg_curr_time_bonus", contentNumber::kTimeChange), used + 1.0f / 60.0f, 0.01f) << "shown when the heart lands";
    EXPECT_EQ(mg::GetInt("hog_mg_combo_bonus", contentNumber::kAmount), 0);
    EXPECT_EQ(TStorage<TFHMgFxBonus>::Live().size(), 1u);

    for (int i = 0; i < 600; ++i)
        mRunner->Frame();
    EXPECT_FLOAT_EQ(mg::GetFloat("hog_mg_curr_time_bonus", contentNumber::kTimeChange), 0.0f);
    const float before = level.GetTimeLeft();
    mg::SetInt("hog_mg_combo_bonus", 1);
    mRunner->Frame();
    EXPECT_NEAR(level.GetTimeLeft(), before + 5.0f - 1.0f / 60.0f, 0.01f) << "the whole bonus";
}

TEST_F(HogLevelTest, FindingEverythingEndsEarlyAndTheHandOffWaitsForEveryFlight)
{
    TFHHogLevel& level = Start();
    mListed.mLabels = {"hog_cup", "hog_pan"};
    ToPlay(level);
    for (const CV50::TPoint& point : {kHogCup1, kHogCup2, kHogPan})
        mRunner->Click(point);
    EXPECT_TRUE(level.GetObjectsToFind().empty());
    // Play goes on until the last picture has arrived.
    for (int i = 0; i < 300 && !TStorage<TFHHogFxCollectImage>::Live().empty(); ++i) {
        ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);
        mRunner->Frame();
    }
    mRunner->Frame();
    EXPECT_EQ(mg::GetInt("hog_mg_item_collected", contentNumber::kAmount), 3);
    EXPECT_EQ(level.GetState(), TFHMgLevel::kTimeUp);
    EXPECT_GT(level.GetTimeLeft(), 25.0f) << "the time left stays";
    EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 1u) << "mg_hog_complete";
    EXPECT_EQ(mg::GetInt("hog_mg_create_bonus_dish", contentNumber::kAmount), 1);
    EXPECT_FLOAT_EQ(mg::GetFloat("hog_mg_bonus_dish_delay", contentNumber::kTimeChange), 1.5f) << "the win text's end - 0.5 s";

    // As the panel does: the bonus dish (here shown late) and the dishes counted.
    mg::SetInt("hog_mg_create_bonus_dish", 0);
    new TFHHogFxBonusDish(str("hog/dish"), CV50::TVec2(900, 600), CV50::TVec2(950, 700), 2.5f);
    mg::SetInt("hog_mg_curr_subs", 2);
    for (int i = 0; i < 150; ++i)
        mRunner->Frame();
    EXPECT_TRUE(TStorage<TFHFlyText>::Live().empty());
    EXPECT_EQ(level.GetState(), TFHMgLevel::kTimeUp) << "the bonus dish is still to come";
    for (int i = 0; i < 600 && !level.Finished(); ++i)
        mRunner->Frame();
    EXPECT_TRUE(level.Finished()) << "with time left";
    EXPECT_EQ(mg::GetInt("hog_mg_dish_collected", contentNumber::kAmount), 1);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 2);
    EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Type, 7);
}

TEST_F(HogLevelTest, DataThatCannotRunGivesARunWithoutSets)
{
    struct Case {
        const char* name;
        const char* file; // null: no level file at all
        const char* error;
    };
    const auto dishSize = [](const char* value) {
        return std::regex_replace(kHogLevel, std::regex("points_for_sub=\"2\""), std::string("points_for_sub=\"") + value + "\"");
    };
    const std::string noDishSize = dishSize("0");
    // No number: its reader's line alone names it.
    const std::string unreadDishSize = dishSize("1,5");
    // What a sound level's start writes in this scratch folder (its tutorial; the music and the
    // pictures it lacks are named once a run, so those are not counted).
    const auto startLines = [](const std::string& log) {
        size_t count = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            count += line.rfind("ERROR: ", 0) == 0 && line.find("sound \"") == std::string::npos &&
                     line.find("picture \"") == std::string::npos;
        return count;
    };
    scripttest::TDebugCapture start;
    Start();
    mRunner.reset();
    const size_t soundStart = startLines(start.Take());
    for (const Case& c : {Case{"points_for_sub 0", noDishSize.c_str(), "\"points_for_sub\""},
                          Case{"points_for_sub 1,5", unreadDishSize.c_str(), "minigame points_for_sub is \"1,5\", no number"},
                          Case{"no level file", nullptr, "level_default.xml"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(mRoot / kHogFolder);
        if (c.file)
            Write("level_default.xml", c.file);
        scripttest::TDebugCapture debug;
        TFHHogLevel& level = Start();
        const std::string log = debug.Take();
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
        if (c.file)
            EXPECT_EQ(startLines(log), soundStart + 1) << "one line: " << log;
        EXPECT_FALSE(level.IsPlayable());
        EXPECT_TRUE(level.GetObjects().empty());
        EXPECT_TRUE(mRunner->RunToEnd(60 * 60));
        EXPECT_EQ(mg::GetInt("hog_mg_create_bonus_dish", contentNumber::kAmount), 0) << "no free bonus dish";
        EXPECT_EQ(mRunner->GetUser().mCurrentRecord.mDishDay1Count, 0);
        mRunner.reset();
    }
}

// Five names, the second listed twice, three listed at a time; the panel stands in the loop's
// place: its Init before the level's first frame, its frame after the level's.
TEST_F(HogLevelTest, ThePanelListsNamesAndCountsEveryArrival)
{
    Write("level_default.xml", "<minigame time=\"60\" points_for_sub=\"2\" bonus_time=\"5\" combo_time=\"3\" "
                               "dish_texture=\"hog/dish\">" +
                                   HogObject(100, 1, "a") + HogObject(200, 1, "b") + HogObject(300, 1, "b") +
                                   HogObject(400, 1, "c") + HogObject(500, 1, "d") + HogObject(600, 1, "e") + "</minigame>");
    TFHHogLevel& level = Start();
    lua_State* L = GameScriptState();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, "return { order_start_position_x = 900, order_start_position_y = 100, "
                               "order_additional_offset = 10, order_max_visible = 3, order_text_size = 20, "
                               "pic_progress_back_pos_x = 880, pic_progress_back_pos_y = 600, "
                               "pic_reward_pos_x = 950, pic_reward_pos_y = 700 }"),
              0);
    CV50::TLuaTable table(L);
    CV50::TWindowStyle style(&table);
    TFHHogPanelStatus panel;
    panel.Init(style);
    level.mPickEvent.clear();
    level.mPickEvent.Subscribe(MakeDelegate(&panel, &TFHHogPanelStatus::AllowPickObject));
    auto frame = [&] {
        mRunner->Frame();
        panel.OnTaskAnimate();
    };
    auto lines = [&panel] {
        std::vector<std::pair<std::string, int>> shown;
        for (const auto& order : panel.GetOrders()->GetOrders())
            shown.emplace_back(std::string(order.mText->GetGraphic().GetText().view()), int(order.mState));
        return shown;
    };
    using Lines = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(lines(), (Lines{{"a", 1}, {"b (2)", 1}, {"c", 1}, {"d", 0}, {"e", 0}}));
    for (int i = 0; i < 600 && level.GetState() != TFHMgLevel::kPlay; ++i)
        frame();
    ASSERT_EQ(level.GetState(), TFHMgLevel::kPlay);

    const CV50::TPoint a(120, 120), b1(220, 120), b2(320, 120), d(520, 120);
    mRunner->Click(d);
    EXPECT_TRUE(StillToFind(level, d)) << "not listed yet";
    mRunner->Click(b1);
    frame();
    EXPECT_EQ(lines()[1], (std::pair<std::string, int>{"b", 1})) << "one left: the name alone";
    // Two finds in one frame both count.
    mRunner->Click(a);
    mRunner->Click(b2);
    frame();
    EXPECT_EQ(lines(), (Lines{{"a", 2}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", 0}}));
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(lines(), (Lines{{"a", 3}, {"b", 3}, {"c", 1}, {"d", 1}, {"e", 1}})) << "struck, done, room for two";
    mRunner->Click(d);
    EXPECT_FALSE(StillToFind(level, d));
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_FLOAT_EQ(panel.GetOrders()->GetOrders().back().mPos.y, 100.0f + 30.0f) << "e slid up under c";

    // Four pictures arrived (three of them together): two dishes, both within the combo time.
    for (int i = 0; i < 300 && mg::GetInt("hog_mg_curr_subs", contentNumber::kAmount) < 2; ++i)
        frame();
    EXPECT_EQ(mg::GetInt("hog_mg_curr_subs", contentNumber::kAmount), 2);
    EXPECT_EQ(panel.GetDishItems(), 0);
    EXPECT_FALSE(panel.IsComboRunning());
    EXPECT_GT(level.GetTimeLeft(), 58.0f) << "the combo bonus gave back the time used";

    // One more picture starts a dish and its combo timer, which runs out after 3 s.
    mg::SetInt("hog_mg_item_collected", 1);
    frame();
    EXPECT_EQ(panel.GetDishItems(), 1);
    EXPECT_TRUE(panel.IsComboRunning());
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_FALSE(panel.IsComboRunning());
    // Dishes landing in the same frame all count.
    mg::SetInt("hog_mg_dish_collected", 2);
    frame();
    EXPECT_EQ(mg::GetInt("hog_mg_curr_subs", contentNumber::kAmount), 4);
}

TEST_F(HogLevelTest, AResultPanelsNegativeChoiceReplays)
{
    Start();
    lua_State* L = GameScriptState();
    ASSERT_NE(L, nullptr);
    struct Case {
        const char* number;
        unsigned choice;
        const char* meaning;
    };
    for (const Case& c : {Case{"0", 0, "restaurant"}, Case{"1", 1, "main menu"}, Case{"-1", 4294967295u, "replay"},
                          Case{"2", 2, "replay"}}) {
        TFHHogPanelFail panel;
        ASSERT_EQ(luaL_dostring(L, (std::string("HideHogFailPanel(") + c.number + ")").c_str()), 0);
        EXPECT_EQ(panel.GetChoice(), c.choice) << c.number << ": " << c.meaning;
    }
}

TEST_F(HogLevelTest, TheLoopStartsFreshAndRaisesItsFlagWhileItLives)
{
    Start();
    mRunner->EndLevel();
    mg::SetInt("hog_mg_item_collected", 4);
    mg::SetStr("hog_mg_found_object", str("a"));
    {
        TFHHogLoop loop;
        EXPECT_TRUE(TUtils::GetInstance()->HogActive());
        EXPECT_EQ(mg::GetInt("hog_mg_item_collected", contentNumber::kAmount), 0) << "an earlier run's arrivals";
        EXPECT_EQ(mg::GetStr("hog_mg_found_object"), str());
    }
    EXPECT_FALSE(TUtils::GetInstance()->HogActive());
}

TEST_F(HogLevelTest, OnTheTutorialRunTheCountdownWaitsForTheFirstStepToEnd)
{
    mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 3);
    TFHMgLevel& level = mRunner->StartLevel(kHiddenObjects, kHiddenObjects.TutorialStoryLevel(), 0,
                                            [] { return std::make_unique<TFHHogLevel>(); }, true);
    ASSERT_NE(mRunner->GetTutorial(), nullptr);
    ASSERT_EQ(mRunner->GetTutorial()->GetCurrentStep(), 0u);
    for (int i = 0; i < 300; ++i)
        mRunner->Frame();
    EXPECT_EQ(level.GetState(), TFHMgLevel::kCountdown);
    EXPECT_EQ(level.GetCountdown(), 3);
    mRunner->GetTutorial()->SkipAll(false);
    for (int i = 0; i < 600 && level.GetState() == TFHMgLevel::kCountdown; ++i)
        mRunner->Frame();
    EXPECT_EQ(level.GetState(), TFHMgLevel::kPlay);
}
