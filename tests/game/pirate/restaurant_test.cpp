// The pirate restaurant over the built content: the arrival schedule and the waiting line, a
// guest's life from the line to its table's clearing, the seating test and its hints, the
// tables' colour streak and the neighbour links, stepped in the level's order at a fixed frame
// time and dragged through the queue's mouse operations.
#include "game/pirate/restaurant_fixture.h"

#include "framework/sprite_text.h"
#include "pirate/cloud.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/item.h"
#include "pirate/kitchen_processor.h"
#include "pirate/place_holder.h"
#include "pirate/plate.h"
#include "pirate/room.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "render/animated_sprite.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <string>

namespace pirate_test {
namespace {

// A snack order (order 4), a dish order (order 5: 100100) and a red customer of type 1 (kind 1).
constexpr const char* kOneGuest =
    R"(<line1><customer1 type="0" color="1" count="1" order_1="5" time="1" abs_time="1"/></line1>)";

class PSRestaurant : public PSRestaurantTest {
protected:
    TPSCustomerGroup* Slot(int i) const { return mQueue->GetSlot(i); }
    TPSCustomer* FirstIn(int slot) const { return Slot(slot) ? Slot(slot)->GetCustomers().front() : nullptr; }
    // A guest of kind 0 and that colour, built and appearing as the queue builds it.
    static TPSCustomer* NewGuest(int colour)
    {
        auto* customer = new TPSCustomer;
        customer->SetCustomerType(0);
        customer->SetColor(colour);
        customer->mOrder = 100100;
        customer->Init();
        customer->SetState(TPSCustomer::kAppear);
        return customer;
    }
    TLevelData& Record() const { return TUserData::GetInstance()->mCurrentRecord; }
};

TEST_F(PSRestaurant, EachEntryWaitsItsOwnTimeAfterThePreviousGroup)
{
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="1" time="2" abs_time="1"/>
        <customer2 type="1" color="2" count="1" time="3" abs_time="2"/>
        <customer3 type="1" color="0" count="1" time="0.5" abs_time="3"/>
      </line1>)");
    const int first = FramesUntil([&] { return Slot(0) != nullptr; });
    EXPECT_NEAR(first, 120, 2);
    const int second = FramesUntil([&] { return Slot(0) && Slot(0)->GetCustomers().front()->GetColor() == 2; });
    EXPECT_NEAR(second, 180, 2);
    // The colour-0 entry never comes.
    EXPECT_EQ(mQueue->GetNextEntry(), nullptr);
    EXPECT_EQ(mQueue->GetSchedule().size(), 2u);
}

TEST_F(PSRestaurant, AGroupOfTwoTakesItsSecondMemberFromTheNextEntry)
{
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="2" order_1="4" time="1" abs_time="1"/>
        <customer2 type="3" color="3" count="1" order_1="0" order_2="2" time="9" abs_time="2"/>
        <customer3 type="2" color="4" count="1" time="1" abs_time="3"/>
      </line1>)");
    FramesUntil([&] { return Slot(0) != nullptr; });
    const auto& members = Slot(0)->GetCustomers();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->GetCustomerType(), 1);
    EXPECT_EQ(members[0]->mOrder, PSCode::kSnack);
    EXPECT_TRUE(members[0]->mCountsPenalty);
    // The second entry's type 3 is kind 7 on the ship; its first non-zero order counts.
    EXPECT_EQ(members[1]->GetCustomerType(), TPSCustomer::kCelebrity);
    EXPECT_EQ(members[1]->GetColor(), 3);
    EXPECT_EQ(members[1]->mOrder, PSCode::kCola);
    EXPECT_FALSE(members[1]->mCountsPenalty);
    ASSERT_NE(mQueue->GetNextEntry(), nullptr);
    EXPECT_EQ(mQueue->GetNextEntry()->color, 4);
    EXPECT_EQ(CountSounds("audio/sfx/game/person_appears2.ogg"), 1);
}

