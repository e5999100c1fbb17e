// The heroine on the log ride as the build made it: the real walk grid, her file and the real
// kitchen objects, run by the headless level runner, with every click going through the level's
// mouse door at a point over the object. Guests are seated as the queue seats them.
#include "restaurant/tansy.h"
#include "game/restaurant/level_by_hand.h"

#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "framework/world_orders.h"
#include "platform/platform_test_support.h"
#include "render/animated_sprite.h"
#include "restaurant/cloud.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/stove.h"
#include "restaurant/trashbin.h"
#include "script/script_test_support.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace CV50;

namespace tansytest {

TLROrder Order(std::initializer_list<eProduct> products)
{
    TLROrder order;
    for (eProduct product : products)
        order.AddToOrder(product);
    return order;
}

TLRDish Dish(std::initializer_list<eProduct> products)
{
    TLRDish dish;
    dish.SetOrder(Order(products));
    return dish;
}

class TansyTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        // The runner takes the folder that holds "resources/assets".
        mRunner = std::make_unique<TLRLevelRunner>(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    }
    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // World 2's first level with the log ride's crates, sauces, warmer, chili, jukebox, meat
    // chopper and stove bought, and no guests due.
    TLRLevel& Start(const std::function<void(TLevelData&)>& more = {})
    {
        TLRLevel& level = mRunner->StartLevel(11, 0, [&](TLevelData& record) {
            record.mUpgGarnishProd1 = 1;
            record.mUpgMeatProd1 = 1;
            record.mUpgDonut = 1;
            record.mUpgDessert = 1;
            record.mUpgYoghurt2 = 1;
            record.mUpgSouse1 = 1;
            record.mUpgHeater = 1;
            record.mUpgChili = 1;
            record.mUpgJukebox = 1;
            record.mUpgMeatChopper = 1;
            record.mUpgMeatPlace = 1;
            record.mUpgMeatSt1 = 1;
            if (more)
                more(record);
        });
        mLevel = &level;
        mTansy = level.GetTansy();
        return level;
    }

    template <class T>
    T* Find(const std::function<bool(T&)>& match = {})
    {
        for (TLRObject* object : mLevel->GetObjects())
            if (auto* found = dynamic_cast<T*>(object); found && (!match || match(*found)))
                return found;
        return nullptr;
    }
    TLRSource* SourceOf(eProduct product)
    {
        return Find<TLRSource>([product](TLRSource& source) { return source.GetProductType() == product; });
    }

    bool Click(TLRObject* object) { return levelbyhand::Click(*mLevel, object); }

    // Frames until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 1800) { return mRunner->FramesUntil(done, limit); }
    bool Idle() const { return !mTansy->GetTarget() && mTansy->GetChain().empty() && mTansy->GetPath().empty(); }

    // A guest seated as the queue seats one, waiting for the order.
    TLRCustomer* Seat(TLRCustomerPlace* seat, const TLROrder& order)
    {
        TLRCustomer* guest = nullptr;
        EXPECT_TRUE(levelbyhand::SeatWaitingGuest(*mRunner, *seat, order, guest));
        return guest;
    }

    // She serves the guest from her hands, collects the money once it has eaten, and the guest
    // leaves its dirty item on the table.
    void LeaveDirty(TLRCustomerPlace* seat)
    {
        ASSERT_TRUE(Click(seat));
        ASSERT_TRUE(RunUntil([seat] { return seat->IsNeedGetMoney(); }, 60 * 120));
        ASSERT_TRUE(RunUntil([this] { return Idle(); }));
        ASSERT_TRUE(Click(seat));
        ASSERT_TRUE(RunUntil([seat] { return seat->HaveDirtyItem(); }, 60 * 120));
        ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    }

