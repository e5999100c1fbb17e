// The pirate ship's heroine over the built content of world 1: her hands and the exchange rules,
// the click queue with its marks, the walk over path1.xml and the action at the end of it.
#include "game/pirate/kitchen_build.h"
#include "game/pirate/kitchen_fixture.h"
#include "game/pirate/restaurant_fixture.h"

#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_queue.h"
#include "pirate/tansy.h"
#include "render/animated_sprite.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>

namespace pirate_test {
namespace {

using CV50::TPoint;
using CV50::TVec2;

// An order holder that only reports an order, as a seat reports its guest's dish.
class TOrder : public TPSGameObject {
public:
    // Sets the inherited item and leaves the control point at its default, so an order is
    // something for her to compare with and not a place to walk to.
    explicit TOrder(int code) { mItem = sPSItemInfo(code); }
};

// An object holding an item, refusing her hands, at a control point.
class TCounter : public TPSGameObject {
public:
    // The cell is a grid cell, not a screen point. Tests pass kStartCell to have her act without
    // walking, and a distant cell where the walk matters.
    TCounter(sPSItemInfo item, TPoint cell)
    {
        mItem = item;
        mControlPoint = cell;
    }
};

// The cells of screen points (a walker stands on cell centres).
std::vector<TPoint> Cells(const std::list<TVec2>& points)
{
    // Comparing whole cells keeps the route expectations free of pixel values.
    std::vector<TPoint> cells;
    for (const TVec2& point : points)
        cells.push_back(CalcScreenToNet(point));
    return cells;
}

// Exactly on the cell's centre.
bool OnCentre(const TVec2& position, TPoint cell)
{
    // The floats are compared exactly, so she has to end on the very value CalcNetToScreen gives;
    // stopping a fraction of a pixel short fails.
    const TVec2 centre = CalcNetToScreen(cell);
    return position.x == centre.x && position.y == centre.y;
}

// Gives each test a fresh heroine over the kitchen fixture, with helpers to set her hands,
// register orders and step her alone.
class PSTansy : public PSKitchenTest {
protected:
    void SetUp() override
    {
        PSKitchenTest::SetUp();
        // World 1's first level: its path element and "config/pirate_ship/c_tansy.xml".
        TUserData::GetInstance()->SetCurrLevelNum(1);
        // A failed Create is fatal here, and gtest then skips the test body, so the tests use
        // mTansy without checking it.
        mTansy = TPSTansy::Create();
        ASSERT_NE(mTansy, nullptr);
    }
    void TearDown() override
    {
        // She goes first, while the base fixture and the orders she was given as raw pointers
        // still exist.
        mTansy.reset();
        PSKitchenTest::TearDown();
    }

    // A reference to the live record, so order matters: tests set mUpgHeater before BuildKitchen
    // reads it, and follow a change of mUpgTansy with Upgrade.
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }

    void Order(int code)
    {
        // The fixture owns the order and she gets a raw pointer. Holding it by unique_ptr keeps
        // that pointer valid when the vector grows.
        mOrders.push_back(std::make_unique<TOrder>(code));
        mTansy->AddCustomerPlace(mOrders.back().get());
    }

    // Code 0 empties a hand. Both hands are written, so nothing is left over from an earlier step.
    void Hands(int first, int second)
    {
        mTansy->SetHand(0, sPSItemInfo(first));
        mTansy->SetHand(1, sPSItemInfo(second));
    }

    // Steps the heroine and nothing else until done() holds, and returns the number of updates
    // made. A condition that already holds gives 0; a timeout gives the limit, which is why
    // callers assert a result below it.
    template <class F>
    int FramesUntil(F done, int limit = 3000)
    {
        int frames = 0;
        for (; !done() && frames < limit; ++frames)
            mTansy->Update(kDt);
        return frames;
    }

