// The ship's lessons hold the day through the level's one hold, on the built game: each tutorial
// whose frames stop time, started on its level as the game loop starts it (the objects tutorial
// after the level's own is skipped), with a dish ready on a main station and a guest in line, and
// nobody acting. In every frame the day is held the dish stays ready with as long before it
// overcooks, the level's clock stands and no guest loses a heart, for 20 s of held frames; the
// frames that wait on the day's own work (the first guest or a car arriving) let it run, so the
// lesson gets past them. A frame that leaves that work to the player (the dessert's and the
// celebrity's "serve the table") holds the day while its hint is read, until the player first
// acts; from then the day runs and the service ends the frame.
#include "game/pirate/guest_hearts.h"
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"
#include "levels/person_context.h"
#include "levels/ps_level_bot.h"
#include "levels/shown_tutorial.h"
#include "levels/tutorial_follower.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "pirate/main_st.h"
#include "pirate/screen/game_loop.h"
#include "pirate/tutorial.h"
#include "platform/platform_test_support.h"
#include "restaurant/day_clock.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace psdayhold {

using namespace CV50;

constexpr int kHeldFrames = 60 * 20;
// Time enough for a lesson to get past the frames that wait on the day.
constexpr int kMostFrames = 60 * 120;

struct sKind {
    const char* name;
    // The objects tutorial follows the level's own: the coffee machine bought before level 2.
    bool afterTheLevels = false;
};

