// The rules run the same drawn or not: the fast bots play levels of every world, the ship's
// included, in both modes, each on one seed, with the sprites drawn every frame (as the window
// draws), every third frame (a slow machine's window) and never; the score, the guests seated
// and the presses come out the same whatever the cadence. Guests' bows, sit-downs and exits wait
// on their body animations, so this fails wherever an animation moves on only when drawn.
#include "framework/random.h"
#include "levels/level_bot.h"
#include "levels/ps_level_bot.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "shell/headless_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kSeed = 7;
// Two levels of each world, among them levels that played otherwise at another cadence while
// animations moved on only as drawn (lost drawn every frame but won every third; the ship's
// expert level 9 never ended undrawn).
constexpr unsigned kShipLevels[] = {4, 9};
constexpr unsigned kRestaurantLevels[] = {17, 19, 24, 28, 36, 38, 46, 48, 55, 57};
constexpr long kCadences[] = {1, 3, THeadlessGame::kDrawNever};

using TLevelKey = std::pair<unsigned, int>; // level, mode
using TPlays = std::map<TLevelKey, TBotResult>;

class LevelBotDrawingTest : public platformtest::ScratchHomeTest {
protected:
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }

    // Every level in both modes on one runner drawing at the cadence, the generator seeded
    // again before each, as fryhaven_bot plays a world.
    template <class Runner, class Bot, size_t N>
    TPlays PlayAll(const unsigned (&levels)[N], long cadence) const
    {
        TPlays plays;
        Runner runner(BuiltRoot(), kSeed);
        runner.SetDrawEvery(cadence);
        for (unsigned level : levels)
            for (int mode : {0, 1}) {
                cRandom::Seed(kSeed);
                runner.StartLevel(level, mode);
                plays[{level, mode}] = Bot::Play(runner);
                runner.EndLevel();
            }
        return plays;
    }

    template <class Runner, class Bot, size_t N>
    void ExpectTheSameAtEveryCadence(const unsigned (&levels)[N]) const
    {
        const TPlays everyFrame = PlayAll<Runner, Bot>(levels, kCadences[0]);
        for (long cadence : kCadences) {
            if (cadence == kCadences[0])
                continue;
            const TPlays plays = PlayAll<Runner, Bot>(levels, cadence);
            for (const auto& [key, drawn] : everyFrame) {
                const TBotResult& other = plays.at(key);
                SCOPED_TRACE(testing::Message() << "level " << key.first << (key.second ? " expert" : " casual")
                                                << ", drawn every frame and drawn every " << cadence
                                                << " frames (0: never)");
                EXPECT_TRUE(drawn.finished);
                EXPECT_EQ(other.score, drawn.score);
                EXPECT_EQ(other.seated, drawn.seated);
                EXPECT_EQ(other.clicks, drawn.clicks);
                EXPECT_EQ(other.frames, drawn.frames);
            }
        }
    }
};

} // namespace

TEST_F(LevelBotDrawingTest, TheShipsLevelsPlayTheSameDrawnEveryFrameEveryThirdOrNever)
{
    ExpectTheSameAtEveryCadence<TPSLevelRunner, TPSLevelBot>(kShipLevels);
}

TEST_F(LevelBotDrawingTest, TheRestaurantsLevelsPlayTheSameDrawnEveryFrameEveryThirdOrNever)
{
    ExpectTheSameAtEveryCadence<TLRLevelRunner, TLevelBot>(kRestaurantLevels);
}
