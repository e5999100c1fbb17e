// Effects end with the level that made them, in both restaurant families: an effect left in its
// registry would run on in the next level, reading curves and sprites that went with the game's
// services before it. A level is made, an effect flies, the level goes (or the next replaces
// it), and a level of a game made afresh runs.
#include "framework/level_effects.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LevelEffectsTest : public platformtest::ScratchHomeTest {
protected:
    // The runners take the folder that holds "resources/assets".
    static std::string BuiltRoot() { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }

    // The message the help caller shows, and one of the level's own.
    template <class Runner>
    static void StartEffects(Runner& runner)
    {
        runner.GetUser().StartApprentice();
        TFHFlyText::ShowMessage("goal_achieved");
        runner.Frame();
        EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 2u);
    }

    template <class Runner>
    void Check(unsigned first, unsigned second)
    {
        {
            Runner runner(BuiltRoot(), 7);
            runner.StartLevel(first);
            StartEffects(runner);
            runner.EndLevel();
            EXPECT_FALSE(TLevelEffects::AnyAlive()) << "the level's end";

            runner.StartLevel(first);
            StartEffects(runner);
            // The next level's stations bring quality marks of their own.
            runner.StartLevel(second);
            EXPECT_TRUE(TStorage<TFHFlyText>::Live().empty()) << "the next level in the same session";
            StartEffects(runner);
        }
        EXPECT_FALSE(TLevelEffects::AnyAlive()) << "the game's end";
        // Under the sanitizer an effect left behind would be caught reading freed curves here.
        Runner again(BuiltRoot(), 7);
        again.StartLevel(second);
        for (int frame = 0; frame < 120; ++frame)
            again.Frame();
    }
};

TEST_F(LevelEffectsTest, TheShipsLevelTakesItsEffectsAlong)
{
    Check<TPSLevelRunner>(1, 2);
}

TEST_F(LevelEffectsTest, ALogRideLevelTakesItsEffectsAlong)
{
    Check<TLRLevelRunner>(11, 12);
}

} // namespace
