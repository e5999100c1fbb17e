// The coffee machine of worlds 2 to 6 in the built content: bought in the shop (upgrade
// "upgcoffee"), the level builds it on the back counter, the heroine walks the real grid to it
// when it is clicked through the level's mouse door, brews and takes a cup, and a seated guest
// she hands it to gains hearts.
#include "platform/platform_test_support.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/dish.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/station.h"
#include "restaurant/tansy.h"
#include "shell/level_data.h"
#include "support/built_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace CV50;

namespace coffeestationtest {

class CoffeeStationTest : public platformtest::ScratchHomeTest {
protected:
    // The built resources, with the log ride's levels replaced by the given file when one is given.
    void Prepare(const std::string& logRideLevels = {})
    {
        const std::filesystem::path assets = mRoot / "resources/assets";
        const std::filesystem::path built = testsupport::LinkBuiltAssetsButLevels(mRoot / "resources");
        for (const auto& entry : std::filesystem::directory_iterator(built / "config/levels"))
            if (logRideLevels.empty() || entry.path().filename() != "pack2.xml")
                std::filesystem::create_symlink(entry.path(), assets / "config/levels" / entry.path().filename());
        if (!logRideLevels.empty())
            std::ofstream(assets / "config/levels/pack2.xml") << logRideLevels;
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 5);
    }
    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    TLRLevel& Start(unsigned level)
    {
        TLRLevel& started = mRunner->StartLevel(level, 0, [](TLevelData& record) { record.mUpgCoffee = 1; });
        mLevel = &started;
        return started;
    }
    TLRStation* CoffeeStation() const
    {
        for (TLRObject* object : mLevel->GetObjects())
            if (auto* station = dynamic_cast<TLRStation*>(object); station && station->GetName() == "coffee")
                return station;
        return nullptr;
    }
    // Frames until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 1200) { return mRunner->FramesUntil(done, limit); }
    // A press and release at the point through the level's door, which must point at the object.
    void Click(const TPoint& at, const TLRObject* expected)
    {
        mLevel->OnMouseMove(at);
        ASSERT_EQ(mLevel->GetPointedObject(), expected);
        mLevel->OnMouseDown(at);
        mLevel->OnMouseUp(at);
    }
    // The middle of the machine: its picture stands on its position.
    static TPoint OnMachine(const TLRStation& station)
    {
        return TPoint(int(station.GetPosition().x), int(station.GetPosition().y) - 40);
    }
    // The machine brews by itself from the start; a cup waits in it.
    bool CupReady(const TLRStation& station) const { return !station.IsWork() && !station.IsEmpty(); }
    bool HoldsCoffee() const
    {
        for (int hand = 0; hand < 2; ++hand) {
            const TLROrder& order = mLevel->GetTansy()->GetHand(hand).GetOrder();
            if (order.size() == 1 && *order.begin() == kProductCoffee)
                return true;
        }
        return false;
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
    TLRLevel* mLevel = nullptr;
};

TEST_F(CoffeeStationTest, EachWorldBuildsItsMachineAndTheHeroineFetchesACupFromIt)
{
    Prepare();
    for (unsigned level : {11u, 21u, 31u, 41u, 51u}) {
        SCOPED_TRACE(level);
        Start(level);
        TLRStation* station = CoffeeStation();
        ASSERT_NE(station, nullptr) << "upgcoffee 1 builds the machine";
        EXPECT_TRUE(station->IsRawType(kProductNone));
        EXPECT_TRUE(station->IsProductType(kProductCoffee));
        ASSERT_TRUE(RunUntil([&] { return CupReady(*station); }));
        Click(OnMachine(*station), station);
        ASSERT_TRUE(RunUntil([this] { return HoldsCoffee(); })) << "she reaches the machine and takes the cup";
        EXPECT_TRUE(station->IsWork()) << "emptied, it brews the next cup";
    }
}

TEST_F(CoffeeStationTest, ACupFromTheMachineCheersASeatedGuestUp)
{
    Prepare("<levels><level1 level_time=\"300\" goal=\"100\" expert=\"200\"><places><place x=\"34\" y=\"20\" "
            "type=\"2\"/><place x=\"40\" y=\"20\" type=\"3\"/></places><line1><customer1 type=\"0\" color=\"1\" "
            "count=\"1\" time=\"1\" abs_time=\"1\" order_1=\"5\"/></line1></level1></levels>\n");
    Start(11);
    TLRStation* station = CoffeeStation();
    ASSERT_NE(station, nullptr);
    TLRCustomerQueue& queue = *mLevel->GetQueue();
    ASSERT_TRUE(RunUntil([&] {
        return queue.GetSlot(0) && queue.GetSlot(0)->GetCustomers()[0]->GetState() == TLRCustomer::kWait;
    }));
    TLRCustomer& guest = *queue.GetSlot(0)->GetCustomers()[0];
    ASSERT_FALSE(mLevel->GetSeats().empty());
    TLRCustomerPlace& seat = *mLevel->GetSeats()[0];
    // Dragged from the line onto the first seat.
    const TPoint onGuest(int(guest.GetPosition().x), int(guest.GetPosition().y) - 60);
    mLevel->OnMouseMove(onGuest);
    ASSERT_EQ(mLevel->GetPointedObject(), &queue);
    mLevel->OnMouseDown(onGuest);
    const TPoint onSeat(int(seat.GetCustomerPos().x), int(seat.GetCustomerPos().y) - 60);
    mLevel->OnMouseMove(onSeat);
    ASSERT_EQ(queue.GetSlot(0)->GetCurrPlates().size(), 1u);
    mLevel->OnMouseUp(onSeat);
    ASSERT_TRUE(RunUntil([&] { return seat.GetCustomer() == &guest; }));
    ASSERT_TRUE(RunUntil([&] { return guest.GetState() == TLRCustomer::kWaitDish; }));
    guest.DecreaseMood(3); // room for the hearts the cup brings

    ASSERT_TRUE(RunUntil([&] { return CupReady(*station); }));
    Click(OnMachine(*station), station);
    ASSERT_TRUE(RunUntil([this] { return HoldsCoffee(); }));
    Click(onSeat, &seat);
    // The hearts just before the hand-over: waiting costs hearts on her way.
    int hearts = guest.GetHearts();
    ASSERT_TRUE(RunUntil([&] {
        if (!HoldsCoffee())
            return true;
        hearts = guest.GetHearts();
        return false;
    })) << "she hands the cup over";
    EXPECT_GT(guest.GetHearts(), hearts);
}

} // namespace coffeestationtest