TEST_F(PSRestaurant, AFullLineHoldsTheNextGroupAndALockStopsTheCountdown)
{
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="1" time="0.1" abs_time="1"/>
        <customer2 type="1" color="1" count="1" time="0.1" abs_time="2"/>
        <customer3 type="1" color="1" count="1" time="0.1" abs_time="3"/>
        <customer4 type="1" color="5" count="1" time="0.1" abs_time="4"/>
      </line1>)");
    FramesUntil([&] { return Slot(2) != nullptr; });
    ASSERT_EQ(mQueue->GetSlotCount(), 3);
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_NE(mQueue->GetNextEntry(), nullptr);
    EXPECT_EQ(mQueue->GetNextEntry()->color, 5);
    EXPECT_LE(mQueue->GetNextEntry()->countdown, 0.0f);

    // The last group leaves the line: the waiting group comes the next frame, and the gap of
    // the group behind it closes one slot per frame.
    mQueue->GetSlot(2)->GetCustomers().front()->DecreaseMood(10);
    FramesUntil([&] { return Slot(0) && FirstIn(0)->GetColor() == 5; }, 200);
    EXPECT_EQ(FirstIn(0)->GetColor(), 5);

    mQueue->mLocked = true;
    BuildQueue(R"(<line1><customer1 type="1" color="1" count="1" time="0.5" abs_time="1"/></line1>)");
    mQueue->mLocked = true;
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_FLOAT_EQ(mQueue->GetNextEntry()->countdown, 0.5f);
}

TEST_F(PSRestaurant, ForceCustomerBringsTwoGroupsInOneFrame)
{
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="1" time="5" abs_time="1"/>
        <customer2 type="1" color="2" count="1" time="3" abs_time="2"/>
      </line1>)");
    mQueue->ForceCustomer(2);
    ASSERT_NE(Slot(1), nullptr);
    EXPECT_EQ(FirstIn(1)->GetColor(), 1);
    EXPECT_EQ(FirstIn(0)->GetColor(), 2);
    EXPECT_EQ(mQueue->GetNextEntry(), nullptr);
}

TEST_F(PSRestaurant, SchedulesOutsideTheLimitsAreCutToSize)
{
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="0" time="0.1" abs_time="1"/>
        <customer2 type="1" color="2" count="3" time="0.1" abs_time="2"/>
        <customer3 type="1" color="3" count="1" time="0.1" abs_time="3"/>
        <customer4 type="1" color="4" count="2" time="0.1" abs_time="4"/>
        <customer5 type="1" color="-2" count="1" time="0.1" abs_time="5"/>
        <customer6 type="1" color="9" count="1" time="0.1" abs_time="6"/>
      </line1>)");
    mQueue->ForceCustomer(3);
    // Count 0 is skipped; count 3 comes as two; a negative colour never comes, so the next group
    // takes the entry after it, whose colour above 5 comes as 5. The schedule then runs out.
    EXPECT_EQ(Slot(2), nullptr);
    ASSERT_NE(Slot(1), nullptr);
    ASSERT_EQ(Slot(1)->GetCustomers().size(), 2u);
    EXPECT_EQ(FirstIn(1)->GetColor(), 2);
    EXPECT_EQ(Slot(1)->GetCustomers()[1]->GetColor(), 3);
    ASSERT_EQ(Slot(0)->GetCustomers().size(), 2u);
    EXPECT_EQ(FirstIn(0)->GetColor(), 4);
    EXPECT_EQ(Slot(0)->GetCustomers()[1]->GetColor(), 5);
    EXPECT_EQ(mQueue->GetNextEntry(), nullptr);
}