void PrintTo(const sKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The runner takes the folder that holds "resources/assets": the built game's.
std::string BuiltRoot()
{
    return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string();
}

// The level as the game loop starts it, with the dish of the day the mini-game before it hands over.
TPSLevel& StartLevel(TPSLevelRunner& runner, unsigned number)
{
    const sDayDish dish = DayDishBefore(1, int(number), 0);
    return runner.StartLevel(number, 0, [&dish](TLevelData& record) {
        record.mDishDay1Type = dish.type;
        record.mDishDay1Count = dish.count;
    });
}

class PSDayHoldTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sKind> {};

TEST_P(PSDayHoldTest, AFrameThatStopsTimeHoldsTheDayAndTheKitchen)
{
    const sKind& kind = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    const std::string lesson = kind.afterTheLevels ? "complex_dish" : kind.name;
    unsigned played = 0;
    for (unsigned n = 1; n <= 8 && !played; ++n)
        played = TPSGameLoop::TutorialName(n).view() == lesson ? n : 0;
    ASSERT_NE(played, 0u) << lesson;
    sModeInfo& casual = runner.GetUser().mModes[0];
    if (kind.afterTheLevels) {
        casual.mLevels[played].mUpgCoffee = 1;
        casual.mLevels[played - 1].mUpgCoffee = 0;
    }
    TPSLevel& level = StartLevel(runner, played);
    TPSMainSt* station = nullptr;
    for (TPSGameObject* object : level.GetObjects())
        if (auto* main = dynamic_cast<TPSMainSt*>(object); main && !station)
            station = main;
    ASSERT_NE(station, nullptr);
    ASSERT_TRUE(station->SetItem(sPSItemInfo(station->IsLeft() ? 12 : 15)));
    ASSERT_TRUE(runner.FramesUntil([station] { return station->GetState() == TPSMainSt::kReady; }, 60 * 60));

    ASSERT_TRUE(runner.StartTutorial());
    TPSHeadlessTutorial& panel = *runner.GetTutorial();
    if (kind.afterTheLevels) {
        runner.Frame();
        panel.Skip();
    }
    ASSERT_EQ(panel.Name(), kind.name);
    int held = 0;
    for (int frame = 0; frame < kMostFrames && held < kHeldFrames && !panel.IsOver(); ++frame) {
        const float remaining = station->GetRemaining();
        const float time = runner.GetUser().GetLevelTime();
        const std::map<const void*, int> hearts = GuestHearts(level);
        runner.Frame();
        // The hold the frame ran under.
        if (!TDayClock::Held())
            continue;
        ++held;
        const std::string where = std::string(kind.name) + " frame " + std::to_string(panel.Tutorial().GetCurrentFrame());
        ASSERT_EQ(station->GetState(), TPSMainSt::kReady) << where << ": the dish is still ready";
        ASSERT_EQ(station->GetRemaining(), remaining) << where << ": the ready dish waited on";
        ASSERT_EQ(runner.GetUser().GetLevelTime(), time) << where << ": the day stands";
        for (const auto& [guest, now] : GuestHearts(level))
            if (hearts.count(guest)) {
                ASSERT_GE(now, hearts.at(guest)) << where << ": a guest lost a heart";
            }
    }
    EXPECT_EQ(held, kHeldFrames) << kind.name << " held the day for " << held << " frames";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PSDayHoldTest,
                         ::testing::Values(sKind{"general"}, sKind{"complex_dish"}, sKind{"cola"}, sKind{"sauce"},
                                           sKind{"dessert"}, sKind{"car"}, sKind{"celebrity"}, sKind{"day_dish"},
                                           sKind{"objects", true}),
                         [](const ::testing::TestParamInfo<sKind>& info) { return std::string(info.param.name); });

// A lesson's frame that leaves the level to the player, on the level the lesson teaches on.
struct sOpenFrame {
    unsigned level;
    const char* name;
    int frame;
};

void PrintTo(const sOpenFrame& open, std::ostream* out)
{
    *out << open.name << " frame " << open.frame;
}

class PSOpenFrameDayHoldTest : public platformtest::ScratchHomeTest,
                               public ::testing::WithParamInterface<sOpenFrame> {};

TEST_P(PSOpenFrameDayHoldTest, TheHintIsReadOnAHeldDayUntilThePlayerActs)
{
    const sOpenFrame& open = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    TPSLevel& level = StartLevel(runner, open.level);
    ASSERT_TRUE(runner.StartTutorial());
    TPSHeadlessTutorial& panel = *runner.GetTutorial();
    // A newcomer: the tutorial follower where the hint holds the level, the level bot where it
    // leaves it open, through one mouse door.
    TPSLevelMouse mouse(level, &panel);
    TPSHeadlessShown shown(panel);
    TMouseDoor door(mouse, TPSTutorialFollower::Sight(level, shown), TPace::Person(), 7);
    TPSLevelBot bot(level, door);
    TPSTutorialFollower follower(level, shown, door);
    const auto newcomer = [&] {
        if (!((door.Free() || follower.Gesturing()) && follower.Step(TPSLevelRunner::kFrameTime)))
            bot.Step(TPSLevelRunner::kFrameTime);
    };
    const auto inTheFrame = [&] {
        return panel.Name() == open.name && panel.Tutorial().GetCurrentFrame() == open.frame;
    };
    for (int frame = 0; frame < kMostFrames && !(inTheFrame() && panel.IsShown()); ++frame) {
        runner.Frame();
        if (!inTheFrame())
            newcomer();
    }
    ASSERT_TRUE(inTheFrame() && panel.IsShown()) << "the lesson is at " << panel.Name() << " frame "
                                                 << panel.Tutorial().GetCurrentFrame();
    ASSERT_FALSE(level.PlayerActs());

    // Nobody acts: the hint is read while the day stands.
    const float time = runner.GetUser().GetLevelTime();
    for (int frame = 0; frame < kHeldFrames; ++frame) {
        runner.Frame();
        ASSERT_TRUE(TDayClock::Held()) << "held frame " << frame;
    }
    EXPECT_EQ(runner.GetUser().GetLevelTime(), time);
    ASSERT_TRUE(inTheFrame());

    // The newcomer plays: the day runs from the first act, and the service ends the frame.
    for (int frame = 0; frame < kMostFrames && !level.PlayerActs(); ++frame) {
        runner.Frame();
        newcomer();
    }
    ASSERT_TRUE(level.PlayerActs());
    // The lesson sees the act as it steps after the level: the next frame runs the day.
    runner.Frame();
    runner.Frame();
    EXPECT_FALSE(TDayClock::Held());
    for (int frame = 0; frame < kMostFrames && inTheFrame(); ++frame) {
        runner.Frame();
        newcomer();
    }
    EXPECT_FALSE(inTheFrame()) << "the service ended the frame";
    EXPECT_LT(runner.GetUser().GetLevelTime(), time);
}

INSTANTIATE_TEST_SUITE_P(Frames, PSOpenFrameDayHoldTest,
                         ::testing::Values(sOpenFrame{5, "dessert", 4}, sOpenFrame{7, "celebrity", 4}),
                         [](const ::testing::TestParamInfo<sOpenFrame>& info) { return std::string(info.param.name); });

} // namespace psdayhold