    std::unique_ptr<TPSTansy> mTansy;
    // Declared after mTansy, so it would be destroyed before her; TearDown avoids that by
    // resetting her explicitly.
    std::vector<std::unique_ptr<TOrder>> mOrders;
};

TEST_F(PSTansy, SheStartsFromHerFileAtTheHatch)
{
    EXPECT_TRUE(OnCentre(mTansy->GetPosition(), TPSTansy::kStartCell));
    EXPECT_EQ(mTansy->GetState(), TPSTansy::kStand);
    EXPECT_GT(mTansy->GetSpeed(), 0.0f);
    EXPECT_TRUE(mTansy->GetGrid().IsWalkable(TPSTansy::kStartCell));
    EXPECT_EQ(mTansy->ItemCount(false), 0);
    // 7 is no hand: an index out of range yields the empty item.
    EXPECT_EQ(mTansy->GetItem(7), sPSItemInfo());
    EXPECT_FALSE(mTansy->GetFullHandsText()->IsVisible());
}

// Offers to her hands: what she takes, and into which hand, by the orders waiting.
TEST_F(PSTansy, TakesWhatSuitsTheOrdersIntoTheRightHand)
{
    struct Case {
        const char* what;
        // The codes in her hands before the offer; 0 is an empty hand.
        int first, second;
        sPSItemInfo offered;
        int order; // 0: none
        bool taken;
        // The codes expected afterwards. Chili is kept in a field of its own, so taking a pure
        // chili onto 1100100 counts as taken while the code stays the same.
        int keptFirst, keptSecond;
    };
    // Builds an offer from its code and the two fields the code does not carry. A pure chili is
    // code 0 with chili 1.
    auto item = [](int code, int chili = 0, bool wellCooked = false) {
        sPSItemInfo record(code);
        record.chili = chili;
        record.wellCooked = wellCooked;
        return record;
    };
    // Codes add up by digit: fried 1000 on a new plate of 100 gives 1100, and grilled 10000 on top
    // gives 11100, the order. A second fried item does not fit onto 1100, so it gets its own plate
    // in the free hand. Cola 5 joins glass 10 as 6 when 6 is ordered; with no order they stay in
    // separate hands.
    const Case cases[] = {
        {"a pure chili with empty hands", 0, 0, item(0, 1), 1100100, false, 0, 0},
        {"a pure chili onto a plated dish", 1100100, 0, item(0, 1), 0, true, 1100100, 0},
        {"batter without a raw 15", 0, 0, item(16), 0, false, 0, 0},
        {"batter onto the raw 15", 12, 15, item(16), 0, true, 12, 16},
        {"cola onto a held glass when ice is ordered", 10, 0, item(5), 6, true, 6, 0},
        {"cola beside a glass with no order", 10, 0, item(5), 0, true, 10, 5},
        {"an empty glass with no cola", 0, 0, item(10), 0, true, 10, 0},
        {"an empty glass onto a held cola", 7, 5, item(10), 0, true, 7, 6},
        {"a simple item with both hands full", 1100, 5, item(9), 0, false, 1100, 5},
        {"money needs no hand", 0, 0, item(1), 0, true, 0, 0},
        {"the fried item plated for its order", 0, 0, item(1000, 0, true), 11100, true, 1100, 0},
        {"the grilled item onto the ordered plate", 1100, 0, item(10000, 0, true), 11100, true, 11100, 0},
        {"a second fried item goes to the free hand", 1100, 0, item(1000, 0, true), 1100, true, 1100, 1100},
        {"a centre item never joins a fried dish", 1100, 11100, item(100000), 0, false, 1100, 11100},
        {"a sauce onto the dish that wants it", 11100, 0, item(1000000), 1011100, true, 1011100, 0},
    };
    for (const Case& c : cases) {
        mOrders.clear();
        // A new heroine for each case, so the orders of the previous case cannot decide this one.
        mTansy = TPSTansy::Create();
        if (c.order)
            Order(c.order);
        sPSItemInfo first(c.first), second(c.second);
        // TakeItem works on the two items passed in and changes them in place, so the case is
        // judged by these locals and not by her own hands.
        EXPECT_EQ(mTansy->TakeItem(first, second, c.offered), c.taken) << c.what;
        EXPECT_EQ(first.code, c.keptFirst) << c.what;
        EXPECT_EQ(second.code, c.keptSecond) << c.what;
    }
}

// The first argument is the order, the second the item. A digit still 0 in the item is allowed, so
// an unfinished dish passes; one that is set must equal the order's. Against 1021100, 1100 passes
// because its ten-thousands digit is 0, while 11100 fails with 1 against 2.
TEST_F(PSTansy, TheOrderTestComparesOnlyTheSumsDigits)
{
    EXPECT_FALSE(TPSTansy::DoCheckItemIsOrdered(0, 0));
    EXPECT_TRUE(TPSTansy::DoCheckItemIsOrdered(1021100, 21100));
    EXPECT_TRUE(TPSTansy::DoCheckItemIsOrdered(1021100, 1100));
    EXPECT_FALSE(TPSTansy::DoCheckItemIsOrdered(1021100, 11100));
    EXPECT_FALSE(TPSTansy::DoCheckItemIsOrdered(1021100, 2000100));
    // The plate alone is never ordered; anything below 1000 is once somebody orders.
    EXPECT_FALSE(mTansy->ItemIsOrdered(100));
    EXPECT_FALSE(mTansy->ItemIsOrdered(6));
    Order(9);
    EXPECT_TRUE(mTansy->ItemIsOrdered(6));
    EXPECT_FALSE(mTansy->ItemIsOrdered(100));

    sPSItemInfo chilied(1100100);
    chilied.chili = 1;
    sPSItemInfo chili;
    chili.chili = 2;
    // The dish has its chili already, so another is refused.
    EXPECT_FALSE(TPSTansy::Stackable(chilied, chili));
    EXPECT_TRUE(TPSTansy::Stackable(sPSItemInfo(1000100), chili)) << "a pure chili spices a sauced plate";
    sPSItemInfo spicyFish(10000);
    spicyFish.chili = 1;
    // Code 10000 makes this food with chili on it, so it does not go onto the sauced plate as the
    // pure chili did.
    EXPECT_FALSE(TPSTansy::Stackable(sPSItemInfo(1000100), spicyFish));
    EXPECT_TRUE(TPSTansy::Stackable(sPSItemInfo(100), sPSItemInfo(200000)));
    EXPECT_FALSE(TPSTansy::Stackable(sPSItemInfo(1100), sPSItemInfo(100000)));
    // The millions digit is already 1: a dish takes one sauce.
    EXPECT_FALSE(TPSTansy::Stackable(sPSItemInfo(1100100), sPSItemInfo(2000000)));
    // Cola is no plate, so food cannot be stacked on it.
    EXPECT_FALSE(TPSTansy::Stackable(sPSItemInfo(5), sPSItemInfo(1000)));
}

TEST_F(PSTansy, TakingEmptiesTheObjectOnlyOnARealVisit)
{
    // 11100 is part of this order, which lets the fried and grilled items below be joined.
    Order(1011100);
    TCounter counter(sPSItemInfo(1000), TPSTansy::kStartCell);
    // Set as 10000 and read back below as 10100: the hand stores the food together with its plate.
    mTansy->SetHand(1, sPSItemInfo(10000));

    // ProcessObject works on copies of her hands. With the last argument true it changes these
    // copies alone, which lets a visit be tried out beforehand.
    sPSItemInfo first = mTansy->GetItem(0), second = mTansy->GetItem(1);
    // Empties the sound log, so the check below sees the sounds of this call alone.
    TakeSounds();
    EXPECT_TRUE(mTansy->ProcessObject(&counter, first, second, true));
    EXPECT_EQ(first.code, 11100);
    EXPECT_EQ(counter.GetItem().code, 1000) << "a check touches no object";
    EXPECT_EQ(mTansy->GetItem(1).code, 10100) << "nor her hands";
    EXPECT_TRUE(TakeSounds().empty());

    // The check has already put the joined dish into the copies, so they are read again from her
    // real hands before the visit.
    first = mTansy->GetItem(0);
    second = mTansy->GetItem(1);
    EXPECT_TRUE(mTansy->ProcessObject(&counter, first, second, false));
    EXPECT_EQ(counter.GetItem().code, 0);
    // The message counts hands from one: index 0 is its hand 1. The dish was built on the plate at
    // index 1, and ends at index 0.
    EXPECT_EQ(mTansy->GetItem(0).code, 11100) << "the dish moves to hand 1";
    EXPECT_EQ(mTansy->GetItem(1).code, 0);
    EXPECT_EQ(CountSounds(TPSTansy::kTakeSound), 1);
}

TEST_F(PSTansy, PowerUpsAndTheJugglersDirtyDishes)
{
    // Kept to the end of the test, because she is handed a pointer to this kitchen's bin.
    auto kitchen = BuildKitchen(Record());
    mTansy->SetTrashBin(kitchen->bin);
    sPSItemInfo hearts(3);
    // The bonus sits beside the code: 1 cheers the guests, 2 below gives speed. The item is still
    // an ordinary code 3 plate to be dealt with.
    hearts.bonus = 1;
    TCounter table(hearts, TPSTansy::kStartCell);
    sPSItemInfo first, second;
    EXPECT_TRUE(mTansy->ProcessObject(&table, first, second, false));
    EXPECT_EQ(mTansy->GetItem(0).code, 3) << "without the upgrade the plate is carried";
    EXPECT_EQ(CountSounds(TPSTansy::kPowerUpSound), 1);
    EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), 1u);

    sPSItemInfo speed(1);
    speed.bonus = 2;
    TCounter till(speed, TPSTansy::kStartCell);
    // Hand 0 now holds the plate from the table, so the copies must be refreshed. The money is
    // taken without a hand, bonus included.
    first = mTansy->GetItem(0);
    second = mTansy->GetItem(1);
    EXPECT_TRUE(mTansy->ProcessObject(&till, first, second, false));
    EXPECT_GT(mTansy->GetSpeedBonusLeft(), 0.0f);
    EXPECT_TRUE(mTansy->GetSpeedSprite()->IsVisible());

    // The juggler: the dirty plate flies to the bin, her hands stay as they are.
    Record().mUpgTansy = 2;
    mTansy->Upgrade();
    mTansy->SetHand(0, sPSItemInfo());
    TCounter dirty(sPSItemInfo(3), TPSTansy::kStartCell);
    // Both copies start empty, so a plate left in her hands could come from this visit alone.
    first = second = sPSItemInfo();
    TakeSounds();
    EXPECT_TRUE(mTansy->ProcessObject(&dirty, first, second, false));
    // The visit succeeds with nothing in her hands; the plate has left the table as a flying
    // effect instead.
    EXPECT_EQ(mTansy->ItemCount(false), 0);
    EXPECT_EQ(dirty.GetItem().code, 0);
    EXPECT_EQ(TStorage<cFxFlyPlate>::Live().size(), 1u);
    EXPECT_EQ(CountSounds("audio/sfx/game/tansy_throw_out.ogg"), 1);
}