TEST_F(PSRestaurant, AGuestIsSeatedServedPaysAndIsCleared)
{
    BuildSeats({0, 0});
    BuildQueue(kOneGuest);
    FramesUntil([&] { return Slot(0) && FirstIn(0)->GetState() == TPSCustomer::kWait; });
    TPSCustomer* guest = FirstIn(0);
    ASSERT_NE(guest, nullptr);

    // Dragged over a free seat, the guest shows itself seated there; released, it sits.
    Press(Body(guest->GetPosition()));
    Move(Seat(*mSeats[0]));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kPreview);
    EXPECT_EQ(mSeats[0]->GetChairState(), TPSCustomerPlace::kChairTaken);
    Release();
    EXPECT_EQ(mSeats[0]->GetCustomer(), guest);
    EXPECT_EQ(guest->GetState(), TPSCustomer::kReadMenu);
    EXPECT_EQ(guest->GetColor(), 1);
    EXPECT_EQ(mSeats[0]->GetColor(), 1);
    Frame();
    EXPECT_EQ(Slot(0), nullptr);

    // It orders; the bubble shows nothing until it has faded in.
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitDish; });
    EXPECT_EQ(guest->GetItem().code, 0);
    EXPECT_TRUE(TPSKitchenProcessor::GetInstance()->IsInList(100000));
    FramesUntil([&] { return guest->GetItem().code != 0; });
    EXPECT_EQ(guest->GetItem().code, 100100);

    sPSItemInfo hand1(200100), hand2;
    EXPECT_FALSE(mSeats[0]->AquireTansyItem(hand1, hand2, false));
    EXPECT_EQ(hand1.code, 200100);
    // A code that differs by ten million is the ordered dish.
    hand1 = sPSItemInfo(10100100);
    EXPECT_FALSE(mSeats[0]->AquireTansyItem(hand1, hand2, false)) << "the seat compares whole codes";
    EXPECT_TRUE(guest->SetItem(sPSItemInfo(10100100)));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kEatDish);
    EXPECT_FALSE(TPSKitchenProcessor::GetInstance()->IsInList(100000));
    const int afterDeliver = Score();
    EXPECT_GT(afterDeliver, 0);

    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitPay; });
    EXPECT_EQ(guest->GetItem().code, PSCode::kMoney);
    EXPECT_EQ(guest->GetPlate().GetItem().code, PSCode::kDirtyPlate);
    // The heroine takes the money and hands the empty item.
    EXPECT_TRUE(mSeats[0]->SetItem(sPSItemInfo()));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kLeaveHappy);
    EXPECT_GT(Score(), afterDeliver);
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kGoneDirty; });
    EXPECT_EQ(mSeats[0]->GetItem().code, PSCode::kDirtyPlate);
    EXPECT_TRUE(mSeats[0]->DirtyPlate());
    EXPECT_TRUE(mSeats[0]->SetItem(sPSItemInfo()));
    Frame();
    EXPECT_EQ(mSeats[0]->GetCustomer(), nullptr);
    EXPECT_EQ(mSeats[0]->GetChairState(), TPSCustomerPlace::kChairFree);
    EXPECT_EQ(Record().mCustomersServed, 1);
}

TEST_F(PSRestaurant, PatienceTicksEveryTwoToThreeSecondsInLine)
{
    BuildQueue(kOneGuest);
    FramesUntil([&] { return Slot(0) && FirstIn(0)->GetState() == TPSCustomer::kWait; });
    TPSCustomer* guest = FirstIn(0);
    EXPECT_FLOAT_EQ(guest->GetStandWait().mMin, 2.0f);
    EXPECT_FLOAT_EQ(guest->GetStandWait().mMax, 3.0f);
    const int lost = FramesUntil([&] { return guest->GetHearts() < 10; });
    EXPECT_GE(lost, 119);
    EXPECT_LE(lost, 181);
    // Unseated, it leaves the line angry: a penalty, counted as lost in line.
    FramesUntil([&] { return Slot(0) == nullptr; });
    EXPECT_EQ(Record().mCustomersLostOnQueue, 1);
}

TEST_F(PSRestaurant, NoHeartsLeftWhilePayingLeavesAngryWithAPenalty)
{
    BuildSeats({0, 0});
    TPSCustomer* guest = NewGuest(1);
    mSeats[0]->SetCustomer(guest);
    Record().mLevelScore = 1000;
    guest->SetState(TPSCustomer::kWaitPay);
    guest->DecreaseMood(10);
    EXPECT_EQ(guest->GetState(), TPSCustomer::kLeaveAngry);
    EXPECT_EQ(Score(), 1000 - 50);
    EXPECT_EQ(Record().mCustomersLostOnTable, 1);
}

// Unlike worlds 2 to 6, where the lock also stops the reading, the ship's guest reads on under a
// lock on ordering and orders in the first frame after it lifts.
TEST_F(PSRestaurant, AGuestLockedAtTheMenuReadsOnAndOrdersTheFrameTheLockLifts)
{
    BuildSeats({0, 0});
    TPSCustomer* guest = NewGuest(1);
    mSeats[0]->SetCustomer(guest);
    guest->SetState(TPSCustomer::kReadMenu);
    guest->mDenyOrder = true;
    for (int frame = 0; frame < 400; ++frame) // the menu takes 3 to 5 s
        Frame();
    EXPECT_EQ(guest->GetState(), TPSCustomer::kReadMenu);
    guest->mDenyOrder = false;
    Frame();
    EXPECT_EQ(guest->GetState(), TPSCustomer::kWaitDish);
}

