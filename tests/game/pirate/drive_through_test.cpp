// The pirate ship's drive-through over the built content: the car bubble's art for one to three
// orders, the window boarded up before level 6, the car's arrival from the schedule (or at once,
// called in), its payments and its angry departure, stepped as the level steps the queue and the window.
#include "game/pirate/restaurant_fixture.h"

#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/cloud.h"
#include "pirate/item.h"
#include "pirate/kitchen_processor.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <string>

namespace pirate_test {
namespace {

// A car of kind 1 (type 2) ordering cola, cola with ice and a snack.
constexpr const char* kCar =
    R"(<line7><customer1 type="2" color="2" order_1="2" order_2="3" order_3="4" time="0.5" abs_time="1"/></line7>)";

// The base fixture's frame steps the queue, and the window is a separate object that each test
// updates itself. Tests that look only at the car make no window at all.
class PSDriveThrough : public PSRestaurantTest {
protected:
    // The level's number alone (the level files of world 1 are not part of this fixture).
    void OpenLevel(unsigned level)
    {
        // The level time runs down towards closing, so a large value keeps the day open however
        // many frames a test steps. A window must be created after this call, since it takes its
        // look from the level number.
        TUserData& user = *TUserData::GetInstance();
        user.SetCurrLevelNum(level);
        user.mLevelTime = 10000.0f;
    }
    TLevelData& Record() const { return TUserData::GetInstance()->mCurrentRecord; }
    void Step(TPSCarPlace& window)
    {
        Frame();
        window.Update(kDt);
    }
    // Compares by part of the texture's name, so folder and extension do not matter. A sprite
    // without a texture has an empty name and shows no picture.
    static bool Shows(const CV50::TSprite& sprite, const char* picture)
    {
        const std::string name = sprite.GetTexture() ? sprite.GetTexture()->GetName().get_utf8() : "";
        return name.find(picture) != std::string::npos;
    }
};

TEST_F(PSDriveThrough, TheCarBubbleShowsThreeThenTwoThenOneOrder)
{
    TPSCarCloud cloud(false);
    cloud.SetOrders({PSCode::kCola, PSCode::kSnack, 100100});
    EXPECT_TRUE(Shows(*cloud.GetBubbleSprite(), "car_cloud3"));
    // Three orders less one leave two, then one, then none. There is no art for an empty bubble,
    // so the last picture stays when the count reaches 0.
    const char* art[] = {"car_cloud2", "car_cloud1", "car_cloud1"};
    const int codes[] = {PSCode::kSnack, PSCode::kCola, 100100};
    for (int i = 0; i < 3; ++i) {
        // Orders are erased by code and not by position: the snack, second in the list, goes
        // first.
        cloud.EraseOrder(codes[i]);
        EXPECT_TRUE(Shows(*cloud.GetBubbleSprite(), art[i])) << i;
        EXPECT_EQ(cloud.GetOrderCount(), size_t(2 - i));
    }
    // A fourth order is not shown.
    cloud.SetOrders({4, 5, 6, 9});
    EXPECT_EQ(cloud.GetOrderCount(), 3u);
}

TEST_F(PSDriveThrough, AGuestsBubbleFillsItsProgressBarOverItsDuration)
{
    TPSCloud cloud(true);
    cloud.SetBlinkProgress(4.0f);
    const int frames = cloud.GetProgressSprite()->GetNumFrames();
    ASSERT_GT(frames, 1);
    // 120 frames are 2 s, half of the 4 s set above, so the bar should be near its middle frame.
    for (int i = 0; i < 120; ++i)
        cloud.Update(kDt);
    EXPECT_NEAR(cloud.GetProgressSprite()->GetCurrentFrame(), frames / 2, 1);
    // Another 240 frames bring the total to 6 s, past the duration: the bar has to stop at its
    // last frame and not start over.
    for (int i = 0; i < 240; ++i)
        cloud.Update(kDt);
    EXPECT_EQ(cloud.GetProgressSprite()->GetCurrentFrame(), frames - 1);
}

TEST_F(PSDriveThrough, TheWindowIsBoardedUpBeforeLevelSix)
{
    // The window needs a queue to be built on, but no car has to come here.
    BuildQueue("");
    struct Case {
        unsigned level;
        bool bell, planks, clickable;
    };
    // Level 6 is the one case with both bell and planks, as the boards are still up when that
    // level opens.
    for (const Case& c : {Case{5, false, true, false}, Case{6, true, true, true}, Case{7, true, false, true}}) {
        OpenLevel(c.level);
        // Nothing is updated before the checks, so the constructor alone must set the look and the
        // clickable state.
        TPSCarPlace window(mQueue.get());
        EXPECT_EQ(window.GetBell()->IsVisible(), c.bell) << c.level;
        EXPECT_EQ(window.GetPlanks()->IsVisible(), c.planks) << c.level;
        const CV50::TVec2& p = window.GetPosition();
        EXPECT_EQ(window.HitTest(CV50::TPoint(int(p.x), int(p.y)), CV50::TDrawSpec()), c.clickable) << c.level;
    }
    OpenLevel(6);
    TPSCarPlace window(mQueue.get());
    window.RemovePlanks();
    // The window is updated inside the condition, so its animation moves on each time the
    // condition is tried.
    FramesUntil([&] {
        window.Update(kDt);
        return !window.IsAnimating();
    });
    EXPECT_FALSE(window.GetPlanks()->IsVisible());
    EXPECT_FLOAT_EQ(window.GetBell()->GetDrawSpec().mAlpha, 1.0f);
    EXPECT_EQ(CountSounds("audio/sfx/game/boards.ogg"), 1);
}

TEST_F(PSDriveThrough, ACarTakesItsThreeItemsAndTheLastPaysTheTip)
{
    OpenLevel(7);
    BuildQueue(kCar);
    TPSCarPlace window(mQueue.get());
    FramesUntil([&] {
        window.Update(kDt);
        return mQueue->GetCar() && mQueue->GetCar()->GetState() == TPSCar::kAtWindow;
    });
    TPSCar* car = mQueue->GetCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetOrders(), (std::list<int>{PSCode::kCola, PSCode::kColaIce, PSCode::kSnack}));
    // The kitchen's list has to know what the car waits for; the entry must be gone again once the
    // item is delivered.
    EXPECT_TRUE(TPSKitchenProcessor::GetInstance()->IsInList(PSCode::kColaIce));
    EXPECT_EQ(window.GetItem2().code, PSCode::kColaIce);