TEST_F(PSTansy, TheWarmerSwapsWithFullHandsAndThatCountsAsDone)
{
    // Must precede BuildKitchen, which builds the warmer from the record.
    Record().mUpgHeater = 1;
    auto kitchen = BuildKitchen(Record());
    TPSHolderSt& warmer = *kitchen->holder1;
    warmer.SetItem(sPSItemInfo(1100100));
    // Neither hand is free and neither item combines with 1100100, so a swap is the way left.
    Hands(10100, 5);
    sPSItemInfo first = mTansy->GetItem(0), second = mTansy->GetItem(1);
    EXPECT_TRUE(mTansy->ProcessObject(&warmer, first, second, false));
    // Traced: 10100 leaves hand 0 for the warmer, the 5 moves up from hand 1 to hand 0, and the
    // warmer's 1100100 lands in hand 1.
    EXPECT_EQ(mTansy->GetItem(0).code, 5);
    EXPECT_EQ(mTansy->GetItem(1).code, 1100100);
    EXPECT_EQ(warmer.GetItem().code, 10100);

    // A dirty plate would be lost on the warmer: no swap, and the visit fails.
    Hands(3, 5);
    first = mTansy->GetItem(0);
    second = mTansy->GetItem(1);
    EXPECT_FALSE(mTansy->ProcessObject(&warmer, first, second, false));
    EXPECT_EQ(warmer.GetItem().code, 10100);
    EXPECT_EQ(mTansy->GetItem(0).code, 3);
}