TEST_F(PSRestaurant, ColoursOutsideTheirRangeChangeNothing)
{
    // Coloured before its first state, a guest has no picture to show yet.
    TPSCustomer guest;
    guest.SetColor(3);
    EXPECT_EQ(guest.GetBody().GetTexture(), nullptr);
    guest.SetCustomerType(1);
    guest.Init();
    guest.SetState(TPSCustomer::kAppear);
    EXPECT_NE(guest.GetBody().GetTexture(), nullptr);
    // A seat keeps its colour when asked for one outside 0 to 6.
    BuildSeats({2});
    mSeats[0]->SetColor(9);
    mSeats[0]->SetColor(-1);
    EXPECT_EQ(mSeats[0]->GetColor(), 2);
}

TEST_F(PSRestaurant, CoffeeGoesBeforeTheDishAndPayingOrDirtyTablesTakeNothing)
{
    BuildSeats({0, 0});
    TPSCustomer* guest = NewGuest(1);
    mSeats[0]->SetCustomer(guest);
    FramesUntil([&] { return guest->GetItem().code == 100100; });
    sPSItemInfo coffee(PSCode::kCoffee), dish(100100);
    EXPECT_TRUE(mSeats[0]->AquireTansyItem(coffee, dish, false));
    EXPECT_EQ(coffee.code, 0);
    EXPECT_EQ(dish.code, 100100);
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitDish; });
    EXPECT_TRUE(mSeats[0]->AquireTansyItem(coffee, dish, false));
    EXPECT_EQ(dish.code, 0);
    EXPECT_EQ(guest->GetState(), TPSCustomer::kEatDish);
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitPay; });
    sPSItemInfo food(200100), nothing;
    EXPECT_FALSE(mSeats[0]->AquireTansyItem(food, nothing, false));
    EXPECT_EQ(food.code, 200100);
}

TEST_F(PSRestaurant, TheCelebrityHasHisPhotoTakenWithANeighbour)
{
    BuildSeats({0, 0});
    TPSCustomer* fan = NewGuest(1);
    auto* celebrity = new TPSCustomer;
    celebrity->SetCustomerType(TPSCustomer::kCelebrity);
    celebrity->SetColor(1);
    celebrity->mOrder = 100100;
    celebrity->Init();
    celebrity->SetState(TPSCustomer::kAppear);
    mSeats[0]->SetCustomer(fan);
    mSeats[1]->SetCustomer(celebrity);
    TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
    fan->DecreaseMood(4);
    // The fan reads the menu: a qualifying partner once the photo delay (6 to 10 s) has passed.
    fan->mDenyOrder = true;
    celebrity->mDenyOrder = true;
    const int frames = FramesUntil([&] { return celebrity->GetState() == TPSCustomer::kPhoto; }, 700);
    EXPECT_GE(frames, 359);
    ASSERT_EQ(celebrity->GetState(), TPSCustomer::kPhoto);
    EXPECT_EQ(fan->GetState(), TPSCustomer::kPhoto);
    EXPECT_EQ(CountSounds("audio/sfx/game/person_shoot.ogg"), 1);
    // The heroine takes the photo: both go back to what they did, two hearts happier.
    const int hearts = fan->GetHearts();
    FramesUntil([&] { return mSeats[0]->GetItem().code == PSCode::kPhoto || mSeats[1]->GetItem().code == PSCode::kPhoto; }, 60);
    sPSItemInfo none1, none2;
    EXPECT_TRUE(mSeats[1]->AquireTansyItem(none1, none2, false));
    EXPECT_EQ(CountSounds("audio/sfx/game/tansy_shoot.ogg"), 1);
    for (TPSCustomer* guest : {celebrity, fan}) {
        EXPECT_EQ(guest->GetState(), TPSCustomer::kGlad);
        EXPECT_EQ(guest->GetOldState(), TPSCustomer::kReadMenu);
    }
    EXPECT_EQ(fan->GetHearts(), hearts + 2);
    EXPECT_FALSE(fan->GetCloud().IsOrderBlinking());
}

TEST_F(PSRestaurant, CoffeeForAGuestWaitingForDessertIsTakenAsPayment)
{
    BuildSeats({0, 0});
    TPSCustomer* guest = NewGuest(1);
    mSeats[0]->SetCustomer(guest);
    guest->SetState(TPSCustomer::kWaitDessert);
    const int before = Score();
    EXPECT_TRUE(guest->SetItem(sPSItemInfo(PSCode::kCoffee)));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kLeaveHappy);
    EXPECT_GT(Score(), before);
}

