// The dish of the day crosses from a mini-game to the story level after it, over the built
// content: for every world and every level that follows a mini-game, the level file that the
// game plays there (as the game picks the game and the file) stocks the player's dish of the
// day, and the next level, built from the shipped packs, fills its counter (the restaurant's
// TLRDishOfTheDay, the pirate ship's TPSDishDaySupplySt) with a dish that the order_4 of some
// guest of that level names; played by the level bot, a haunted-house level after its mini-game
// sees guests switch to the dish and take it from the counter.
#include "framework/utils.h"
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"
#include "levels/level_bot.h"
#include "minigames/flip_plate/level.h"
#include "minigames/hog/level.h"
#include "minigames/level_cycle.h"
#include "minigames/stacker/level.h"
#include "minigames/up_in_the_air/level.h"
#include "pirate/customer_queue.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/order_codes.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using CV50::str;

namespace {

constexpr int kPortions = 3;

const sMgGameInfo& GameBefore(int world, unsigned level)
{
    switch (TUtils::MiniGamePart(world, level)) {
    case TUtils::kLoadHog: return kHiddenObjects;
    case TUtils::kLoadUpInTheAir: return kUpInTheAir;
    case TUtils::kLoadStacker: return kStacker;
    default: return kFlipThePlate;
    }
}

// The start of a run of the game: the level file of the player's world and level is read as
// every game reads it, its dish becoming the player's dish of the day.
class TFileReader : public TFHMgLevel {
public:
    explicit TFileReader(const sMgGameInfo& game) : TFHMgLevel(game)
    {
        ReadCommonData(LoadLevelElement(nullptr, &mFile), "time");
    }
    bool OnMouseDown(const CV50::TPoint&) override { return false; }
    bool OnMouseUp(const CV50::TPoint&) override { return false; }
    bool OnMouseMove(const CV50::TPoint&) override { return false; }
    void CheatContinue(unsigned) override {}

    str mFile;
};

// The mini-game before the current story level runs, and its hand-off leaves kPortions dishes:
// the working record's dish of the day becomes the level's (TUserData::UpdateDishDay). Gives
// the file the game read.
std::string PlayMiniGameBefore(TUserData& user, unsigned level)
{
    user.mGameMode = 0;
    user.mModeIndex = 0;
    user.SetCurrLevelNum(level);
    const TFileReader run(GameBefore(user.mWorld, level));
    user.mCurrentRecord.mDishDay1Count = kPortions;
    user.UpdateDishDay();
    return run.mFile.get_utf8();
}

// The dish-of-the-day orders (order_4) of the level's walking guests.
std::vector<int> DayDishOrders(const TiXmlElement* level)
{
    std::vector<int> orders;
    const TiXmlElement* line = level ? level->FirstChildElement("line1") : nullptr;
    for (const TiXmlElement* guest = line ? line->FirstChildElement() : nullptr; guest;
         guest = guest->NextSiblingElement()) {
        int order = 0;
        if (guest->QueryIntAttribute("order_4", &order) == TIXML_SUCCESS && order != 0)
            orders.push_back(order);
    }
    return orders;
}

class DishOfTheDayHandoverTest : public platformtest::ScratchHomeTest {
protected:
    // The runners take the folder that holds "resources/assets".
    const std::string mBuilt = std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string();
};

TEST_F(DishOfTheDayHandoverTest, EveryRestaurantLevelAfterAMiniGameOffersADishItsGuestsOrder)
{
    TLRLevelRunner runner(mBuilt, 7);
    for (int world = 2; world <= 6; ++world)
        for (unsigned inWorld = 2; inWorld <= 10; ++inWorld) {
            const unsigned level = unsigned(world - 1) * 10 + inWorld;
            const std::string file = PlayMiniGameBefore(runner.GetUser(), level);
            SCOPED_TRACE("level " + std::to_string(level) + " after " + file);
            TLRLevel& started = runner.StartLevel(level);
            auto* counter = dynamic_cast<TLRDishOfTheDay*>(started.GetDishOfTheDay());
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->GetPortions(), unsigned(kPortions));
            const TLROrder& dish = counter->GetDish()->GetOrder();
            EXPECT_FALSE(dish.empty()) << "the counter does not know dish " << runner.GetUser().mCurrentRecord.mDishDay1Type;
            bool ordered = false;
            for (int code : DayDishOrders(runner.GetUser().mLevelElement))
                ordered |= orderCodes::CustomerOrder(world, code).Compare(dish);
            EXPECT_TRUE(ordered) << "no guest's order_4 names the counter's dish";
        }
}

TEST_F(DishOfTheDayHandoverTest, GuestsOfAHauntedHouseLevelSwitchToTheDishAndTakeIt)
{
    TLRLevelRunner runner(mBuilt, 7);
    constexpr unsigned kLevel = 24; // after flip the plate
    PlayMiniGameBefore(runner.GetUser(), kLevel);
    TLRLevel& level = runner.StartLevel(kLevel);
    auto* counter = dynamic_cast<TLRDishOfTheDay*>(level.GetDishOfTheDay());
    ASSERT_NE(counter, nullptr);
    TLevelMouse mouse(level);
    TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
    TLevelBot bot(level, door);
    int mostReserved = 0;
    for (long frame = 0; frame < 60L * 60 * 6 && !level.Finished(); ++frame) {
        bot.Step(TLRLevelRunner::kFrameTime);
        runner.Frame();
        mostReserved = std::max(mostReserved, level.GetReservedPortions());
    }
    EXPECT_GT(mostReserved, 0) << "a seated guest changed the order to the dish of the day";
    EXPECT_LT(counter->GetPortions(), unsigned(kPortions)) << "a portion left the counter";
}

TEST_F(DishOfTheDayHandoverTest, EveryPirateLevelAfterAMiniGameOffersADishItsGuestsOrder)
{
    TPSLevelRunner runner(mBuilt, 7);
    for (unsigned level = 2; level <= 10; ++level) {
        const std::string file = PlayMiniGameBefore(runner.GetUser(), level);
        SCOPED_TRACE("level " + std::to_string(level) + " after " + file);
        TPSLevel& started = runner.StartLevel(level);
        TPSDishDaySupplySt* counter = nullptr;
        for (TPSGameObject* object : started.GetObjects())
            if (object->GetObjectID() == kPSDishDay)
                counter = dynamic_cast<TPSDishDaySupplySt*>(object);
        ASSERT_NE(counter, nullptr) << "no counter for dish " << runner.GetUser().mCurrentRecord.mDishDay1Type;
        EXPECT_EQ(counter->GetItemQuantity(), kPortions);
        const int dish = counter->GetItem().code;
        EXPECT_NE(dish, 0);
        bool ordered = false;
        for (int code : DayDishOrders(runner.GetUser().mLevelElement))
            ordered |= TPSCustomerQueue::GetItem(code) == dish;
        EXPECT_TRUE(ordered) << "no guest's order_4 names the counter's item " << dish;
    }
}

} // namespace