    static bool DirtyOnTable(const TLRCustomerPlace* seat)
    {
        return seat->GetCustomer() && !seat->GetCustomer()->GetPlate().GetOrder().empty();
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
    TLRLevel* mLevel = nullptr;
    TLRTansy* mTansy = nullptr;
};

TEST_F(TansyTest, SheStartsFromHerFileAndTheLogRidesGrid)
{
    scripttest::TDebugCapture debug;
    Start([](TLevelData& record) { record.mUpgTansy = 3; });
    ASSERT_NE(mTansy, nullptr);
    // Her file and the path are read without a word (the pictures stay unloaded without GL).
    std::string mine;
    std::istringstream lines(debug.Take());
    for (std::string line; std::getline(lines, line);)
        if (line.find("ERROR: ") != std::string::npos && line.find("config/") != std::string::npos)
            mine += line + "\n";
    EXPECT_EQ(mine, "");
    EXPECT_NE(mTansy->GetBody()->GetTexture(), nullptr) << "tansy/stand";
    EXPECT_EQ(mTansy->GetPosition().x, 376.0f);
    EXPECT_EQ(mTansy->GetPosition().y, 248.0f);
    EXPECT_EQ(mTansy->GetState(), TLRTansy::kStand);
    EXPECT_TRUE(mTansy->GetGrid().IsWalkable(TPoint(23, 15)));
    EXPECT_TRUE(mTansy->IsAutoTrash());
    EXPECT_EQ(mTansy->GetSpeed(), 250.0f) << "upgrade 3 runs at upg_speed_increase";
    EXPECT_FALSE(mTansy->HitTest(TPoint(376, 200))) << "a click never selects her";

    // Depth: the body shrinks 0.0005 per pixel above y 585, and her layer is her row's.
    mTansy->SetPosition(TVec2(600, 585));
    EXPECT_FLOAT_EQ(mTansy->GetScale(), 1.0f);
    EXPECT_EQ(mTansy->GetLayer(), 624) << "her feet, drawn 40 pixels below her point";
    mTansy->SetPosition(TVec2(600, 385));
    EXPECT_FLOAT_EQ(mTansy->GetScale(), 0.9f);
    EXPECT_EQ(mTansy->GetLayer(), 432) << "the first row line below her feet";
    EXPECT_EQ(mTansy->GetBody()->GetLayer(), 432);
}

TEST_F(TansyTest, AMissingFileIsNamedAndSheStandsWithZeros)
{
    // The built configuration without her file and the log ride's path.
    namespace fs = std::filesystem;
    const fs::path copy = mRoot / "copy";
    const fs::path built = fs::path(FRYHAVEN_RESOURCES) / "assets";
    fs::create_directories(copy / "resources/assets");
    fs::copy(built / "config", copy / "resources/assets/config", fs::copy_options::recursive);
    fs::copy(built / "strings.xml", copy / "resources/assets/strings.xml");
    fs::remove(copy / "resources/assets/config/log_ride/c_tansy.xml");
    fs::remove(copy / "resources/assets/config/levels/path2.xml");
    mRunner.reset();
    mRunner = std::make_unique<TLRLevelRunner>(copy.string(), 7);
    scripttest::TDebugCapture debug;
    Start();
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/log_ride/c_tansy.xml: file: missing or not opened"), std::string::npos) << log;
    EXPECT_EQ(mTansy->GetSpeed(), 0.0f);
    // An empty grid: she acts where she stands, at once.
    TLRSource* potato = SourceOf(kProductPotatoRaw);
    ASSERT_TRUE(Click(potato));
    mRunner->Frame();
    EXPECT_TRUE(mTansy->GetPath().empty());
    mRunner->Frame();
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductPotatoRaw})));
    EXPECT_EQ(mTansy->GetPosition().x, 376.0f);
    // The level start, which this runner's start leaves out, names the first of the two.
    EXPECT_EQ(std::string(mRunner->LevelProblem(11, 0, &worldOrders::IsOrderOfWorld).get_utf8()),
              "ERROR: config/levels/path2.xml: level 1: path: missing or not opened");
}

