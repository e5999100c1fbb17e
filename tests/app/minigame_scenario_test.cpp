// The mini-games reached from the story in the real program under an X display, played as a
// person with the developer's keys would: a won level goes through the shop into flip the
// plate, and a failed level's "Try again" brings the game before it with its tutorial run (up in
// the air before level 12, the stacker before level 23, flip the plate and the hidden objects
// before levels 4 and 6 of the pirate ship). Each run's start panel, a frame of its play or its
// first hint and its continue panel are compared with golden pictures
// (tests/fixtures/minigame_scenario/) in the regions that stand still; the developer's C
// finishes the run with five dishes, and Continue leads back to the story level with its dish
// of the day stocked. On a failure the last frame read back is kept as a PNG in the test's
// scratch folder.
#include "core/str.h"
#include "support/game_prefs.h"
#include "support/golden_picture.h"
#include "support/level_panel.h"
#include "support/x11_scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <functional>
#include <map>
#include <string>

namespace minigamescenario {

using testsupport::Control;
using testsupport::Picture;
using testsupport::LevelFailShown;
using testsupport::LevelPanelShown;
using testsupport::LevelStartShown;
using testsupport::PixelAt;
using testsupport::Point;
using testsupport::Rect;
using testsupport::X11Scenario;

// Where a person points: the main menu's Play, the map's button that plays the current level,
// the big button of a restaurant level's panels (Start, Next; the pirate ship's are laid out
// alike) and the fail panel's Try again above its ways out, the shop's Continue, and the
// mini-game panels' first button (Play, Continue).
constexpr Point kRest{1010, 10};
constexpr Control kMenuStory{{512, 300}, kRest}, kMapPlay{{800, 714}, kRest};
constexpr Control kPanelButton{{testsupport::kPanelButtonX, testsupport::kPanelButtonY}, kRest};
constexpr Control kTryAgain{{testsupport::kTryAgainX, testsupport::kTryAgainY}, kRest};
constexpr Control kShopContinue{{937, 722}, kRest};
// The Skip button of a level's lessons.
constexpr Control kSkipLessons{{944, 38}, {512, 10}};
constexpr Control kMgFirst{{508, 420}, kRest};
// A press held down over a button for a moment.
constexpr int kHeldFrames = 10;
// A closed level's end panel waits for the guests still in the room to leave.
constexpr int kLevelEndFrames = 4 * X11Scenario::kScreenFrames;
// The most hearts a guest has.
constexpr int kGuestHearts = 10;
// The score on a level's status bar.
constexpr Rect kScore{220, 684, 180, 28};

class X11MiniGames : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_FAIL() << "the mini-game scenarios need an X display: CTest runs them under Xvfb";
        char pattern[] = "/tmp/fryhaven_minigames_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mScratch = pattern;
        mUserFolder = testsupport::GameUserFolder(mScratch / "data");
    }
    void TearDown() override
    {
        const Picture last = mRun ? mRun->LastFrame() : Picture{};
        mRun.reset();
        if (!HasFailure()) {
            std::filesystem::remove_all(mScratch);
            return;
        }
        const std::filesystem::path picture = mScratch / "last_frame.png";
        if (last.width > 0)
            testsupport::SavePng(last, picture);
        std::cerr << "The last frame read back: " << picture << "\n";
    }

    // A casual player in the window (not fullscreen) who has reached the story level, seen the
    // comics and opened its world; the program in developer mode with the files given replacing
    // the built ones, up to the main menu.
    void StartAt(int level, const std::map<std::string, std::string>& files = {})
    {
        {
            testsupport::GamePrefs prefs(mUserFolder, true);
            CV50::TPrefsDB& db = prefs.Db();
            db.SetInt(CV50::str("fullscreen"), 0, CV50::TPrefsDB::kGlobal, true);
            db.SetStr(CV50::str("name"), CV50::str("Tansy"), 0, false);
            db.SetInt(CV50::str("0_curlevel"), level, 0, false);
            db.SetInt(CV50::str("0_highlevel"), level, 0, false);
            for (int comic = 1; comic <= 7; ++comic)
                db.SetInt(CV50::str::getFormatted("0_comics%d", comic), 1, 0, false);
            for (int world = 1; world <= (level + 9) / 10; ++world)
                db.SetInt(CV50::str::getFormatted("0_world%d", world), 1, 0, false);
            db.SetCurrentUser(0);
        }
        const std::string program = testsupport::LayOutProgram(FRYHAVEN_PROGRAM, mScratch / "program", files);
        mRun = std::make_unique<X11Scenario>(program, std::vector<std::string>{"-developer=1"}, mScratch / "data",
                                             mScratch / "stderr.txt");
        ASSERT_TRUE(mRun->Started());
        ASSERT_TRUE(mRun->WaitForControl(kMenuStory)) << "the main menu greets the player";
    }

    // From the main menu through the map into the current level behind its start panel, and
    // Start.
    void PlayTheCurrentLevel()
    {
        mRun->Click(kMenuStory);
        ASSERT_TRUE(mRun->WaitForControl(kMapPlay)) << "the map opens";
        mRun->Click(kMapPlay);
        ASSERT_TRUE(mRun->WaitFor(LevelStartShown)) << "the level's start panel flies in";
        ASSERT_TRUE(mRun->WaitForControl(kPanelButton)) << "Start answers";
        // One press on Start is enough, however late the program reads it.
        mRun->ClickWhileHeld(kPanelButton);
        if (!mRun->WaitFor([](const Picture& now) { return !LevelPanelShown(now); })) {
            // Which fault it is: a press the program never took, or a panel that stays.
            const bool answers = mRun->WaitForControl(kPanelButton);
            FAIL() << "the start panel leaves: Start "
                   << (answers ? "still answers, the press was lost" : "no longer answers, the panel stays");
        }
        mRun->LetFramesPass(X11Scenario::kAnswerFrames);
    }

    // The developer's T closes the level at once; its end panel waits for the guests still in
    // the room, whom the developer's 1, a heart off each a press, sends away sooner than their
    // patience would (a guest still coming in keeps its hearts: pressed on till the panel comes).
    bool CloseTheLevel()
    {
        mRun->Window().Key("t");
        for (int press = 0; press < 2 * kGuestHearts; ++press) {
            mRun->Window().Key("1");
            if (mRun->WaitFor(LevelPanelShown, X11Scenario::kAnswerFrames / 2))
                return true;
        }
        return mRun->WaitFor(LevelPanelShown, kLevelEndFrames);
    }

    // Closed without the goal, the level shows the fail panel, whose "Try again" goes through
    // the mini-game before the level.
    void FailAndTryAgain()
    {
        ASSERT_TRUE(CloseTheLevel()) << "the fail panel flies in";
        ASSERT_TRUE(mRun->WaitFor(LevelFailShown)) << "the fail panel lands";
        ASSERT_TRUE(mRun->WaitForControl(kTryAgain)) << "Try again answers";
        mRun->Click(kTryAgain);
    }

    // The mini-game's start panel (the tutorial run has no Skip) and, after Play, the first
    // hint of its tutorial, whose panel (a mini-game panel's picture, fitted to its text) has
    // its top left corner at the place given; the developer's C finishes the run with five
    // dishes and its continue panel leads back to the story level's start panel.
    void PlayTheTutorialRun(const std::string& game, Point hint, int level)
    {
        ASSERT_TRUE(mRun->WaitFor(MgPanelShown)) << game << "'s start panel comes";
        ASSERT_TRUE(mRun->WaitForControl(kMgFirst)) << game << "'s start panel answers";
        Expect(game + "_start", {kStartPanel});
        // Play held down a moment, as a person may hold it: the release over it still plays.
        mRun->SlowClick(kMgFirst, kHeldFrames);
        ASSERT_TRUE(mRun->WaitFor([](const Picture& now) { return !MgPanelShown(now); })) << "the start panel leaves";
        Rect box{};
        ASSERT_TRUE(mRun->WaitFor([&](const Picture& now) { return FindHint(now, hint, box); }))
            << "the tutorial's first hint shows";
        // The hint within its frame: the game goes on around it.
        Expect(game + "_tutorial", {{box.x + 12, box.y + 12, box.w - 24, box.h - 24}});
        FinishAndContinue(game, level);
    }

    // The hint whose top left corner is at the place given, as drawn: its cream face inside its
    // wooden frame, the face's left and top edges under the corner and its right and bottom
    // edges where the frame comes again, along the margins above and left of its text (a cream
    // spot alone may be the scene's). False while no such frame shows there.
    static bool FindHint(const Picture& frame, Point corner, Rect& box)
    {
        // Inward from the picture's edge: a spot of the frame's wood, the face past the wood's
        // inner edge, and that inner edge.
        constexpr int kWood = 9, kFace = 20, kInnerWood = 12;
        // A fitted hint is never smaller than the frame's corners.
        constexpr int kSmallest = 60;
        const int x = corner.x + kFace, y = corner.y + kFace;
        if (PixelAt(frame, x, y) != kMgPanelCream || PixelAt(frame, corner.x + kWood, y) != kMgPanelFrame ||
            PixelAt(frame, x, corner.y + kWood) != kMgPanelFrame)
            return false;
        int right = x, bottom = y;
        while (right < frame.width - 1 && PixelAt(frame, right, y) != kMgPanelFrame)
            ++right;
        while (bottom < frame.height - 1 && PixelAt(frame, x, bottom) != kMgPanelFrame)
            ++bottom;
        if (PixelAt(frame, right, y) != kMgPanelFrame || PixelAt(frame, x, bottom) != kMgPanelFrame)
            return false;
        box = {corner.x, corner.y, right + kInnerWood - corner.x, bottom + kInnerWood - corner.y};
        return box.w >= kSmallest && box.h >= kSmallest;
    }

    // A player at the story level fails it (skipping its lessons first where they hold the
    // level) and tries again: the game before the level plays its tutorial run, whose first hint
    // stands at the place given, and leads back to the level.
    void TryAgainIntoTheTutorial(int level, const std::string& game, Point hint,
                                 const std::map<std::string, std::string>& files = {}, bool skipLessons = false)
    {
        StartAt(level, files);
        if (HasFatalFailure())
            return;
        PlayTheCurrentLevel();
        if (HasFatalFailure())
            return;
        if (skipLessons) {
            ASSERT_TRUE(mRun->WaitForControl(kSkipLessons)) << "the lessons offer to skip them";
            mRun->Click(kSkipLessons);
            mRun->LetFramesPass(X11Scenario::kAnswerFrames);
        }
        FailAndTryAgain();
        if (HasFatalFailure())
            return;
        PlayTheTutorialRun(game, hint, level);
    }

    // The developer's C: five dishes of the day made, the run over; its continue panel leads
    // back to the story level, stocked with them (the player's record of the level says so).
    void FinishAndContinue(const std::string& game, int level)
    {
        // A key pressed while the run is still counting in is not yet the game's: pressed again.
        for (int tries = 0; tries < 5 && !MgPanelShown(mRun->LastFrame()); ++tries) {
            mRun->Window().Key("c");
            mRun->WaitFor(MgPanelShown, X11Scenario::kScreenFrames / 5);
        }
        ASSERT_TRUE(MgPanelShown(mRun->LastFrame())) << "the run ends with its continue panel";
        ASSERT_TRUE(mRun->WaitForControl(kMgFirst)) << "Continue answers";
        Expect(game + "_continue", {kStartPanel});
        mRun->Click(kMgFirst);
        ASSERT_TRUE(mRun->WaitFor(LevelStartShown)) << "the story level's start panel comes";
        ASSERT_TRUE(mRun->WaitForControl(kPanelButton)) << "and answers";
        EXPECT_EQ(PlayerInt(std::to_string(level) + "0_dishday1count"), 5) << "the level's dish of the day is stocked";
    }

    // The first player's value in the program's preferences, read as the game reads them.
    int PlayerInt(const std::string& key)
    {
        testsupport::GamePrefs prefs(mUserFolder, false);
        return prefs.Db().GetInt(CV50::str(key.c_str()), -1, 0);
    }

    // A mini-game panel stands in the middle of the screen: a spot of its cream face left of its
    // buttons beside its wooden frame (a cream spot alone may be the scene's).
    static bool MgPanelShown(const Picture& frame)
    {
        return PixelAt(frame, 350, 470) == kMgPanelCream && PixelAt(frame, 326, 470) == kMgPanelFrame;
    }
    static constexpr uint32_t kMgPanelCream = 0xFFF4D6;
    static constexpr uint32_t kMgPanelFrame = 0x7A4A21;
    static constexpr Rect kStartPanel{320, 250, 384, 276};

    void Expect(const std::string& name, const std::vector<Rect>& regions)
    {
        mRun->ExpectLooksLike(std::filesystem::path(FRYHAVEN_FIXTURES) / "minigame_scenario", name, kRest, regions);
    }

    std::filesystem::path mScratch, mUserFolder;
    std::unique_ptr<X11Scenario> mRun;
};