TEST_F(PSTansy, ClicksAreNumberedAndAFailedVisitDropsTheRest)
{
    auto kitchen = BuildKitchen(Record());
    std::vector<std::unique_ptr<TCounter>> counters;
    // Counter 1 alone holds something. The others are empty, so a visit to counter 0 is bound to
    // fail.
    for (int i = 0; i < 5; ++i)
        counters.push_back(std::make_unique<TCounter>(sPSItemInfo(i == 1 ? 9 : 0), TPoint(23 + i, 30)));
    for (auto& counter : counters)
        mTansy->AddObject(counter.get());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(counters[size_t(i)]->IsPointerShown()) << i;
    // One update moves the first click from the queue to the target, leaving 4 of the 5 queued.
    mTansy->Update(kDt);
    EXPECT_EQ(mTansy->GetTarget(), counters[0].get());
    EXPECT_EQ(mTansy->GetChain().size(), 4u);

    // The first counter holds nothing: taking fails, the queue and its marks go.
    ASSERT_LT(FramesUntil([&] { return mTansy->GetTarget() == nullptr; }), 3000);
    EXPECT_TRUE(mTansy->GetChain().empty());
    for (auto& counter : counters)
        EXPECT_FALSE(counter->IsPointerShown());
    // She walks there before the visit fails; an empty object is not turned down from afar.
    EXPECT_TRUE(OnCentre(mTansy->GetPosition(), TPoint(23, 30)));
    EXPECT_FALSE(mTansy->GetFullHandsText()->IsVisible()) << "her hands were empty";

    // Locked with a target (a tutorial's step), a click on what she is bound for is ignored, a
    // click ahead on another object is queued; without a target every click is queued.
    mTansy->mLocked = true;
    mTansy->AddObject(counters[1].get());
    mTansy->Update(kDt);
    ASSERT_EQ(mTansy->GetTarget(), counters[1].get());
    mTansy->AddObject(counters[1].get());
    EXPECT_TRUE(mTansy->GetChain().empty()) << "a double click on her target";
    mTansy->AddObject(counters[2].get());
    mTansy->AddObject(counters[2].get());
    EXPECT_EQ(mTansy->GetChain(), std::list<TPSGameObject*>{counters[2].get()}) << "one click ahead, taken once";
    // This has to clear her target as well as the queue: she is still locked, yet the next two
    // clicks on one counter are both kept.
    mTansy->DropChain();
    mTansy->AddObject(counters[2].get());
    mTansy->AddObject(counters[2].get());
    EXPECT_EQ(mTansy->GetChain().size(), 2u);
}