    // A test hand-over changes nothing; a dish it did not order is refused.
    sPSItemInfo first(PSCode::kCola), second(100100);
    // One wanted item is enough for a yes: the cola in the first hand counts, although the dish in
    // the second was not ordered. The last argument makes it a trial, so both hands keep what they
    // hold.
    EXPECT_TRUE(window.AquireTansyItem(first, second, true));
    EXPECT_EQ(first.code, PSCode::kCola);
    // Both hands at once: the cola, and the second hand's cola with ice.
    second = sPSItemInfo(PSCode::kColaIce);
    int before = Score();
    EXPECT_TRUE(window.AquireTansyItem(first, second, false));
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(second.code, 0);
    // Each item pays its price with the smallest tip and is delivered: 10 + 5 + 10, twice.
    EXPECT_EQ(Score() - before, 50);
    before = Score();
    sPSItemInfo snack(PSCode::kSnack), none;
    // The snack's price of 15, the bonus of 40 and the 10 for delivery make 65.
    EXPECT_TRUE(window.AquireTansyItem(snack, none, false));
    // The last pays with the car's ten hearts: the full-mood bonus instead of a tip.
    EXPECT_EQ(Score() - before, 15 + 40 + 10);
    // Read before the car drives off, because the pointer must not be used once the queue has let
    // go of the car.
    EXPECT_EQ(car->GetState(), TPSCar::kLeaveHappy);
    EXPECT_FALSE(TPSKitchenProcessor::GetInstance()->IsInList(PSCode::kSnack));
    FramesUntil([&] { return mQueue->GetCar() == nullptr; });
    // One car counts as one customer, however many items it took.
    EXPECT_EQ(Record().mCustomersServed, 1);
}

TEST_F(PSDriveThrough, AnAngryCarCostsThePenaltyAndClearsItsOrders)
{
    struct Case {
        int colour;
        int penalty;
    };
    for (const Case& c : {Case{0, 100}, Case{3, 50}}) {
        // The record outlives each pass of the loop, so score and losses are set afresh. With 1000
        // to start from, the penalty shows in full: 900 for colour 0 and 950 for colour 3.
        Record().mLevelScore = 1000;
        Record().mCustomersLostOnDriveThrough = 0;
        BuildQueue(CV50::str::getFormattedUnsafe(
                       R"(<line7><customer1 type="1" color="%d" order_1="2" time="0.1" abs_time="1"/></line7>)", c.colour)
                       .get_utf8());
        FramesUntil([&] { return mQueue->GetCar() && mQueue->GetCar()->GetState() == TPSCar::kAtWindow; });
        ASSERT_NE(mQueue->GetCar(), nullptr);
        // Takes all ten hearts at once. State, score and kitchen list are checked with no frame in
        // between, so the departure must be settled within this call.
        mQueue->GetCar()->DecreaseMood(10);
        EXPECT_EQ(mQueue->GetCar()->GetState(), TPSCar::kLeaveAngry);
        EXPECT_EQ(Score(), 1000 - c.penalty) << c.colour;
        EXPECT_FALSE(TPSKitchenProcessor::GetInstance()->IsInList(PSCode::kCola));
        EXPECT_EQ(Record().mCustomersLostOnDriveThrough, 1);
    }
}

TEST_F(PSDriveThrough, ACarColouredBeforeItArrivesShowsNothing)
{
    // This car comes from no schedule, so it has a colour but has not been given a type.
    TPSCar car;
    car.SetColor(4);
    EXPECT_EQ(car.GetBody().GetTexture(), nullptr);
    EXPECT_FALSE(car.GetCarSprite().IsVisible());
}

TEST_F(PSDriveThrough, NeverTwoCarsAndNoMoreThanThreeItems)
{
    // The first car lists four orders, of which three are kept. The second is due soon after it
    // and has to wait for the window.
    BuildQueue(R"(<line7>
        <customer1 type="1" color="1" order_1="2" order_2="3" order_3="4" order_4="1" time="0.1" abs_time="1"/>
        <customer2 type="1" color="2" order_1="2" time="0.1" abs_time="2"/>
      </line7>)");
    FramesUntil([&] { return mQueue->GetCar() != nullptr; });
    TPSCar* first = mQueue->GetCar();
    EXPECT_EQ(first->GetOrders().size(), 3u);
    for (int i = 0; i < 120; ++i) {
        Frame();
        ASSERT_EQ(mQueue->GetCar(), first);
    }
    first->DecreaseMood(10);
    FramesUntil([&] { return mQueue->GetCar() == nullptr; }, 600);
    // The second car's time has long passed by now, so it should follow within 60 frames of the
    // first one's leaving.
    FramesUntil([&] { return mQueue->GetCar() != nullptr; }, 60);
    ASSERT_NE(mQueue->GetCar(), nullptr);
    // The colour tells the cars apart; an address could be used again for the new car.
    EXPECT_EQ(mQueue->GetCar()->GetColor(), 2);
}

TEST_F(PSDriveThrough, AForcedCarComesAtTheNextFrameButNeverBesideTheCarAtTheWindow)
{
    // The first car is not due for 60 s, so only the forced call can bring it in the next frame.
    BuildQueue(R"(<line7>
        <customer1 type="1" color="1" order_1="2" time="60" abs_time="60"/>
        <customer2 type="1" color="2" order_1="2" time="0.1" abs_time="60.1"/>
      </line7>)");
    mQueue->ForceCar();
    Frame();
    TPSCar* first = mQueue->GetCar();
    ASSERT_NE(first, nullptr) << "a minute early";
    // The second call comes while the first car is still there, and for 60 frames it must neither
    // replace that car nor add another.
    mQueue->ForceCar();
    for (int i = 0; i < 60; ++i) {
        Frame();
        ASSERT_EQ(mQueue->GetCar(), first);
    }
}

} // namespace
} // namespace pirate_test