// Level 23 of the haunted house won (the developer's X brings the score over the goal, then the
// level is closed): Next leads to the shop, whose Continue opens flip the plate before level 24.
TEST_F(X11MiniGames, AWonLevelLeadsThroughTheShopToFlipThePlate)
{
    StartAt(23);
    if (HasFatalFailure())
        return;
    PlayTheCurrentLevel();
    if (HasFatalFailure())
        return;
    // A person presses X (a score far over the goal, which no guest leaving after closing time
    // takes away) until the score shows it, then closes the level.
    ASSERT_TRUE(mRun->WaitForRest(kScore));
    const Picture before = mRun->LastFrame();
    const auto scored = [&](const Picture& now) { return testsupport::RegionChanged(before, now, kScore, 0.02); };
    for (int tries = 0; tries < 5 && !scored(mRun->LastFrame()); ++tries) {
        mRun->Window().Key("x");
        mRun->WaitFor(scored, X11Scenario::kAnswerFrames);
    }
    ASSERT_TRUE(scored(mRun->LastFrame())) << "X brings the score over the goal";
    ASSERT_TRUE(CloseTheLevel()) << "the win panel flies in";
    ASSERT_TRUE(mRun->WaitForControl(kPanelButton)) << "Next answers";
    mRun->Click(kPanelButton);
    ASSERT_TRUE(mRun->WaitForControl(kShopContinue)) << "the shop opens before level 24";
    mRun->Click(kShopContinue);
    ASSERT_TRUE(mRun->WaitForControl(kMgFirst)) << "flip the plate's start panel answers";
    // A run that is not the tutorial's: its start panel offers Skip too.
    Expect("flip_plate_run_start", {kStartPanel});
    mRun->Click(kMgFirst);
    ASSERT_TRUE(mRun->WaitFor([](const Picture& now) { return !MgPanelShown(now); })) << "the start panel leaves";
    // Once it has gone, the game's top bar (its name and pennants) and the status panel's top.
    mRun->LetFramesPass(X11Scenario::kAnswerFrames);
    Expect("flip_plate_run_play", {{0, 0, 860, 84}, {730, 130, 270, 100}});
    FinishAndContinue("flip_plate_run", 24);
}

