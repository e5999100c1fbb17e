// The hidden objects as the game ships them: a player at human speed, who must make a dish on
// every level file the generator writes (the dishes of each level are printed), and the game
// in the running program, reached from the story after level 6 (its tutorial run), played with
// the mouse to its continue panel, once more, and on to the restaurant.
#include "framework/data_container.h"
#include "framework/utils.h"
#include "game/minigames/mg_program_fixture.h"
#include "minigames/hog/level.h"
#include "minigames/hog/loop.h"
#include "minigames/hog/panel_status.h"
#include "minigames/hog/player.h"
#include "minigames/level_runner.h"
#include "minigames/tutorial.h"
#include "minigames/tutorial_panel.h"
#include "platform/platform_test_support.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/hint_geometry.h"
#include "ui/screen.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using CV50::str;

class HogBotTest : public platformtest::ScratchHomeTest {};

TEST_F(HogBotTest, APlayerAtHumanSpeedMakesADishOnEveryLevel)
{
    // World 1's second level has no file of its own.
    const std::map<std::string, unsigned> levels = GameLevelFiles(mRoot, "minigame_hog", 2);
    ASSERT_GE(levels.size(), 13u);
    TFHMgLevelRunner runner(mRoot.string(), 5);
    for (const auto& [file, storyLevel] : levels) {
        auto& level = static_cast<TFHHogLevel&>(
            runner.StartLevel(kHiddenObjects, storyLevel, 0, [] { return std::make_unique<TFHHogLevel>(); }));
        EXPECT_TRUE(level.IsPlayable()) << file;
        size_t labelled = 0;
        for (const auto& [layer, object] : level.GetObjects())
            labelled += object->GetLabel().bytes() != 0;
        EXPECT_GE(labelled, 20u) << file;
        EXPECT_LE(labelled, 30u) << file;
        std::unique_ptr<TFHHogPanelStatus> panel = TFHHogPlayer::MakePanel(level);
        ASSERT_NE(panel, nullptr);
        const int dishes = TFHHogPlayer::Play(runner, level, *panel);
        EXPECT_TRUE(level.Finished()) << file;
        EXPECT_GE(dishes, 1) << file;
        std::printf("hidden objects %s (story level %u): %d dishes, %zu of %zu objects left, %.0f s left\n",
                    file.c_str(), storyLevel, dishes, level.GetObjectsToFind().size(), labelled,
                    double(level.GetTimeLeft()));
        runner.EndLevel();
    }
}

// Every listed object of every shipped level shows a part of its picture where a press finds
// it, through the level's own hit test: the scene is laid from the built pictures (each
// centred on its place, drawn by layer and then in file order, a pixel of it where it is at
// least half opaque), and the object must be on top at enough pixels that find it. And a press
// never finds an object where another picture is drawn over it.
TEST_F(HogBotTest, EveryListedObjectShowsWhereAPressFindsIt)
{
    struct sAllowAll {
        bool Allow(str) { return true; }
    } allowAll;
    const std::filesystem::path assets = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    const char* worlds[] = {"pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};
    constexpr int kWidth = 1024, kHeight = 768;
    constexpr int kEnoughPixels = 150; // a patch of about 12 by 12
    const std::map<std::string, unsigned> levels = GameLevelFiles(mRoot, "minigame_hog", 2);
    TFHMgLevelRunner runner(mRoot.string(), 5);
    std::map<std::string, testsupport::Picture> pictures;
    for (const auto& [file, storyLevel] : levels) {
        auto& level = static_cast<TFHHogLevel&>(
            runner.StartLevel(kHiddenObjects, storyLevel, 0, [] { return std::make_unique<TFHHogLevel>(); }));
        level.mPickEvent.Subscribe(MakeDelegate(&allowAll, &sAllowAll::Allow));
        // Which object's picture is on top at each pixel (-1: none of them).
        std::vector<const TFHHogObject*> drawn;
        std::vector<int> top(size_t(kWidth * kHeight), -1);
        for (const auto& [layer, object] : level.GetObjects()) {
            std::string name = object->GetPicture().get_utf8();
            if (const size_t at = name.find("{world}"); at != std::string::npos)
                name.replace(at, 7, worlds[(storyLevel - 1) / 10]);
            auto [it, added] = pictures.try_emplace(name);
            if (added)
                it->second = testsupport::LoadPng(assets / (name + ".png"));
            const testsupport::Picture& picture = it->second;
            ASSERT_GT(picture.width, 0) << file << ": " << name;
            const int index = int(drawn.size());
            drawn.push_back(object.get());
            if (picture.width >= kWidth)
                continue; // the room behind everything
            const int left = int(std::lround(object->GetPosition().x)) - picture.width / 2;
            const int upper = int(std::lround(object->GetPosition().y)) - picture.height / 2;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const int sx = left + x, sy = upper + y;
                    if (sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight &&
                        picture.bgra[size_t(y * picture.width + x) * 4 + 3] >= 128)
                        top[size_t(sy * kWidth + sx)] = index;
                }
        }
        size_t listed = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const TFHHogObject* object = drawn[i];
            if (!object->IsEnabled())
                continue;
            ++listed;
            int found = 0;
            std::string under; // where a press finds it under another picture
            const sMgHitBounds& bounds = object->GetBounds();
            const CV50::TVec2& at = object->GetPosition();
            for (int y = int(at.y + bounds.mMinY); y <= int(at.y + bounds.mMax.y); ++y)
                for (int x = int(at.x + bounds.mMinX); x <= int(at.x + bounds.mMax.x); ++x) {
                    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                        continue;
                    level.OnMouseMove(CV50::TPoint(x, y));
                    if (level.GetHovered() != object)
                        continue;
                    const int shown = top[size_t(y * kWidth + x)];
                    found += shown == int(i);
                    if (shown > int(i) && under.empty())
                        under = "(" + std::to_string(x) + ", " + std::to_string(y) + ") under " +
                                drawn[size_t(shown)]->GetPicture().get_utf8();
                }
            EXPECT_EQ(under, "") << file << ": a press finds " << object->GetLabel().get_utf8();
            EXPECT_GE(found, kEnoughPixels) << file << ": " << object->GetLabel().get_utf8() << " at (" << at.x
                                            << ", " << at.y << ") shows too little where a press finds it";
        }
        EXPECT_GE(listed, 8u) << file;
        runner.EndLevel();
    }
}