TEST_F(TansyTest, WalksTheGridsRoutesAndActsOnArrival)
{
    Start();
    struct Case {
        const char* name;
        eProduct product;
        TPoint controlPoint; // where the test puts the source's control point
        std::vector<TPoint> turns;
    } const cases[] = {
        // Her own cell: the point is reached the next frame without a step, acted on after.
        {"own cell", kProductPotatoRaw, {23, 15}, {{23, 15}}},
        {"corridor", kProductPotatoRaw, {7, 15}, {{7, 15}}},
        // Round the counter's end: straight on where it can, the last leg down.
        {"round the counter", kProductSnack, {32, 25}, {{34, 15}, {34, 20}, {32, 20}, {32, 25}}},
        // A cell inside the counter: no route, she acts from where she stands.
        {"unreachable", kProductDessert, {10, 18}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTansy->DropChain();
        mTansy->SetHand(0, TLRDish());
        mTansy->SetHand(1, TLRDish());
        mTansy->SetPosition(CalcNetToScreen(TPoint(23, 15)));
        TLRSource* source = SourceOf(c.product);
        ASSERT_NE(source, nullptr);
        source->SetControlPoint(c.controlPoint);
        ASSERT_TRUE(Click(source));
        mRunner->Frame();
        ASSERT_EQ(mTansy->GetTarget(), source);
        std::vector<TPoint> turns;
        for (const TVec2& point : mTansy->GetPath())
            turns.push_back(CalcScreenToNet(point));
        EXPECT_EQ(turns, c.turns);

        const TVec2 from = mTansy->GetPosition();
        if (c.turns.size() == 1 && c.turns[0] == TPoint(23, 15)) {
            mRunner->Frame();
            EXPECT_TRUE(mTansy->GetPath().empty());
            EXPECT_EQ(mTansy->GetPosition().x, from.x);
            EXPECT_TRUE(mTansy->GetHand(0).GetOrder().empty()) << "not yet acted";
            mRunner->Frame();
        } else if (c.turns.empty()) {
            mRunner->Frame();
        } else {
            // Each frame walks at most speed / 60 and every segment ends exactly on its point.
            float longest = 0.0f;
            ASSERT_TRUE(RunUntil([&] {
                const TVec2 before = mTansy->GetPosition();
                if (mTansy->GetPath().empty())
                    return true;
                mRunner->Frame();
                longest = std::max(longest, std::abs(mTansy->GetPosition().x - before.x) +
                                                std::abs(mTansy->GetPosition().y - before.y));
                return false;
            }));
            EXPECT_LE(longest, mTansy->GetSpeed() * 0.0175f) << "a frame's step (the game timer ticks whole ms)";
            const TVec2 goal = CalcNetToScreen(c.turns.back());
            EXPECT_EQ(mTansy->GetPosition().x, goal.x);
            EXPECT_EQ(mTansy->GetPosition().y, goal.y);
            mRunner->Frame();
        }
        EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({c.product})));
        EXPECT_EQ(mTansy->GetTarget(), nullptr);
        EXPECT_EQ(mTansy->GetState(), TLRTansy::kStand);
        if (c.turns.empty()) {
            EXPECT_EQ(mTansy->GetPosition().x, from.x);
        }
    }
}

TEST_F(TansyTest, ClicksQueueObjectsWithNumberedMarksAndALockedHeroineTakesOnlyClicksAhead)
{
    Start();
    TLRSource* potato = SourceOf(kProductPotatoRaw);
    TLRSource* snack = SourceOf(kProductSnack);
    TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
    ASSERT_TRUE(Click(potato));
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(Click(seat));
    EXPECT_EQ(mTansy->GetChain().size(), 3u);
    EXPECT_EQ(seat->GetPointer().GetShown(), 2) << "a seat queued twice shows both visits";
    mRunner->Frame();
    ASSERT_EQ(mTansy->GetTarget(), potato);
    EXPECT_EQ(potato->GetPointer().GetShown(), 1);

    // Locked with a target (a tutorial's step): a click on what she is bound for is ignored, a
    // click ahead on another object is taken.
    mTansy->mLocked = true;
    EXPECT_TRUE(Click(potato));
    EXPECT_TRUE(Click(seat));
    EXPECT_EQ(mTansy->GetChain().size(), 2u) << "locked with a target: a click on her target or chain is ignored";
    EXPECT_EQ(seat->GetPointer().GetShown(), 2);
    EXPECT_TRUE(Click(snack));
    EXPECT_EQ(mTansy->GetChain().size(), 3u) << "locked with a target: a click ahead is taken";
    EXPECT_EQ(snack->GetPointer().GetShown(), 1);

    mTansy->DropChain();
    EXPECT_EQ(mTansy->GetTarget(), nullptr);
    EXPECT_EQ(seat->GetPointer().GetShown(), 0);
    EXPECT_EQ(potato->GetPointer().GetShown(), 0);
    mTansy->AddObject(snack);
    EXPECT_EQ(mTansy->GetChain().size(), 1u) << "locked without a target: queued";
    mTansy->mLocked = false;

    // The right button reaches her through the level, and she stops where she is.
    mLevel->DropChain();
    EXPECT_TRUE(mTansy->GetChain().empty());
    ASSERT_TRUE(Click(SourceOf(kProductDessert)));
    for (int frame = 0; frame < 20; ++frame)
        mRunner->Frame();
    ASSERT_FALSE(mTansy->GetPath().empty());
    mLevel->DropChain();
    const TVec2 stopped = mTansy->GetPosition();
    mRunner->Frame();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(mTansy->GetState(), TLRTansy::kStand);
    EXPECT_EQ(mTansy->GetPosition().x, stopped.x);
    EXPECT_EQ(mTansy->GetPosition().y, stopped.y);
}

