// Every story level the game ships, of both difficulties, passes the level start built: its files,
// then the level built and judged as built (framework/build_read.h), in the ship's runner and in
// worlds 2 to 6's, as the game and the bot start them. A check that refused good content would
// close the story.
#include "framework/world_orders.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class BuiltLevelsTest : public platformtest::ScratchHomeTest {};

template <class Runner>
void ExpectEveryLevelBuilt(unsigned first, unsigned last)
{
    Runner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    for (int mode = 0; mode <= 1; ++mode)
        for (unsigned level = first; level <= last; ++level)
            EXPECT_EQ(std::string(runner.LevelProblem(level, mode, &worldOrders::IsOrderOfWorld).get_utf8()), "")
                << "level " << level << ", mode " << mode;
}

TEST_F(BuiltLevelsTest, EveryStoryLevelOfBothModesIsBuiltWhole)
{
    ExpectEveryLevelBuilt<TPSLevelRunner>(1, 10);
    ExpectEveryLevelBuilt<TLRLevelRunner>(11, TUserData::kLastLevel);
}

} // namespace