TEST_F(PSRestaurant, APowerUpGoesWithTheDirtyDishOfAHappyGuest)
{
    BuildSeats({0, 0});
    TPSCustomer* guest = NewGuest(1);
    mSeats[0]->SetCustomer(guest);
    guest->mBonus = 1;
    FramesUntil([&] { return guest->GetItem().code == 100100; });
    ASSERT_TRUE(guest->SetItem(sPSItemInfo(100100)));
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitPay; });
    EXPECT_TRUE(guest->IsBonusShown());
    EXPECT_TRUE(guest->GetBonusSprite().IsVisible());
    // A dirty plate stays on the table: the money carries no power-up, the plate does.
    EXPECT_EQ(guest->GetItem().bonus, 0);
    EXPECT_TRUE(mSeats[0]->SetItem(sPSItemInfo()));
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kGoneDirty; });
    EXPECT_EQ(guest->GetItem().code, PSCode::kDirtyPlate);
    EXPECT_EQ(guest->GetItem().bonus, 1);
    // Cleared with the power-up: the seat's answer says the heroine took more than the plate.
    EXPECT_FALSE(mSeats[0]->GetCustomer()->SetItem(sPSItemInfo()));
    EXPECT_EQ(guest->GetState(), TPSCustomer::kGone);
}

TEST_F(PSRestaurant, TheBigGuestOrdersASecondTimeOnlyOnce)
{
    BuildSeats({0, 0});
    auto* guest = new TPSCustomer;
    guest->SetCustomerType(TPSCustomer::kBig);
    guest->SetColor(1);
    guest->mOrder = 100100;
    guest->Init();
    guest->SetState(TPSCustomer::kAppear);
    mSeats[0]->SetCustomer(guest);
    // The ship has no kind 6 of its own: its times read as 0 (patience too, so the test keeps its
    // hearts), the meal ends at once and the missing "double_order" lets it order again.
    guest->mDenyDecreaseMood = true;
    FramesUntil([&] { return guest->GetItem().code == 100100; });
    ASSERT_TRUE(guest->SetItem(sPSItemInfo(100100)));
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitDish || guest->GetState() == TPSCustomer::kWaitPay; });
    ASSERT_EQ(guest->GetState(), TPSCustomer::kWaitDish);
    const int second = guest->mOrder;
    EXPECT_TRUE(second == 100000 || second == PSCode::kSnack || second == PSCode::kCola) << second;
    FramesUntil([&] { return guest->GetItem().code != 0; });
    ASSERT_TRUE(guest->SetItem(sPSItemInfo(guest->GetItem().code)));
    FramesUntil([&] { return guest->GetState() == TPSCustomer::kWaitDish || guest->GetState() == TPSCustomer::kWaitPay; });
    EXPECT_EQ(guest->GetState(), TPSCustomer::kWaitPay);
}

TEST_F(PSRestaurant, APairHeldByItsFirstPreviewsItOnThePartnerSeatFirst)
{
    BuildSeats({0, 0});
    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="2" time="0.1" abs_time="1"/>
        <customer2 type="1" color="1" count="1" time="0.1" abs_time="2"/>
      </line1>)");
    mQueue->ForceCustomer(1);
    FramesUntil([&] { return FirstIn(0)->GetState() == TPSCustomer::kWait; });
    TPSCustomerGroup* pair = Slot(0);
    TPSCustomer* held = pair->GetCustomers().front();
    Press(Body(held->GetPosition()));
    Move(Seat(*mSeats[0]));
    // The seat of the member behind the held one goes in front of the arrangement.
    ASSERT_EQ(pair->GetCurrPlates().size(), 2u);
    EXPECT_EQ(pair->GetCurrPlates()[0], mSeats[1].get());
    EXPECT_EQ(pair->GetCurrPlates()[1], mSeats[0].get());
    EXPECT_EQ(pair->GetGrabCustomer(), 0);
    // The next move over the same seat brings the held member onto it.
    Move(Seat(*mSeats[0]));
    EXPECT_EQ(pair->GetGrabCustomer(), 1);
    EXPECT_EQ(pair->GetCustomers()[1], held);
    Release();
    EXPECT_EQ(mSeats[0]->GetCustomer(), held);
}