TEST_F(TansyTest, ServesAGuestAndKeepsASingleDishInHandZero)
{
    Start();
    TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
    TLRCustomer* guest = Seat(seat, Order({kProductSnack}));
    mTansy->SetHand(0, Dish({kProductPotato}));
    mTansy->SetHand(1, Dish({kProductSnack}));
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_NE(guest->GetState(), TLRCustomer::kWaitDish) << "served from hand 1";
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductPotato})));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());

    // Serving hand 0 moves hand 1's dish into hand 0.
    TLRCustomerPlace* second = mLevel->GetSeats().at(1);
    Seat(second, Order({kProductPotato}));
    mTansy->SetHand(1, Dish({kProductDessert}));
    ASSERT_TRUE(Click(second));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductDessert})));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());
}

TEST_F(TansyTest, AFailedActionDropsTheRestOfTheChain)
{
    Start();
    TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
    Seat(seat, Order({kProductCola}));
    mTansy->SetHand(0, Dish({kProductPotato}));
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(Click(SourceOf(kProductSnack)));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductPotato}))) << "the guest refused the potato";
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty()) << "the snack was dropped with the chain";

    // With both hands full a take fails, and she says so for a while.
    mTansy->SetHand(1, Dish({kProductDessert}));
    ASSERT_TRUE(Click(SourceOf(kProductSnack)));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(mTansy->GetFullHandsText()->IsVisible());
    EXPECT_TRUE(RunUntil([this] { return !mTansy->GetFullHandsText()->IsVisible(); }, 60 * 4));
}

TEST_F(TansyTest, TheWarmerSwapsWithBothHandsFull)
{
    Start();
    auto* warmer = Find<TLRHolder>();
    ASSERT_NE(warmer, nullptr);
    warmer->PutItem(Dish({kProductSnack}));
    mTansy->SetHand(0, Dish({kProductPotato}));
    mTansy->SetHand(1, Dish({kProductDessert}));
    ASSERT_TRUE(Click(warmer));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(warmer->GetDish()->GetOrder().Compare(Order({kProductPotato})));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductDessert})));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().Compare(Order({kProductSnack})));
}

TEST_F(TansyTest, DirtyItemsGoToHerHandsOrStraightToTheBin)
{
    for (int upgrade : {1, 2}) {
        SCOPED_TRACE(upgrade);
        Start([upgrade](TLevelData& record) { record.mUpgTansy = upgrade; });
        TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
        TLRCustomer* guest = Seat(seat, Order({kProductSnack}));
        guest->mBonus = kBonusSpeed;
        mTansy->SetHand(0, Dish({kProductSnack}));
        LeaveDirty(seat);
        const bool bonus = guest->IsBonusShown();
        ASSERT_TRUE(Click(seat));
        ASSERT_TRUE(RunUntil([this] { return Idle(); }));
        EXPECT_FALSE(DirtyOnTable(seat));
        EXPECT_EQ(mTansy->HaveDirtyItems(), upgrade == 1) << "at upgrade 2 the item flies to the bin";
        EXPECT_EQ(mTansy->GetHand(0).GetOrder().empty(), upgrade == 2);
        if (upgrade == 1) {
            EXPECT_FALSE(mLevel->Finished()) << "the level waits while she holds a dirty item";
        }
        EXPECT_EQ(mTansy->GetSpeedBonusLeft() > 0.0f, bonus) << "a shown bonus on the table becomes her power-up";
    }

    // A dirty table with both hands full: she cannot clear it and the chain goes.
    TLRCustomerPlace* seat = mLevel->GetSeats().at(1);
    Seat(seat, Order({kProductSnack}));
    mTansy->SetHand(0, Dish({kProductSnack}));
    LeaveDirty(seat);
    mTansy->SetHand(0, Dish({kProductPotato}));
    mTansy->SetHand(1, Dish({kProductDessert}));
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(Click(SourceOf(kProductSnack)));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(DirtyOnTable(seat));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().Compare(Order({kProductDessert}))) << "no snack: the chain went";
}