// The running program: the story's way in (TUtils::ToMiniGame after the casual level 6, the
// hidden objects' tutorial run) through the loader's load part 5, the game screen of
// hog_loop.lua, the start panel without its Skip, the tutorial's first hint before the
// countdown, a run played by clicking the listed objects, the continue panel, another run by
// its Again button, and on to the restaurant.
class HogProgramTest : public MgProgramTest {
protected:
    void SetUp() override
    {
        MgProgramTest::SetUp();
        Start("scripts/minigame_hog");
    }

    // Plays the run until its continue panel shows (true) or its fail panel or the frames run
    // out: every half second the first listed object is clicked where it is drawn (as the game
    // places it: the frames themselves are not drawn).
    bool PlayToResult(TFHHogLoop& loop)
    {
        auto* panel = CV50::TWindow::GetCast<TFHHogPanelStatus>(loop.GetChildWindow(str("hogpanelstatus"), -1));
        if (!panel)
            return false;
        for (int i = 0; i < 3000 && !Find("hog_panel_continue") && !Find("hog_panel_fail"); ++i) {
            auto* level = static_cast<TFHHogLevel*>(loop.GetLevel());
            const TFHHogObject* object = level ? TFHHogPlayer::FirstListed(*level, *panel) : nullptr;
            if (object && i % 5 == 0) {
                const CV50::TPoint at(int(object->GetPosition().x), int(object->GetPosition().y));
                for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
                    Mouse(type, at);
            }
            CheckShownHint("hog_panel_tutorial", "hogpanelstatus");
            if (level)
                CheckHintLeavesObjectsInSight(*level);
            Step(false);
        }
        return Find("hog_panel_continue") != nullptr;
    }

    // A shown hint covers none of the objects still to find: those asked for later stay in
    // sight while it is read.
    void CheckHintLeavesObjectsInSight(const TFHHogLevel& level)
    {
        auto* panel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(Find("hog_panel_tutorial"));
        CV50::TWindow* hint = panel ? panel->GetChildWindow(str("tut_hint"), -1) : nullptr;
        if (!hint || !panel->IsHintVisible())
            return;
        const CV50::TRect rect = hint->GetWindowRect();
        for (const auto& [layer, object] : level.GetObjectsToFind()) {
            const CV50::TVec2& at = object->GetPosition();
            const sMgHitBounds& bounds = object->GetBounds();
            const CV50::TRect box(int(at.x + bounds.mMinX), int(at.y + bounds.mMinY), int(at.x + bounds.mMax.x),
                                  int(at.y + bounds.mMax.y));
            if (testsupport::Meet(rect, box) && mCoveringHints.insert(object->GetLabel().get_utf8()).second)
                ADD_FAILURE() << "the hint " << testsupport::Describe(rect) << " of step "
                              << TFHMgTutorial::GetInstance()->GetCurrentStep() << " covers "
                              << object->GetLabel().get_utf8() << " " << testsupport::Describe(box);
        }
    }