TEST_F(PSRestaurant, TheSeatingHintsSayWhyATableDoesNotFit)
{
    BuildSeats({0, 0, 0, 0});
    // Seat 2 is taken; seat 3's guest has gone and left its plate.
    mSeats[1]->SetCustomer(NewGuest(1));
    TPSCustomer* gone = NewGuest(1);
    mSeats[2]->SetCustomer(gone);
    gone->GetPlate().SetItem(PSCode::kDirtyPlate, false);
    gone->SetState(TPSCustomer::kLeaveHappy);
    FramesUntil([&] { return gone->GetState() == TPSCustomer::kGoneDirty; });

    BuildQueue(R"(<line1>
        <customer1 type="1" color="1" count="1" time="0.1" abs_time="1"/>
        <customer2 type="1" color="1" count="2" time="0.1" abs_time="2"/>
        <customer3 type="1" color="1" count="1" time="0.1" abs_time="3"/>
      </line1>)");
    mQueue->ForceCustomer(2);
    FramesUntil([&] { return FirstIn(0)->GetState() == TPSCustomer::kWait; });
    TPSCustomerGroup* single = Slot(1);
    TPSCustomerGroup* pair = Slot(0);

    struct Case {
        TPSCustomerGroup* group;
        int seat;
        int line;
        TPSCustomerGroup::eHint hint;
    };
    const Case cases[] = {
        {single, 1, 0, TPSCustomerGroup::kHintOneSeat},   // seat 2 is taken
        {single, 2, 0, TPSCustomerGroup::kHintClearDishes}, // seat 3 waits to be cleared
        {pair, 0, 0, TPSCustomerGroup::kHintTwoSeats},    // seat 1's partner is taken
        {single, 3, 2, TPSCustomerGroup::kHintNumber},  // the guest wants seat 2
    };
    for (const Case& c : cases) {
        TPSCustomer* held = c.group->GetCustomers().front();
        held->mLine = c.line;
        Press(Body(held->GetPosition()));
        Move(Seat(*mSeats[size_t(c.seat)]));
        EXPECT_EQ(c.group->GetShownHint(), c.hint) << "seat " << c.seat + 1;
        EXPECT_EQ(held->GetState(), TPSCustomer::kWait);
        Release();
        held->mLine = 0;
        EXPECT_EQ(c.group->GetGrabCustomer(), -1);
        EXPECT_EQ(c.group->GetShownHint(), c.hint) << "the ship leaves the hint to the next mouse move";
    }
    // The hint box follows the cursor, 70 pixels above it, whether a hint shows or not.
    const TSpriteText& hint = single->GetHint(TPSCustomerGroup::kHintOneSeat);
    const CV50::TPoint at = Seat(*mSeats[3]);
    EXPECT_EQ(hint.mLeft, at.x - 150);
    EXPECT_EQ(hint.mTop, at.y - 170);
}

TEST_F(PSRestaurant, SameColouredGuestsBuildTheTablesStreak)
{
    BuildSeats({0, 0, 2, 2});
    std::vector<int> colourBonuses;
    int before = Score();
    const auto seat = [&](int index, int colour) {
        TPSCustomer* guest = NewGuest(colour);
        mSeats[size_t(index)]->SetCustomer(guest);
        colourBonuses.push_back(Score() - before);
        before = Score();
        return guest;
    };
    // Three reds at a gray table: the first repaints it, then streaks 1 and 2 (color = 20).
    for (int i = 0; i < 3; ++i) {
        TPSCustomer* guest = seat(0, 1);
        EXPECT_EQ(mSeats[0]->GetColor(), 1);
        EXPECT_FALSE(mSeats[0]->GetNumsSprite().IsVisible()) << "the streak shows only while the seat is free";
        guest->SetState(TPSCustomer::kGone);
        Frame();
        ASSERT_EQ(mSeats[0]->GetCustomer(), nullptr);
        EXPECT_EQ(mSeats[0]->GetNumsSprite().IsVisible(), i > 0);
        if (i > 0) {
            EXPECT_EQ(mSeats[0]->GetNumsSprite().GetCurrentFrame(), i - 1);
        }
    }
    EXPECT_EQ(colourBonuses, (std::vector<int>{0, 20, 40}));
    // A blue guest repaints and restarts the streak; a guest without colour at a green table
    // takes the table's colour and earns the bonus.
    colourBonuses.clear();
    seat(0, 3)->SetState(TPSCustomer::kGone);
    EXPECT_EQ(mSeats[0]->GetColor(), 3);
    EXPECT_EQ(mSeats[0]->GetColorChain(), 1);
    EXPECT_EQ(seat(2, 0)->GetColor(), 2);
    EXPECT_EQ(colourBonuses, (std::vector<int>{0, 20}));
    // The even seat is mirrored and its guest faces left.
    EXPECT_TRUE(mSeats[1]->IsMirrored());
    EXPECT_TRUE(seat(1, 1)->IsLeftDir());
}