// Level 12 of the log ride failed, its lessons (a celebrity coming) skipped: "Try again"
// brings up in the air's tutorial run.
TEST_F(X11MiniGames, TryingLevelTwelveAgainBringsUpInTheAirsTutorial)
{
    TryAgainIntoTheTutorial(12, "up_in_the_air", {150, 280}, {}, true);
}

// Level 23 of the haunted house failed: "Try again" brings the stacker's tutorial run.
TEST_F(X11MiniGames, TryingLevelTwentyThreeAgainBringsTheStackersTutorial)
{
    TryAgainIntoTheTutorial(23, "stacker", {380, 300});
}

// The pirate ship's level pack with one more level like its first, short one. Its one guest
// comes late in the level, long after T has closed it (no guest comes to a closed level): the
// lessons of level 4 (sauces) take the first guest and keep him waiting till he is served, and
// the level would never end.
std::map<std::string, std::string> PirateShipPackWith(int level)
{
    const std::string body = R"(level_time="60" goal="100" expert="200" is_mc_prod1="1" is_ml_prod1="1" )"
                             R"(is_mr_prod1="1" is_main_left_st1="1" is_main_right_st1="1" min_goal="60" )"
                             R"(apprentice_points="999999"><places><place x="8" y="33" type="2"/></places><line1>)"
                             R"(<customer1 type="1" color="1" count="1" order_1="5" time="50" abs_time="50"/></line1>)";
    const std::string name = "level" + std::to_string(level);
    return {{"assets/config/levels/pack1.xml",
             "<levels><level1 " + body + "</level1><" + name + " " + body + "</" + name + "></levels>\n"}};
}

// The pirate ship's level 4 failed: "Try again" brings flip the plate's tutorial run.
TEST_F(X11MiniGames, TryingThePirateShipsFourthLevelAgainBringsFlipThePlatesTutorial)
{
    TryAgainIntoTheTutorial(4, "flip_plate", {150, 630}, PirateShipPackWith(4));
}

// The pirate ship's level 6 failed: "Try again" brings the hidden objects' tutorial run.
TEST_F(X11MiniGames, TryingThePirateShipsSixthLevelAgainBringsTheHiddenObjectsTutorial)
{
    TryAgainIntoTheTutorial(6, "hidden_objects", {370, 8}, PirateShipPackWith(6));
}

} // namespace minigamescenario