TEST_F(PSTansy, HandsFullShowsOnlyAtAnObjectThatHoldsSomething)
{
    Hands(1100, 10100);
    TCounter dessert(sPSItemInfo(9), TPSTansy::kStartCell);
    TCounter nothing(sPSItemInfo(), TPSTansy::kStartCell);
    mTansy->AddObject(&nothing);
    // Right after a click the target is still null and the object waits in the queue. Testing the
    // target alone would stop at 0 frames, before she had visited anything.
    FramesUntil([&] { return mTansy->GetTarget() == nullptr && mTansy->GetChain().empty(); }, 10);
    EXPECT_FALSE(mTansy->GetFullHandsText()->IsVisible());
    mTansy->AddObject(&dessert);
    FramesUntil([&] { return mTansy->GetFullHandsText()->IsVisible(); }, 10);
    ASSERT_TRUE(mTansy->GetFullHandsText()->IsVisible());
    // It stays two seconds, then fades in half a second.
    const int shown = FramesUntil([&] { return !mTansy->GetFullHandsText()->IsVisible(); }, 600);
    // Two seconds shown plus half a second of fading make 2.5; the tolerance absorbs whole frames.
    EXPECT_NEAR(shown * kDt, 2.5f, 0.1f);
}

// Routes over a small grid: points at the turns only, the target last.
TEST_F(PSTansy, WalksHerRouteTurnByTurnAndActsWhereSheStandsWithoutOne)
{
    // The loaded floor is replaced by an L: row 15 from x 23 to 30, then column 30 down to y 20.
    // With one corner, the route is that corner and the target.
    TWalkGrid& grid = mTansy->GetGrid();
    grid.Clear();
    for (int x = 23; x <= 30; ++x)
        grid.SetWalkable(TPoint(x, 15), true);
    for (int y = 15; y <= 20; ++y)
        grid.SetWalkable(TPoint(30, y), true);
    ASSERT_TRUE(mTansy->CalcPath(TPoint(30, 20)));
    EXPECT_EQ(Cells(mTansy->GetPath()), (std::vector<TPoint>{TPoint(30, 15), TPoint(30, 20)}));
    // A control point in a blocked cell beside the floor is reached; one outside the grid or
    // cut off is not.
    EXPECT_TRUE(mTansy->CalcPath(TPoint(31, 20)));
    EXPECT_FALSE(mTansy->CalcPath(TPoint(40, 40)));
    EXPECT_FALSE(mTansy->CalcPath(TPoint(70, 15)));
    // A failed search leaves no path behind, not even the one found just before it.
    EXPECT_TRUE(mTansy->GetPath().empty());

    TCounter dessert(sPSItemInfo(9), TPoint(30, 20));
    mTansy->AddObject(&dessert);
    // The first update makes the counter her target; by the second she is on her way.
    mTansy->Update(kDt);
    mTansy->Update(kDt);
    EXPECT_EQ(mTansy->GetState(), TPSTansy::kRight);
    ASSERT_LT(FramesUntil([&] { return mTansy->GetState() == TPSTansy::kDown; }), 600);
    ASSERT_LT(FramesUntil([&] { return dessert.GetItem().code == 0; }), 600);
    EXPECT_TRUE(OnCentre(mTansy->GetPosition(), TPoint(30, 20)));
    EXPECT_EQ(mTansy->GetItem(0).code, 9);

    TCounter cutOff(sPSItemInfo(5), TPoint(50, 40));
    mTansy->AddObject(&cutOff);
    // Three frames are too few for a walk, so an emptied counter shows that she acted on the spot.
    FramesUntil([&] { return cutOff.GetItem().code == 0; }, 3);
    EXPECT_EQ(cutOff.GetItem().code, 0) << "taken from where she stands";
    EXPECT_TRUE(OnCentre(mTansy->GetPosition(), TPoint(30, 20)));
}