// A guest waiting to pay who makes or hears a noise still waits to pay: she collects the money and
// keeps what she holds. (On world 5's fourth level the person-like player once lost the raw
// meat in her hand to a noisy guest's money and the stove stood empty while guests left.)
TEST_F(TansyTest, TheMoneyOfAGuestMakingOrHearingANoiseLeavesHerHandsAsTheyWere)
{
    for (const int reaction : {TLRCustomer::kNoise, TLRCustomer::kHearNoise}) {
        SCOPED_TRACE(reaction);
        Start();
        TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
        TLRCustomer* guest = Seat(seat, Order({kProductSnack}));
        mTansy->SetHand(0, Dish({kProductSnack}));
        ASSERT_TRUE(Click(seat));
        ASSERT_TRUE(RunUntil([seat] { return seat->IsNeedGetMoney(); }, 60 * 120));
        ASSERT_TRUE(RunUntil([this] { return Idle(); }));
        const int score = TUserData::GetInstance()->GetLevelScore();
        guest->SetState(reaction);
        EXPECT_TRUE(seat->IsNeedGetMoney()) << "the money still lies on the table";
        mTansy->SetHand(0, Dish({kProductMeatRaw}));
        ASSERT_TRUE(Click(seat));
        ASSERT_TRUE(RunUntil([this] { return Idle(); }));
        EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductMeatRaw}))) << "the raw meat stays in her hand";
        EXPECT_GT(int(TUserData::GetInstance()->GetLevelScore()), score) << "the money was collected";
        EXPECT_FALSE(seat->IsNeedGetMoney());
    }
}

TEST_F(TansyTest, TheChiliSpicesOnlySpicyDishesAndOnlyOnce)
{
    Start();
    struct Case {
        TLRDish dish;
        bool spice;
    };
    TLRDish spiced = Dish({kProductPotato});
    spiced.mChili = true;
    const Case cases[] = {
        {Dish({kProductPotato}), true},       {Dish({kProductMeat, kProductSouseRed}), true},
        {Dish({kProductCola}), false},        {Dish({kProductDessert}), false},
        {Dish({kProductSnack}), false},       {Dish({kProductDirtyPlate}), false},
        {Dish({kProductPotato, kProductIce}), false}, {spiced, false},
        {TLRDish(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mTansy->CanTakeChili(c.dish), c.spice) << c.dish.GetOrder().size();
}

TEST_F(TansyTest, APosingGuestIsPhotographedNotServed)
{
    Start();
    TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
    TLRCustomer* guest = Seat(seat, Order({kProductSnack}));
    guest->SetState(TLRCustomer::kPhoto);
    mTansy->SetHand(0, Dish({kProductSnack}));
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductSnack}))) << "the snack stays in her hand";
    EXPECT_NE(guest->GetState(), TLRCustomer::kPhoto);
}

TEST_F(TansyTest, TheJukeboxPoseLastsUntilTheTuneEndsOrAnotherClick)
{
    Start();
    auto* jukebox = Find<TLRJukeBox>();
    ASSERT_NE(jukebox, nullptr);
    jukebox->SetState(iLRJukeBox::kReady);
    ASSERT_TRUE(Click(jukebox));
    ASSERT_TRUE(RunUntil([this] { return mTansy->GetState() == TLRTansy::kJukebox; }));
    mRunner->Frame();
    EXPECT_EQ(jukebox->GetState(), iLRJukeBox::kPlaying) << "she keeps the tune going";
    ASSERT_TRUE(Click(SourceOf(kProductPotatoRaw)));
    EXPECT_EQ(mTansy->GetState(), TLRTansy::kStand) << "the queued click's forecast ends the pose";

    mTansy->DropChain();
    ASSERT_TRUE(RunUntil([&] { return jukebox->GetState() == iLRJukeBox::kReady; }, 60 * 60));
    ASSERT_TRUE(Click(jukebox));
    ASSERT_TRUE(RunUntil([this] { return mTansy->GetState() == TLRTansy::kJukebox; }));
    ASSERT_TRUE(RunUntil([this] { return mTansy->GetState() == TLRTansy::kStand; }, 60 * 60))
        << "the tune's end stands her up";
}

TEST_F(TansyTest, TheForecastMakesTheGuestBlinkWhoseDishSheWillHold)
{
    Start();
    TLRCustomerPlace* first = mLevel->GetSeats().at(0);
    TLRCustomerPlace* second = mLevel->GetSeats().at(1);
    TLRCustomer* a = Seat(first, Order({kProductSnack}));
    TLRCustomer* b = Seat(second, Order({kProductSnack}));
    EXPECT_FALSE(a->GetCloud().IsOrderBlink());

    ASSERT_TRUE(Click(SourceOf(kProductSnack)));
    EXPECT_TRUE(a->GetCloud().IsOrderBlink()) << "she will hold a snack";
    EXPECT_TRUE(b->GetCloud().IsOrderBlink());
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().empty()) << "the forecast touches her hands not";

    // Served to the first guest in the forecast, the snack lights no second guest.
    ASSERT_TRUE(Click(first));
    EXPECT_TRUE(a->GetCloud().IsOrderBlink());
    EXPECT_TRUE(b->GetCloud().IsOrderBlink()) << "before the seat she still holds it";
    mTansy->DropChain();
    EXPECT_FALSE(a->GetCloud().IsOrderBlink());
    mTansy->SetHand(0, Dish({kProductSnack}));
    mTansy->AddObject(first);
    EXPECT_TRUE(a->GetCloud().IsOrderBlink());
    mTansy->AddObject(SourceOf(kProductDessert));
    EXPECT_TRUE(b->GetCloud().IsOrderBlink()) << "the snack in her hand matches both now";
}