TEST_F(PSRestaurant, NeighboursLinkAcrossTablesAndUnlinkWhenOneLeaves)
{
    BuildSeats({0, 0, 0, 0, 0});
    TPSCustomer* guests[5];
    for (int i = 0; i < 5; ++i) {
        guests[i] = NewGuest(1);
        mSeats[size_t(i)]->SetCustomer(guests[i]);
    }
    TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
    EXPECT_EQ(guests[2]->GetNeighbourUp(), guests[1]);
    EXPECT_EQ(guests[2]->GetNeighbourDown(), guests[3]);
    EXPECT_EQ(guests[1]->GetNeighbourDown(), guests[2]);
    EXPECT_EQ(guests[0]->GetNeighbourUp(), nullptr);

    guests[2]->SetState(TPSCustomer::kLeaveHappy);
    EXPECT_EQ(guests[2]->GetNeighbourUp(), nullptr);
    EXPECT_EQ(guests[2]->GetNeighbourDown(), nullptr);
    EXPECT_EQ(guests[1]->GetNeighbourDown(), nullptr);
    EXPECT_EQ(guests[3]->GetNeighbourUp(), nullptr);
}

// Whether the sprite shows the named picture (its texture's name holds it).
bool Shows(const std::shared_ptr<CV50::TSprite>& sprite, const char* picture)
{
    const std::string name = sprite->GetTexture() ? sprite->GetTexture()->GetName().get_utf8() : "";
    return name.find(picture) != std::string::npos;
}

TEST_F(PSRestaurant, TheRoomShowsOneTablePerTwoPlacesAndTheUpgradesBought)
{
    struct Case {
        int places;
        bool tables[3];
    };
    for (const Case& c : {Case{1, {true, false, false}}, Case{4, {true, true, false}}, Case{5, {true, true, true}}}) {
        std::string places = "<places>";
        for (int i = 1; i <= c.places; ++i)
            places += "<place" + std::to_string(i) + "/>";
        BuildQueue((places + "</places>").c_str());
        TPSRoom01 room;
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(room.GetCustomerTable(n)->GetTexture() != nullptr, c.tables[n]) << c.places << " places";
    }
    // Nothing bought: the first wall and floor, the counter, no warmer tables.
    {
        TPSRoom01 room;
        EXPECT_TRUE(Shows(room.GetWall(), "wall01"));
        EXPECT_TRUE(Shows(room.GetFloor(), "floor01"));
        EXPECT_TRUE(Shows(room.GetCounter(), "counter1"));
        EXPECT_EQ(room.GetFoodHolderTable(0)->GetTexture(), nullptr);
    }
    TLevelData& r = Record();
    r.mUpgWall = r.mUpgFloor = 2;
    r.mCounters = 2;
    r.mUpgHeater = 1;
    r.mDishDay1Count = 0;
    TPSRoom01 room;
    EXPECT_TRUE(Shows(room.GetWall(), "wall03"));
    EXPECT_TRUE(Shows(room.GetCounter(), "ui/empty1"));
    EXPECT_NE(room.GetFoodHolderTable(0)->GetTexture(), nullptr);
    EXPECT_EQ(room.GetFoodHolderTable(1)->GetTexture(), nullptr);
    // No portions left: the board is off and a highlight shows no glow.
    EXPECT_TRUE(Shows(room.GetBoard(), "dish_of_the_day_off"));
    room.HighLight(true);
    room.Update(kDt);
    EXPECT_FALSE(room.GetBoardGlow()->IsVisible());
    // Time up: closed.
    EXPECT_FALSE(room.GetClosedSign()->IsVisible());
    TUserData::GetInstance()->mLevelTime = 0.0f;
    room.Update(kDt);
    EXPECT_TRUE(room.GetClosedSign()->IsVisible());
}

} // namespace
} // namespace pirate_test