// With a real guest seated: the order she carries blinks until a visit to the bin would throw it
// away, and a hearts plate cheers every seated guest.
class PSTansyServing : public PSRestaurantTest {
protected:
    void SetUp() override
    {
        PSRestaurantTest::SetUp();
        BuildSeats({0});
        BuildQueue(R"(<line1><customer1 type="0" color="1" count="1" order_1="5" time="1" abs_time="1"/></line1>)");
        // This is the restaurant fixture's stepping, which moves the guests; the heroine does not
        // exist yet. The guest must be waiting in line before it can be picked up.
        FramesUntil([&] { return mQueue->GetSlot(0) && mQueue->GetSlot(0)->GetCustomers().front()->GetState() ==
                                                         TPSCustomer::kWait; });
        ASSERT_NE(mQueue->GetSlot(0), nullptr);
        mGuest = mQueue->GetSlot(0)->GetCustomers().front();
        // The guest is seated as a player would do it: pressed on its body, carried to the seat
        // and let go there.
        Press(Body(mGuest->GetPosition()));
        Move(Seat(*mSeats[0]));
        Release();
        // The order appears some time after seating, and the heroine is created once the seat has
        // a dish to report.
        FramesUntil([&] { return mGuest->GetItem().code == 100100; });
        mTansy = TPSTansy::Create();
        mTansy->AddCustomerPlace(mSeats[0].get());
    }
    void TearDown() override
    {
        mTansy.reset();
        PSRestaurantTest::TearDown();
    }
    // Not owned: taken from its group while it stood in the queue.
    TPSCustomer* mGuest = nullptr;
    std::unique_ptr<TPSTansy> mTansy;
};