TEST_F(TansyTest, AFinishedDishOnAStationBlinksOnceTheStationIsQueued)
{
    Start();
    auto* stove = Find<TLRStation>([](TLRStation& station) { return station.IsObjectID(kObjectStove); });
    ASSERT_NE(stove, nullptr);
    const eProduct cooked = kProductPotato;
    ASSERT_TRUE(stove->IsProductType(cooked));
    stove->SetCurProduct(cooked);
    TLRCustomer* guest = Seat(mLevel->GetSeats().at(0), Order({cooked}));
    EXPECT_FALSE(guest->GetCloud().IsOrderBlink());
    const float elapsed = stove->GetElapsed();
    ASSERT_TRUE(Click(stove));
    EXPECT_TRUE(guest->GetCloud().IsOrderBlink()) << "she holds nothing yet, but will";
    EXPECT_EQ(stove->GetProductType(), cooked) << "the forecast takes nothing off the stove";
    EXPECT_EQ(stove->GetElapsed(), elapsed);
}

TEST_F(TansyTest, TheOrdersChangedEventDuringAHandOverLeavesHandOneInPlace)
{
    Start();
    TLRCustomerPlace* seat = mLevel->GetSeats().at(0);
    Seat(seat, Order({kProductSnack}));
    Seat(mLevel->GetSeats().at(1), Order({kProductPotato}));
    mTansy->SetHand(0, Dish({kProductSnack}));
    mTansy->SetHand(1, Dish({kProductPotato}));
    // The guest's removal of its order fires the event inside the hand-over.
    ASSERT_TRUE(Click(seat));
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductPotato})));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());
    EXPECT_TRUE(mLevel->GetSeats().at(1)->GetCustomer()->GetCloud().IsOrderBlink());
}

TEST_F(TansyTest, NoEventReachesAHeroineThatIsGone)
{
    Start();
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    ASSERT_NE(cooking, nullptr);
    {
        // A second heroine leaves the event when she goes; the sanitizer build sees a stale call.
        TLRTansy gone;
    }
    cooking->AddOrder(Order({kProductSnack}));
    cooking->RemoveOrder(Order({kProductSnack}));
    // The level's own heroine goes before the cooking manager when the level is taken down.
    mRunner->EndLevel();
    SUCCEED();
}

TEST_F(TansyTest, PowerUpsSpeedHerUpAndCheerTheGuests)
{
    Start();
    TLRCustomer* guest = Seat(mLevel->GetSeats().at(0), Order({kProductSnack}));
    guest->DecreaseMood(6);
    const int mood = guest->GetHearts();
    mLevel->ActivateBonus(kBonusHearts);
    EXPECT_EQ(guest->GetHearts(), std::min(mood + 4, TLRCustomer::kMaxHearts));
    mLevel->ActivateBonus(kBonusSpeed);
    EXPECT_GT(mTansy->GetSpeedBonusLeft(), 0.0f);
    EXPECT_TRUE(mTansy->GetSpeedSprite()->IsVisible());
    mLevel->ActivateBonus(0);
    mLevel->ActivateBonus(3);
    ASSERT_TRUE(RunUntil([this] { return mTansy->GetSpeedBonusLeft() == 0.0f; }, 60 * 60));
    EXPECT_FALSE(mTansy->GetSpeedSprite()->IsVisible());
}