    std::set<std::string> mCoveringHints;
};

TEST_F(HogProgramTest, TheStoryReachesTheGameAndItsPanelsLeadOnToTheRestaurant)
{
    TFHHogLoop* loop = EnterFromStory<TFHHogLoop>(6, "hogminigame");
    ASSERT_NE(loop, nullptr);
    TUserData* player = TUserData::GetInstance();
    EXPECT_TRUE(loop->IsTutorialMode());
    ASSERT_TRUE(StepUntil("hog_panel_start"));
    EXPECT_EQ(Find("skip"), nullptr) << "no skipping the tutorial run before it is passed";
    for (int i = 0; i < 20; ++i)
        Step(); // the panel comes in
    ClickOn("start");
    for (int i = 0; i < 120 && Find("hog_panel_start"); ++i)
        Step(); // the panel leaves
    TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetCurrentStep(), 0u);
    EXPECT_TRUE(tutorial->Active()) << "Play shows the first hint";
    EXPECT_EQ(loop->GetLevel()->GetState(), TFHMgLevel::kCountdown) << "the countdown waits for it";

    ASSERT_TRUE(PlayToResult(*loop));
    EXPECT_GE(Board("hog_mg_curr_subs"), 1);
    // The last dishes came as the run ended: under the continue panel their count stands whole.
    Steps(30);
    auto* status = CV50::TWindow::GetCast<TFHHogPanelStatus>(loop->GetChildWindow(str("hogpanelstatus"), -1));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetScore()->GetShown(), Board("hog_mg_curr_subs"));
    EXPECT_EQ(status->GetScore()->GetAlpha(), 1.0f);
    EXPECT_EQ(Board("hog_mg_tutorial_passed"), 1) << "tutorial at step " << tutorial->GetCurrentStep();
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Count, Board("hog_mg_curr_subs"));
    EXPECT_EQ(player->mCurrentRecord.mDishDay1Type, 21100) << "the dish of the design table";

    PlayAgain("hog_panel_start", "hog_mg_curr_subs", [&] { return PlayToResult(*loop); });
    ContinueToTheStoryLevel("hogminigame");
}

// The dishes made stay readable on their cloche at every count a run can reach: the levels make
// at most 5 dishes of their objects, and everything found adds the bonus dish.
TEST_F(HogProgramTest, TheCountOfDishesReadsAtEveryValueARunReaches)
{
    TFHHogLoop* loop = nullptr;
    EnterToPlay(6, "hogminigame", "hog_panel_start", "hog_mg_tutorial_passed", loop);
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = CV50::TWindow::GetCast<TFHHogPanelStatus>(loop->GetChildWindow(str("hogpanelstatus"), -1));
    ASSERT_NE(panel, nullptr);
    ExpectEveryCountReadable(*panel, 6, [](int count) { cDataContainer::GetInstance()->SetInt(str("hog_mg_curr_subs"), count); });
}

// The developer's C stores five dishes as it ends the run, in one step, before the status panel
// has read them: its continue panel still shows them whole on the cloche.
TEST_F(HogProgramTest, ACountStoredAsTheRunEndsStandsOnTheClocheUnderTheContinuePanel)
{
    TFHHogLoop* loop = nullptr;
    EnterToPlay(6, "hogminigame", "hog_panel_start", "hog_mg_tutorial_passed", loop);
    ASSERT_FALSE(HasFatalFailure());
    auto* status = CV50::TWindow::GetCast<TFHHogPanelStatus>(loop->GetChildWindow(str("hogpanelstatus"), -1));
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetScore()->GetShown(), 0);
    CV50::TPlatform::SetConfig(str(CV50::TPlatform::kCheatMode), str("1"));
    shelltest::PressKey('c');
    CV50::TPlatform::SetConfig(str(CV50::TPlatform::kCheatMode), str("0"));
    ASSERT_TRUE(StepUntil("hog_panel_continue"));
    Steps(30);
    EXPECT_EQ(Board("hog_mg_curr_subs"), 5);
    EXPECT_EQ(status->GetScore()->GetShown(), 5);
    EXPECT_EQ(status->GetScore()->GetAlpha(), 1.0f);
}