TEST_F(PSTansyServing, HerDishMakesItsGuestBlinkAndAHeartsPlateCheersTheRoom)
{
    // The waits in SetUp can run out without failing, so the order is confirmed here first.
    ASSERT_EQ(mGuest->GetItem().code, 100100);
    mTansy->Update(kDt);
    EXPECT_FALSE(mGuest->IsOrderBlinking());
    mTansy->SetHand(0, sPSItemInfo(100100));
    mTansy->Update(kDt);
    EXPECT_TRUE(mGuest->IsOrderBlinking());

    // Queued to the bin, the dish would be thrown away: no blink.
    auto bin = TPSTrashSt::Create();
    mTansy->SetHand(1, sPSItemInfo(22));
    mTansy->AddObject(bin.get());
    mTansy->AddObject(mSeats[0].get());
    mTansy->DropChain();
    mTansy->AddObject(bin.get());
    // Called directly instead of through Update, so the blink is worked out from the queue while
    // she stays where she is and the bin stays unvisited.
    mTansy->SetOrdersBlink();
    EXPECT_TRUE(mGuest->IsOrderBlinking()) << "the bin takes the burnt item first";
    mTansy->SetHand(1, sPSItemInfo());
    mTansy->SetOrdersBlink();
    EXPECT_FALSE(mGuest->IsOrderBlinking()) << "with nothing else to throw, the dish goes";
    mTansy->DropChain();

    // Waits for the guest to lose patience, so that the gain of 4 checked below has room: from 6
    // hearts, for example, to 10.
    FramesUntil([&] { return mGuest->GetHearts() <= 6; });
    const int hearts = mGuest->GetHearts();
    ASSERT_LE(hearts, 6);
    sPSItemInfo plate(3);
    plate.bonus = 1;
    TCounter table(plate, TPSTansy::kStartCell);
    sPSItemInfo first, second;
    mTansy->SetHand(0, sPSItemInfo());
    mTansy->SetHand(1, sPSItemInfo());
    EXPECT_TRUE(mTansy->ProcessObject(&table, first, second, false));
    EXPECT_EQ(mGuest->GetHearts(), hearts + 4);
    EXPECT_EQ(CountSounds(TPSTansy::kPowerUpSound), 1);
}

// Every cell she or the apprentice must reach on the pirate ship is connected to her start.
TEST(PSTansyContent, TheDeckReachesEveryControlPoint)
{
    const std::filesystem::path assets = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    TiXmlDocument path;
    ASSERT_TRUE(path.LoadFile((assets / "config/levels/path1.xml").string().c_str()));
    TWalkGrid grid;
    grid.Load(path.RootElement());

    std::vector<std::pair<std::string, TPoint>> goals = {{"apprentice home", {61, 36}}, {"apprentice exit", {69, 36}}};
    // A lambda cannot name itself, so it is passed in as self; the explicit void return type is
    // what lets the body call it before its type would be deduced.
    const auto collect = [&goals](const TiXmlElement* element, const std::string& file, auto& self) -> void {
        for (; element; element = element->NextSiblingElement()) {
            // An element with control_pnt_x is taken to have control_pnt_y as well.
            if (const char* x = element->Attribute("control_pnt_x"))
                goals.push_back({file + " " + element->Value(), {atoi(x), atoi(element->Attribute("control_pnt_y"))}});
            // Controls can be nested at any depth. A missing child is null and ends the inner loop
            // at once.
            self(element->FirstChildElement(), file, self);
        }
    };
    // rfind from position 0 tests for the prefix, so files whose names start with "o_" are read
    // and the rest are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "config/pirate_ship"))
        if (entry.path().filename().string().rfind("o_", 0) == 0) {
            TiXmlDocument document;
            ASSERT_TRUE(document.LoadFile(entry.path().string().c_str())) << entry.path();
            collect(document.RootElement(), entry.path().filename().string(), collect);
        }
    // Guards against an empty pass: two goals are written in above, so at least 19 must come from
    // the files.
    ASSERT_GT(goals.size(), 20u);
    for (const auto& [name, cell] : goals) {
        std::list<TVec2> route;
        // CalcPath also accepts a blocked cell beside the floor, so a control point on an object's
        // edge counts as reached. EXPECT lets one run name each goal that is cut off.
        EXPECT_TRUE(grid.CalcPath(TPSTansy::kStartCell, cell, route)) << name << " (" << cell.x << ", " << cell.y << ")";
    }
}

} // namespace
} // namespace pirate_test