// Every cell she or the apprentice must reach in each world is connected to her start: the
// control points of the world's objects, the seats its packs give, the apprentice's home and exit.
TEST(TansyContent, EachWorldsFloorReachesEveryControlPoint)
{
    const std::filesystem::path assets = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    const std::pair<int, const char*> worlds[] = {
        {2, "log_ride"}, {3, "haunted_house"}, {4, "submarine"}, {5, "tree_top"}, {6, "gold_mine"}};
    for (const auto& [world, folder] : worlds) {
        SCOPED_TRACE(folder);
        TiXmlDocument path;
        const std::string pathFile = "config/levels/path" + std::to_string(world) + ".xml";
        ASSERT_TRUE(path.LoadFile((assets / pathFile).string().c_str()));
        TWalkGrid grid;
        grid.Load(path.RootElement());

        std::vector<std::pair<std::string, TPoint>> goals = {{"apprentice home", {56, 22}},
                                                             {"apprentice exit", {69, 27}}};
        const auto collect = [&goals](const TiXmlElement* element, const std::string& file, auto& self) -> void {
            for (; element; element = element->NextSiblingElement()) {
                if (const char* point = element->Attribute("control_pnt")) {
                    int x = 0, y = 0;
                    sscanf(point, "%d%*[ ,]%d", &x, &y);
                    goals.push_back({file + " " + element->Value(), {x, y}});
                } else if (std::string(element->Value()) == "trigger") {
                    // A trigger she must walk to (a stove's quality answer) without a cell would send her to (0, 0).
                    goals.push_back({file + " trigger without control_pnt", {0, 0}});
                }
                if (std::string(element->Value()) == "places")
                    for (const TiXmlElement* place = element->FirstChildElement(); place;
                         place = place->NextSiblingElement()) {
                        int x = -1, y = -1; // a seat without its cell is off the grid
                        place->QueryIntAttribute("x", &x);
                        place->QueryIntAttribute("y", &y);
                        goals.push_back({file + " seat", {x, y}});
                    }
                self(element->FirstChildElement(), file, self);
            }
        };
        std::vector<std::filesystem::path> files;
        for (const char* pack : {"config/levels/pack", "config/levels/pack_expert"}) {
            const std::filesystem::path file = assets / (pack + std::to_string(world) + ".xml");
            if (std::filesystem::exists(file))
                files.push_back(file);
        }
        for (const auto& entry : std::filesystem::directory_iterator(assets / "config" / folder))
            if (entry.path().filename().string().rfind("o_", 0) == 0)
                files.push_back(entry.path());
        for (const auto& file : files) {
            TiXmlDocument document;
            ASSERT_TRUE(document.LoadFile(file.string().c_str())) << file;
            collect(document.RootElement(), file.filename().string(), collect);
        }
        ASSERT_GT(goals.size(), 20u);
        for (const auto& [name, cell] : goals) {
            std::list<TVec2> route;
            EXPECT_TRUE(grid.IsWalkable(cell)) << name << " (" << cell.x << ", " << cell.y << ")";
            EXPECT_TRUE(grid.CalcPath(TWalkGrid::HeroineStart(world), cell, route)) << name;
        }
    }
}

