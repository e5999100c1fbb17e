// The pirate ship's level bot on world 1's own built levels, headless through the level runner:
// it starts the cola tap for the cola tutorial's first pair, serves the car that opens the
// drive-through level, batters the fish a battered order needs, and wins each level.
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"
#include "levels/person_context.h"
#include "levels/ps_level_bot.h"
#include "pirate/car.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/cola_st.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

namespace {

// The longest level of world 1 and time for its last guests to pay and leave.
constexpr long kLevelFrames = 60L * 60 * 6;

// What the bot must have done somewhere in the level, looked at every frame.
struct sBotCase {
    const char* name;
    unsigned level;
    // Whether the level asks for it (at some frame), and whether it was done.
    std::function<bool(TPSLevel&)> asked;
    std::function<bool(TPSLevel&)> seen;
};

void PrintTo(const sBotCase& test, std::ostream* out)
{
    *out << test.name;
}

bool ColaTapWorks(TPSLevel& level)
{
    for (TPSGameObject* object : level.GetObjects())
        if (object->GetObjectID() == kPSCola && static_cast<TPSColaSt*>(object)->GetState() != TPSColaSt::kEmpty)
            return true;
    return false;
}

bool CarLeavesHappy(TPSLevel& level)
{
    const TPSCar* car = level.GetQueue() ? level.GetQueue()->GetCar() : nullptr;
    return car && car->GetState() == TPSCar::kLeaveHappy;
}

bool BatteredOrderWaits(TPSLevel& level)
{
    for (TPSCustomerPlace* seat : level.GetSeats())
        if (seat->GetCustomer() && seat->GetCustomer()->GetState() == TPSCustomer::kWaitDish &&
            seat->GetItem().code / 10000 % 10 == 2)
            return true;
    return false;
}

bool FishBattered(TPSLevel& level)
{
    for (TPSGameObject* object : level.GetObjects())
        if (object->GetObjectID() == kPSMainStation && object->GetItem().code == 16)
            return true;
    return false;
}

bool Always(TPSLevel&)
{
    return true;
}

class PSLevelBotTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sBotCase> {
protected:
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }
};

} // namespace

TEST_P(PSLevelBotTest, DoesWhatTheLevelAsksAndWinsIt)
{
    const sBotCase& test = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    // The level as a person finds it, its tutorial on (the goals are set for it): the follower
    // answers the hints, the fast bot plays the rest through the same door.
    PreparePersonLevel(runner, test.level, 0);
    TPSLevel& level = *runner.GetLevel();
    bool asked = false, seen = false;
    const TBotResult result = PlayPersonLevel(runner, TPace::Fast(), 7, kLevelFrames, [&] {
        asked = asked || test.asked(level);
        seen = seen || test.seen(level);
    });
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(seen, asked) << test.name;
    EXPECT_GE(result.score, result.goal) << test.name;
    // A person's pace: no more than three presses a second of game time.
    EXPECT_LE(result.clicks, result.frames / 20 + 1);
}

INSTANTIATE_TEST_SUITE_P(World1, PSLevelBotTest,
                         ::testing::Values(sBotCase{"the cola tutorial's pair", 3, Always, ColaTapWorks},
                                           sBotCase{"the first car", 6, Always, CarLeavesHappy},
                                           sBotCase{"a battered order", 10, BatteredOrderWaits, FishBattered}),
                         [](const ::testing::TestParamInfo<sBotCase>& info) { return "Level" + std::to_string(info.param.level); });