// A quality request's bubble takes a press wherever it is drawn: its answer while it asks, and
// nothing while it fades out (the press must not fall to the minced-meat tray beneath the burner's
// bubble, sending her off for a raw cutlet). It fades out once it no longer asks however that came
// about, and then what lies beneath takes presses again.
TEST_F(TansyTest, ARequestBubbleTakesPressesWhileDrawnAndFadesOutHoweverItEnds)
{
    Start();
    auto* primus = Find<TLRPrimus>();
    auto* stove = Find<TLRStove>();
    auto* tray = Find<TLRMincedMeat>();
    ASSERT_TRUE(primus && stove && tray);
    struct Case {
        const char* name;
        TLRHotStation* station;
        TLRObject* answer;
        eProduct raw;
        std::function<void()> end; // how the request stops asking
    } const cases[] = {
        {"the soup taken from the burner while it asks", primus, &primus->GetQualityButton(), kProductSoupClamRaw,
         [&] {
             mTansy->SetPosition(CalcNetToScreen(primus->GetControlPoint()));
             ASSERT_TRUE(Click(primus));
             ASSERT_TRUE(RunUntil([&] { return primus->IsEmpty(); }));
         }},
        {"the burner's window running out", primus, &primus->GetQualityButton(), kProductSoupClamRaw,
         [&] { ASSERT_TRUE(RunUntil([&] { return primus->GetRequestState() == TLRHotStation::kRequestFinished; })); }},
        {"the stove answered by the heroine", stove, stove->GetQualityTrigger(), kProductCutletRaw,
         [&] { static_cast<TLRTrigger*>(stove->GetQualityTrigger())->Interact(); }},
        {"the cutlet taken from the stove while it asks", stove, stove->GetQualityTrigger(), kProductCutletRaw,
         [&] { stove->Take(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTansy->DropChain();
        // The soup is served on bread.
        mTansy->SetHand(0, Dish({kProductBreadForSoup}));
        mTansy->SetHand(1, TLRDish());
        c.station->Take();
        c.station->Run(c.raw);
        TLRQualityRequest& bubble = c.station->GetRequest();
        const TPoint at(int(bubble.GetPosition().x), int(bubble.GetPosition().y));
        ASSERT_TRUE(RunUntil([&] { return c.station->GetRequestState() == TLRHotStation::kRequesting; }, 60 * 60));
        c.station->Complete();
        mRunner->Frame();
        mLevel->OnMouseMove(at);
        EXPECT_EQ(mLevel->GetPointedObject(), c.answer) << "fading in, alpha " << bubble.GetAlpha();
        ASSERT_TRUE(RunUntil([&] { return bubble.GetState() == TLRQualityRequest::kShown; }, 40));

        c.end();
        ASSERT_EQ(bubble.GetState(), TLRQualityRequest::kFadingOut);
        mRunner->Frame();
        ASSERT_GT(bubble.GetAlpha(), 0.5f);
        mTansy->DropChain();
        mLevel->OnMouseDown(at);
        mLevel->OnMouseUp(at);
        EXPECT_EQ(mLevel->GetPointedObject(), c.answer) << "fading out";
        EXPECT_TRUE(Idle()) << "a press on a bubble that no longer asks sends her nowhere";

        ASSERT_TRUE(RunUntil([&] { return bubble.GetState() == TLRQualityRequest::kHidden; }, 40));
        mRunner->Frame();
        mLevel->OnMouseMove(at);
        EXPECT_NE(mLevel->GetPointedObject(), c.answer) << "gone, the bubble takes no press";
    }
    // What lies beneath the burner's bubble is the tray the heroine was sent to.
    mLevel->OnMouseMove(TPoint(int(primus->GetRequest().GetPosition().x), int(primus->GetRequest().GetPosition().y)));
    EXPECT_EQ(mLevel->GetPointedObject(), tray);
}

// A person clicks ahead while she walks, half a second between presses, on what she will hold and
// whom she will serve: the stove for the raw cutlet, the burner's soup for the bread, the guest
// who holds up the money and the guest who wants the soup. Each press is kept and decided when
// she gets there. A visit that fails drops the rest of the chain; she says her hands are full
// only when a free hand would have let it through, not when the soup is still cooking.
TEST_F(TansyTest, PressesAheadAreKeptAndDecidedWhenSheGetsThere)
{
    Start();
    auto* primus = Find<TLRPrimus>();
    auto* stove = Find<TLRStove>();
    ASSERT_TRUE(primus && stove);
    TLRCustomerPlace* payerSeat = mLevel->GetSeats().at(0);
    TLRCustomerPlace* eaterSeat = mLevel->GetSeats().at(1);
    TLRCustomer* payer = Seat(payerSeat, Order({kProductSnack}));
    TLRCustomer* eater = Seat(eaterSeat, Order({kProductSoupClam, kProductBreadForSoup}));
    payer->SetState(TLRCustomer::kWaitPay);
    const auto pressAhead = [this](std::initializer_list<TLRObject*> objects) {
        for (TLRObject* object : objects) {
            ASSERT_TRUE(Click(object));
            for (int frame = 0; frame < 30; ++frame)
                mRunner->Frame();
        }
    };

    // The soup still cooks: the visit fails, the presses behind it go, and her full hands are
    // not what she blames.
    mTansy->SetHand(0, Dish({kProductBreadForSoup}));
    mTansy->SetHand(1, Dish({kProductCutletRaw}));
    primus->Run(kProductSoupClamRaw);
    pressAhead({primus, payerSeat});
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    ASSERT_EQ(primus->GetState(), TLRHotStation::kCooking) << "cooking takes longer than her walk";
    EXPECT_EQ(payer->GetState(), TLRCustomer::kWaitPay) << "the rest of the chain went with the failed visit";
    EXPECT_FALSE(mTansy->GetFullHandsText()->IsVisible());

    // Done, the soup waits while she frees a hand at the stove; every press ahead is carried out.
    ASSERT_TRUE(RunUntil([&] { return primus->GetState() == TLRHotStation::kCooked; }, 60 * 60));
    pressAhead({stove, primus, payerSeat, eaterSeat});
    EXPECT_FALSE(Idle());
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_FALSE(stove->IsEmpty()) << "the cutlet went on the stove";
    EXPECT_TRUE(primus->IsEmpty()) << "the soup joined the bread";
    // Paid, the guest leaves and may be gone already: the seat tells.
    const TLRCustomer* stillSeated = payerSeat->GetCustomer();
    EXPECT_TRUE(!stillSeated || stillSeated->GetState() >= TLRCustomer::kLeaveHappy) << "the money was taken";
    EXPECT_EQ(eater->GetState(), TLRCustomer::kEatDish) << "the soup was served";
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().empty());
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());
}

} // namespace tansytest
