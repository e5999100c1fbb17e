// The drive-through on the headless level runner: the queue brings cars from the level's car
// line ("line7") as the game does, the window rings and guards, the car drives, waits, takes
// dishes, pays and leaves, and its bubble shows the open orders. The small log-ride world of
// tests/fixtures/restaurant_level gets the guests', window's and curve files written here: a
// heart every 3 s ("time_sit_wait" 33), a gong every 10 s, a one-second drive in and out.
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "render/animation.h"
#include "render/animation_instance.h"
#include "restaurant/car.h"
#include "restaurant/car_cloud.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_queue.h"
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/score_sys.h"
#include "restaurant/tansy.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"
#include "support/built_assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace CV50;

namespace drivethroughtest {

constexpr const char* kGong = "audio/sfx/game/car_gong.ogg";
constexpr const char* kHappy = "audio/sfx/game/person_happy.ogg";
constexpr const char* kOneCar = "type=\"0\" color=\"1\" time=\"1\" abs_time=\"1\" order_1=\"2\"";

TLROrder Order(std::initializer_list<eProduct> products)
{
    TLROrder order;
    for (eProduct product : products)
        order.AddToOrder(product);
    return order;
}

TLRDish Dish(std::initializer_list<eProduct> products, int quality = 0)
{
    TLRDish dish;
    dish.SetOrder(Order(products));
    dish.mQuality = quality;
    return dish;
}

// World 2's order codes: 2 cola, 3 cola with ice, 4 snack, 5 clam soup, 14 meat.
const TLROrder kCola = Order({kProductCola});
const TLROrder kSoup = Order({kProductBreadForSoup, kProductSoupClam});

std::string Playing(TAnimatedSprite& sprite)
{
    const auto& instance = sprite.GetInstance();
    return instance && instance->GetAnimation() ? std::string(instance->GetAnimation()->GetName().view()) : "";
}

class DriveThroughTest : public kitchentest::KitchenTest {
protected:
    void SetUp() override
    {
        KitchenTest::SetUp();
        AddFile("config/log_ride/scores.xml", "<scores donut=\"3\" cola=\"2\" coffee=\"4\" dish=\"15\" deliver=\"0\" "
                                              "penalty=\"-30\" vip_penalty=\"-70\" tips_min=\"0\" tips_max=\"0\" "
                                              "max_mood=\"500\"/>");
        AddFile("config/log_ride/c_customers_queue.xml",
                "<customers_queue num_places_in_queue=\"1\" pos_x1=\"900\" pos_y1=\"700\" scale1=\"1\"/>");
        // In from 200 px right of the stop over a second, and off 300 px to the left.
        AddFile("config/curves/car_test.xml",
                "<Curves folder_count=\"0\" count=\"4\">"
                "<Curve1 name=\"appear_x\" point_count=\"2\"><Point1 position=\"0 200\"/><Point2 position=\"1 0\"/></Curve1>"
                "<Curve2 name=\"appear_y\" point_count=\"2\"><Point1 position=\"0 0\"/><Point2 position=\"1 0\"/></Curve2>"
                "<Curve3 name=\"disappear_x\" point_count=\"2\"><Point1 position=\"0 0\"/><Point2 position=\"1 -300\"/></Curve3>"
                "<Curve4 name=\"disappear_y\" point_count=\"2\"><Point1 position=\"0 0\"/><Point2 position=\"1 0\"/></Curve4>"
                "</Curves>");
        AddCurves("config/curves/fx_blink.xml", 0.2f, {{"scale", 1.25f}});
        // Half-second reactions and flashes, a bell that swings for a fifth of a second.
        const std::string half = R"(<timeline name="main" frametime="100"><keyframe frame="1"/><keyframe frame="2"/>)"
                                 R"(<keyframe frame="3"/><keyframe frame="4"/><keyframe frame="5"/></timeline>)";
        AddAnimation("customers/01/sit_glad", 5, half);
        AddAnimation("customers/01/sit_very_angry", 5, half + std::string(R"(<timeline name="exit" frametime="100">)"
                                                                         R"(<keyframe frame="1"/><keyframe frame="2"/>)"
                                                                         R"(<keyframe frame="3"/></timeline>)"));
        AddAnimation("customers/01/sit_angry", 2, R"(<timeline name="main" frametime="100"><keyframe frame="1"/></timeline>)");
        AddAnimation("restaurants/log_ride/interior/bell", 2,
                     R"(<timeline name="main" frametime="100"><keyframe frame="1"/><keyframe frame="2"/></timeline>)");
        for (const char* cloud : {"car_cloud1", "car_cloud2", "car_cloud3"}) {
            AddPicture(std::string("customers/") + cloud, 40, 20);
            AddPicture(std::string("customers/") + cloud + "_a", 40, 20);
        }
        WriteCustomers();
        WriteWindow();
    }

    void TearDown() override
    {
        TStorage<TFHFlyText>::DestroyAll();
        KitchenTest::TearDown();
    }

    // Every kind alike: hearts per 3 s, a gong per 10 s, the given fast-service window.
    void WriteCustomers(float deliverWindow = 0)
    {
        std::string customers = "<customers coffee_inc_mood_points1=\"2\" coffee_inc_mood_points2=\"3\" "
                                "jukebox_inc_mood_points=\"2\" powered_jukebox_inc_mood_points=\"3\" "
                                "fast_service_inc_mood_points=\"1\">";
        for (int kind = 1; kind <= 9; ++kind) {
            const std::string name = "customer0" + std::to_string(kind);
            customers += "<" + name + " sit_angry_steam_frame=\"1\" sit_very_angry_steam_frame=\"0\" "
                         "deliver_inc_mood_time=\"" + std::to_string(deliverWindow) +
                         "\"><time_sit_wait val=\"33\"/><time_gong val=\"10\"/></" + name + ">";
        }
        AddFile("config/log_ride/c_customers.xml", customers + "</customers>");
    }

    // The window at (500, 300), the car stopping there; the given text replaces the children.
    void WriteWindow(const std::string& attributes = "curve=\"config/curves/car_test.xml\"",
                     const std::string& children = "<bbox x1=\"-100\" y1=\"-50\" x2=\"100\" y2=\"-50\" x3=\"100\" "
                                                   "y3=\"50\" x4=\"-100\" y4=\"50\"/>")
    {
        AddFile("config/log_ride/c_car_window.xml",
                "<c_car_window pos_x=\"500\" pos_y=\"300\" gong_off_x=\"-120\" gong_off_y=\"-40\" control_pnt=\"1 1\" "
                "control_pnt_x=\"31\" control_pnt_y=\"20\" layer=\"200\" car_pos_x=\"500\" car_pos_y=\"300\" "
                "customer_scale=\"0.5\" customer1_off_x=\"-30\" customer1_off_y=\"20\" mood_off_x=\"-30\" "
                "mood_off_y=\"-60\" cloud_off_x=\"-30\" cloud_off_y=\"-130\" " +
                    attributes + ">" + children +
                    "<items1 off_x1=\"0\" off_y1=\"-10\"/><items2 off_x1=\"-30\" off_y1=\"-10\" off_x2=\"30\" "
                    "off_y2=\"-10\"/><items3 off_x1=\"-60\" off_y1=\"-10\" off_x2=\"0\" off_y2=\"-10\" off_x3=\"60\" "
                    "off_y3=\"-10\"/></c_car_window>");
    }

    // Level 2 of the log ride, 300 s long, with its car line's entries ("customerN" attributes);
    // the runner reads it when it starts.
    void WritePack(const std::vector<std::string>& cars)
    {
        std::string line;
        for (size_t i = 0; i < cars.size(); ++i)
            line += "<customer" + std::to_string(i + 1) + " " + cars[i] + "/>";
        AddFile("config/levels/pack2.xml", "<levels><level1 level_time=\"2\" goal=\"100\" expert=\"200\"/>"
                                           "<level2 level_time=\"300\" goal=\"1000\" expert=\"2000\"><line7>" +
                                               line + "</line7></level2></levels>");
    }

    TLRLevel& StartWithCars(const std::vector<std::string>& cars)
    {
        if (!mRunner)
            WritePack(cars);
        TLRLevel& level = Start();
        Runner().GetUser().mCurrentRecord.mLevelScore = 1000;
        return level;
    }

    // One car of kind 0 and colour 1, due after a second, with the order codes.
    TLRCar& CarAtWindow(const std::string& orders)
    {
        StartWithCars({"type=\"0\" color=\"1\" time=\"1\" abs_time=\"1\" " + orders});
        EXPECT_TRUE(FramesUntil([this] { return Car() && Car()->GetState() == TLRCar::kAtWindow; }, 200));
        Runner().ClearSounds();
        return *Car();
    }

    TLRCustomerQueue& Queue() { return *Runner().GetLevel()->GetQueue(); }
    TLRCarPlace& Window() { return *Runner().GetLevel()->GetCarPlace(); }
    TLRCar* Car() { return Queue().GetCar(); }
    int Score() { return int(Runner().GetUser().mCurrentRecord.mLevelScore); }
    TLevelData& Record() { return Runner().GetUser().mCurrentRecord; }

    // n frames of the level.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Runner().Frame();
    }

    // Frames until done (true) or the limit (false); the frames taken are counted.
    template <class F>
    bool FramesUntil(F done, int limit)
    {
        for (mTaken = 0; mTaken < limit; ++mTaken) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }

    int Sounds(const char* name) const
    {
        const auto& sounds = mRunner->GetSounds();
        return int(std::count(sounds.begin(), sounds.end(), str(name)));
    }

    int mTaken = 0;
};

// ---- timing ----

TEST_F(DriveThroughTest, ACarComesAfterItsTimeRingsGongsLosesAHeartEveryThreeSecondsAndLeavesAngryAfterThirty)
{
    // The second car is due long before the first leaves: it comes in the frame the first goes.
    StartWithCars({"type=\"0\" color=\"1\" time=\"2\" abs_time=\"2\" order_1=\"2\"",
                   "type=\"0\" color=\"2\" time=\"5\" abs_time=\"3\" order_1=\"5\""});
    ASSERT_TRUE(FramesUntil([this] { return Car() != nullptr; }, 200));
    EXPECT_NEAR(mTaken, 120, 1) << "no first-arrival rule for cars: its own 2 s";
    EXPECT_EQ(Car()->GetState(), TLRCar::kDriveIn);
    EXPECT_EQ(Record().mCustomersTotal, 1);
    ASSERT_TRUE(FramesUntil([this] { return Car()->GetState() == TLRCar::kAtWindow; }, 100));
    EXPECT_NEAR(mTaken, 60, 1) << "the one-second drive in";
    EXPECT_EQ(Sounds("audio/sfx/game/car_appear.ogg"), 1);
    EXPECT_NEAR(Car()->GetPosition().x, 500.0f, 0.01f) << "at the window stop";
    Frames(1);
    EXPECT_TRUE(Window().GetBell()->IsPlaying(0)) << "the bell rings on arrival";
    Runner().ClearSounds();

    // Gongs 2 s after the arrival and then every 10 s; a heart every 3 s (frames since arriving).
    std::vector<int> gongs;
    std::vector<int> hearts;
    for (int since = 2; Car()->GetState() == TLRCar::kAtWindow && since < 2000; ++since) {
        const int mood = Car()->GetHearts();
        const int before = Sounds(kGong);
        Frames(1);
        if (Sounds(kGong) > before)
            gongs.push_back(since);
        if (Car()->GetHearts() < mood)
            hearts.push_back(since);
    }
    ASSERT_GE(gongs.size(), 3u);
    EXPECT_NEAR(gongs[0], 120, 1);
    EXPECT_NEAR(gongs[1] - gongs[0], 600, 1);
    EXPECT_NEAR(gongs[2] - gongs[1], 600, 1);
    ASSERT_EQ(hearts.size(), 10u);
    EXPECT_NEAR(hearts[0], 180, 1);
    for (size_t i = 1; i < hearts.size(); ++i)
        EXPECT_NEAR(hearts[i] - hearts[i - 1], 180, 1) << "heart " << i;
    EXPECT_NEAR(hearts[9], 1800, 10) << "leaves angry 30 s after arriving";
    EXPECT_EQ(Car()->GetState(), TLRCar::kLeaveAngry);
    EXPECT_EQ(Record().mCustomersLostOnDriveThrough, 1);
    EXPECT_EQ(Score(), 1000 - 30);
    EXPECT_EQ(Sounds("audio/sfx/game/car_exit_angry.ogg"), 1);
    EXPECT_TRUE(TLRCookingManager::GetInstance()->GetOrders().empty()) << "its order is withdrawn";
    Frames(1);
    EXPECT_TRUE(Window().GetBell()->IsPlaying(0)) << "the bell rings as it leaves angry";

    // The first drives off; the next is there in the same frame.
    ASSERT_TRUE(FramesUntil(
        [this] {
            EXPECT_NE(Car(), nullptr);
            return Record().mCustomersTotal == 2;
        },
        100));
    EXPECT_NEAR(mTaken, 60, 2);
    ASSERT_NE(Car(), nullptr);
    EXPECT_EQ(Car()->GetState(), TLRCar::kDriveIn);
    EXPECT_EQ(Car()->GetColor(), kColorGreen);
    EXPECT_EQ(Score(), 1000 - 30) << "penalised once";
}

TEST_F(DriveThroughTest, NoGongAdvancesDuringAHappyReactionAndNothingMovesWhilePaused)
{
    TLRCar& car = CarAtWindow("order_1=\"5\"");
    Frames(60);
    // Coffee: the half-second reaction holds the gong's count.
    EXPECT_TRUE(car.PutCustomerOrder(Dish({kProductCoffee})));
    EXPECT_EQ(car.GetState(), TLRCar::kGlad);
    ASSERT_TRUE(FramesUntil([&] { return car.GetState() == TLRCar::kAtWindow; }, 60));
    const int reaction = mTaken;
    EXPECT_NEAR(reaction, 30, 2);
    ASSERT_TRUE(FramesUntil([this] { return Sounds(kGong) == 1; }, 200));
    EXPECT_NEAR(60 + reaction + mTaken, 120 + reaction, 2) << "the first gong comes the reaction's length later";

    Runner().SetGamePause(true);
    const TVec2 at = car.GetPosition();
    const int mood = car.GetHearts();
    Frames(400);
    EXPECT_EQ(car.GetHearts(), mood);
    EXPECT_EQ(car.GetPosition().x, at.x);
    car.SetState(TLRCar::kLeaveHappy);
    EXPECT_EQ(car.GetState(), TLRCar::kAtWindow) << "no state changes while paused";
    Runner().SetGamePause(false);
}

// ---- payment ----

TEST_F(DriveThroughTest, EachDishIsPricedByItsOrderAndTheLastPaymentSeesTheCarsHearts)
{
    // Tips are 0 and deliveries score nothing: a payment is its price times the pay combo, and
    // 500 more when the payer has all ten hearts.
    struct Case {
        const char* orders;
        std::vector<TLRDish> dishes;
        std::vector<int> paid;
    };
    const Case cases[] = {
        {"order_1=\"2\" order_2=\"5\"",
         {Dish({kProductCola}), Dish({kProductBreadForSoup, kProductSoupClam})},
         {2, 15 + 500}}, // the delivery between restarts the pay combo
        {"order_1=\"3\"", {Dish({kProductCola, kProductIce})}, {2 + 500}},
        {"order_1=\"4\"", {Dish({kProductSnack})}, {3 + 500}},
        {"order_1=\"14\"", {Dish({kProductMeat})}, {15 + 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orders);
        TLRCar& car = CarAtWindow(c.orders);
        EXPECT_EQ(TLRCookingManager::GetInstance()->GetOrders().size(), c.dishes.size());
        for (size_t i = 0; i < c.dishes.size(); ++i) {
            const int before = Score();
            EXPECT_TRUE(car.PutCustomerOrder(c.dishes[i]));
            EXPECT_EQ(Score() - before, c.paid[i]) << "dish " << i;
        }
        EXPECT_EQ(car.GetState(), TLRCar::kLeaveHappy);
        EXPECT_EQ(Record().mCustomersServed, 1);
        EXPECT_TRUE(TLRCookingManager::GetInstance()->GetOrders().empty());
        EXPECT_EQ(Sounds("audio/sfx/game/car_exit_happy.ogg"), 1);
        StopRunner();
    }
}

TEST_F(DriveThroughTest, RefusalsCoffeeAndTheHeartsAroundTheLastPayment)
{
    TLRCar& car = CarAtWindow("order_1=\"5\" order_2=\"2\"");
    // What it did not order, and anything while it is not at the window, is refused.
    EXPECT_FALSE(car.PutCustomerOrder(Dish({kProductMeat})));
    EXPECT_EQ(car.GetOrders().size(), 2u);
    // Coffee is never priced: it only raises the mood (one heart lost first: 9, +2 stops at 10).
    Frames(185);
    ASSERT_EQ(car.GetHearts(), 9);
    const int before = Score();
    EXPECT_TRUE(car.PutCustomerOrder(Dish({kProductCoffee})));
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(car.GetHearts(), 10);
    EXPECT_EQ(car.GetHeartsGained(), 1) << "only what was added";
    EXPECT_EQ(car.GetOrders().size(), 2u);
    EXPECT_EQ(Sounds(kHappy), 0) << "coffee cheers silently";
    EXPECT_EQ(Sounds("audio/sfx/game/tansy_bring_coffee.ogg"), 1);
    StopRunner();

    // Quality hearts come after the payment: 9 hearts pay without the top tip, then 10.
    TLRCar& served = CarAtWindow("order_1=\"5\"");
    Frames(185);
    ASSERT_EQ(served.GetHearts(), 9);
    int score = Score();
    EXPECT_TRUE(served.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam}, 1)));
    EXPECT_EQ(Score() - score, 15 + 0 /* good cooking */);
    EXPECT_EQ(served.GetHearts(), 10);
    StopRunner();

    // Fast-service hearts come before it: within the 5 s window the 9 hearts become 10 first.
    WriteCustomers(5);
    TLRCar& fast = CarAtWindow("order_1=\"5\"");
    Frames(185);
    ASSERT_EQ(fast.GetHearts(), 9);
    score = Score();
    EXPECT_TRUE(fast.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
    EXPECT_EQ(Score() - score, 15 + 500);
}

TEST_F(DriveThroughTest, TwoDishesTakenInOneHandOverShowTheirTextsOnTwoRows)
{
    // The rows as the heroine sets them: 0 before her first hand, 1 once it was taken.
    const auto texts = [] {
        std::vector<std::pair<int, int>> placed;
        for (TFHFlyText* text : TStorage<TFHFlyText>::Live())
            placed.emplace_back(text->GetSprite()->mLeft, text->GetSprite()->mTop);
        TStorage<TFHFlyText>::DestroyAll();
        return placed;
    };
    TLRCar& car = CarAtWindow("order_1=\"2\" order_2=\"5\"");
    texts();
    // Where a payment at a point shows, for comparison.
    TLRScoreSys::GetInstance()->AddMoney(TVec2(640, 180), 0, 0);
    const auto firstRow = texts();
    TLRScoreSys::GetInstance()->AddMoney(TVec2(640, 250), 0, 0);
    const auto secondRow = texts();
    ASSERT_EQ(firstRow.size(), 1u);
    ASSERT_EQ(secondRow.size(), 1u);

    car.mBothHands = 0;
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductCola})));
    const auto first = texts();
    car.mBothHands = 1;
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
    const auto second = texts();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0], firstRow[0]);
    EXPECT_EQ(second[0], secondRow[0]) << "70 px lower";
    StopRunner();

    // The first hand refused: the second dish keeps the first row.
    TLRCar& next = CarAtWindow("order_1=\"5\"");
    texts();
    next.mBothHands = 0;
    EXPECT_FALSE(next.PutCustomerOrder(Dish({kProductMeat})));
    ASSERT_TRUE(next.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
    const auto only = texts();
    ASSERT_FALSE(only.empty());
    EXPECT_EQ(only[0], firstRow[0]);
}

// ---- mood ----

TEST_F(DriveThroughTest, WhileTheWindowIsQueuedAndTheBubbleBlinksSlicesPassWithoutCost)
{
    TLRCar& car = CarAtWindow("order_1=\"5\"");
    Window().SetPointer(true, 1);
    car.SetOrderBlink(true);
    Frames(400);
    EXPECT_EQ(car.GetHearts(), 10) << "guarded";
    EXPECT_TRUE(car.mDenyDecreaseMood);
    car.SetOrderBlink(false);
    Frames(1);
    EXPECT_FALSE(car.mDenyDecreaseMood) << "recomputed each frame at the window";
    Frames(180);
    EXPECT_EQ(car.GetHearts(), 9);
    Window().SetPointer(false, 0);

    // In a reaction the guard keeps its value.
    car.mDenyDecreaseMood = true;
    car.JukeBoxIncMood();
    ASSERT_EQ(car.GetState(), TLRCar::kGlad);
    Frames(2);
    EXPECT_TRUE(car.mDenyDecreaseMood);
}

TEST_F(DriveThroughTest, ALostHeartWhileAngryFlashesVeryAngryOnceAndRaisesAreQuietWhereTheyShouldBe)
{
    TLRCar& car = CarAtWindow("order_1=\"5\"");
    car.DecreaseMood(5);
    ASSERT_EQ(car.GetHearts(), 5);
    EXPECT_FALSE(car.IsAngryFlashPending()) << "content still";
    Frames(30);
    car.DecreaseMood(1);
    EXPECT_EQ(car.GetMoodCase(), 1);
    EXPECT_TRUE(car.IsAngryFlashPending());
    EXPECT_EQ(Playing(car.GetBody()), "exit") << "the very angry picture's exit, once";
    ASSERT_TRUE(FramesUntil([&] { return !car.IsAngryFlashPending(); }, 60));
    EXPECT_EQ(Playing(car.GetBody()), "main");

    // The jukebox cheers silently; the next reaction plays the happy sound again.
    car.JukeBoxIncMood();
    EXPECT_EQ(car.GetHearts(), 7) << "no jukebox bought: the powered raise";
    EXPECT_EQ(car.GetState(), TLRCar::kGlad);
    EXPECT_EQ(Sounds(kHappy), 0);
    ASSERT_TRUE(FramesUntil([&] { return car.GetState() == TLRCar::kAtWindow; }, 60));
    Queue().ChangeCustomersMood(1);
    EXPECT_EQ(Sounds(kHappy), 1);
    EXPECT_EQ(car.GetHearts(), 8);
}

TEST_F(DriveThroughTest, CoffeeWhileLeavingAngryPlaysTheHappyReactionAndTheCarStillLeavesOnce)
{
    TLRCar& car = CarAtWindow("order_1=\"5\" order_2=\"2\"");
    EXPECT_EQ(TLRCookingManager::GetInstance()->GetOrders().size(), 2u);
    // Cheered into a reaction, then zeroed during it: it leaves angry and withdraws its orders.
    car.JukeBoxIncMood();
    ASSERT_EQ(car.GetState(), TLRCar::kGlad);
    car.DecreaseMood(10);
    EXPECT_EQ(car.GetState(), TLRCar::kLeaveAngry);
    EXPECT_TRUE(TLRCookingManager::GetInstance()->GetOrders().empty());
    EXPECT_EQ(Score(), 1000 - 30);
    Frames(10);
    EXPECT_TRUE(car.PutCustomerOrder(Dish({kProductCoffee})));
    EXPECT_EQ(car.GetState(), TLRCar::kGlad);
    EXPECT_EQ(car.GetHearts(), 0);
    EXPECT_EQ(Sounds(kHappy), 1) << "coffee on the way out is a heard reaction";
    ASSERT_TRUE(FramesUntil([this] { return Car() == nullptr; }, 200));
    EXPECT_EQ(Score(), 1000 - 30) << "penalised once";
    EXPECT_EQ(Record().mCustomersLostOnDriveThrough, 1);
}

// ---- the bubble ----

TEST_F(DriveThroughTest, TheBubbleShowsThreePlatesAndLaysTheRestOutAgainAsOrdersAreServed)
{
    // Four orders: the first three show in the three-plate layout.
    TLRCar& car = CarAtWindow("order_1=\"2\" order_2=\"5\" order_3=\"14\" order_4=\"4\"");
    TLRCarCloud& cloud = car.GetCloud();
    TResourceManager& resources = *TResourceManager::GetInstance();
    const TVec2 at = car.GetPosition() + TVec2(-30, -130);
    EXPECT_EQ(cloud.GetPosition().x, at.x);
    const auto plateAt = [&](int i) {
        const TMat3& m = cloud.GetPlate(i).GetPlate().sprite->GetDrawSpec().mMatrix;
        return std::make_pair(m.m[2][0] - at.x, m.m[2][1] - at.y);
    };
    EXPECT_EQ(cloud.GetBubbleSprite()->GetTexture(), resources.GetTexture(str("customers/car_cloud3")));
    EXPECT_EQ(cloud.GetBlinkSprite()->GetTexture(), resources.GetTexture(str("customers/car_cloud3_a")));
    EXPECT_EQ(plateAt(0), std::make_pair(-60.0f, -10.0f));
    EXPECT_EQ(plateAt(2), std::make_pair(60.0f, -10.0f));
    EXPECT_TRUE(cloud.GetPlate(0).GetOrder().Compare(kCola));
    EXPECT_TRUE(cloud.GetPlate(1).GetOrder().Compare(kSoup));
    Frames(15);
    EXPECT_EQ(cloud.GetAlpha(), 1.0f) << "faded in";

    // The snack moves in as the cola goes; then two, one and none.
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductCola})));
    EXPECT_TRUE(cloud.GetPlate(2).GetOrder().Compare(Order({kProductSnack})));
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductMeat})));
    EXPECT_EQ(cloud.GetBubbleSprite()->GetTexture(), resources.GetTexture(str("customers/car_cloud2")));
    EXPECT_EQ(plateAt(0), std::make_pair(-30.0f, -10.0f));
    EXPECT_EQ(plateAt(1), std::make_pair(30.0f, -10.0f));
    EXPECT_TRUE(cloud.GetPlate(2).GetOrder().empty());
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductSnack})));
    EXPECT_EQ(cloud.GetBubbleSprite()->GetTexture(), resources.GetTexture(str("customers/car_cloud1")));
    EXPECT_EQ(plateAt(0), std::make_pair(0.0f, -10.0f));
    ASSERT_TRUE(car.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
    for (int i = 0; i < TLRCarCloud::kPlates; ++i)
        EXPECT_TRUE(cloud.GetPlate(i).GetOrder().empty());
    EXPECT_EQ(cloud.GetBubbleSprite()->GetTexture(), resources.GetTexture(str("customers/car_cloud1")))
        << "the cloud stays as it was";
    Frames(15);
    EXPECT_EQ(cloud.GetAlpha(), 0.0f) << "hidden as the car leaves";
}

TEST_F(DriveThroughTest, ThePulseScalesCloudHighlightAndPlatesTogetherAndStopsWhereItWas)
{
    TLRCar& car = CarAtWindow("order_1=\"2\"");
    TLRCarCloud& cloud = car.GetCloud();
    EXPECT_FALSE(cloud.GetBlinkSprite()->IsVisible());
    car.SetOrderBlink(true);
    EXPECT_TRUE(car.IsOrderBlinking());
    EXPECT_TRUE(cloud.GetBlinkSprite()->IsVisible());
    Frames(3);
    for (const TSprite* sprite : {cloud.GetBubbleSprite().get(), cloud.GetBlinkSprite().get(),
                                  cloud.GetPlate(0).GetPlate().sprite.get()})
        EXPECT_FLOAT_EQ(const_cast<TSprite*>(sprite)->GetDrawSpec().mMatrix.m[0][0], 1.25f);
    car.SetOrderBlink(false);
    Frames(3);
    EXPECT_FALSE(cloud.GetBlinkSprite()->IsVisible());
    EXPECT_FLOAT_EQ(cloud.GetBubbleSprite()->GetDrawSpec().mMatrix.m[0][0], 1.25f) << "left where it was";
}

// ---- through the level ----

TEST_F(DriveThroughTest, TheWindowIsAPlaceOnlyWhileACarWaitsLightsItsOrdersAndHoldsTheEnd)
{
    StartWithCars({"type=\"0\" color=\"1\" time=\"1\" abs_time=\"1\" order_1=\"2\" order_2=\"5\""});
    TLRLevel& level = *Runner().GetLevel();
    const TPoint window(500, 300);
    level.OnMouseMove(window);
    EXPECT_EQ(level.GetPointedObject(), &Window()) << "the window itself takes the pointer";
    EXPECT_EQ(level.GetHoveredPlace(), nullptr) << "no car";
    ASSERT_TRUE(FramesUntil([this] { return Car() && Car()->GetState() == TLRCar::kDriveIn; }, 100));
    level.OnMouseMove(window);
    EXPECT_EQ(level.GetHoveredPlace(), nullptr) << "still driving in";
    ASSERT_TRUE(FramesUntil([this] { return Car()->GetState() == TLRCar::kAtWindow; }, 100));
    level.OnMouseMove(window);
    EXPECT_EQ(level.GetHoveredPlace(), &Window());
    Frames(1);
    // No source or station here: the clam soup's missing products are looked for (and not found).
    level.OnMouseMove(TPoint(5, 5));
    EXPECT_EQ(level.GetHoveredPlace(), nullptr);

    // Time's up: the level waits for the car.
    Runner().GetUser().mLevelTime = 0;
    Frames(1);
    EXPECT_FALSE(level.Finished());
    ASSERT_TRUE(Car()->PutCustomerOrder(Dish({kProductCola})));
    ASSERT_TRUE(Car()->PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
    ASSERT_TRUE(FramesUntil([&] { return level.Finished(); }, 600));
    EXPECT_EQ(Car(), nullptr);
}

TEST_F(DriveThroughTest, TheQueueLocksCarsAwayAndNoNewCarComesOnceTimeIsUp)
{
    StartWithCars({"type=\"0\" color=\"0\" time=\"1\" abs_time=\"1\" order_1=\"2\""});
    Runner().GetLevel()->LockAll();
    Frames(120);
    EXPECT_EQ(Car(), nullptr) << "locked";
    Runner().GetLevel()->UnlockAll();
    Runner().GetUser().mLevelTime = 0;
    Frames(120);
    EXPECT_EQ(Car(), nullptr) << "time is up";
    EXPECT_EQ(Queue().GetCarSchedule().size(), 1u) << "a colour-0 car is scheduled: a VIP";
}

// ---- bad input ----

TEST_F(DriveThroughTest, AMissingWindowFileBboxOrCurveIsNamedOnceAndNoCarHangsTheLevel)
{
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* line;
        bool clickable;
    };
    const Case cases[] = {
        {"no file", [this] { AddFile("config/log_ride/c_car_window.xml", "<nothing/>"); },
         "ERROR: config/log_ride/c_car_window.xml: c_car_window: missing", false},
        {"no bbox", [this] { WriteWindow("curve=\"config/curves/car_test.xml\"", ""); },
         "ERROR: config/log_ride/c_car_window.xml: bbox: missing", false},
        {"no curve", [this] { WriteWindow("curve=\"config/curves/nowhere.xml\""); },
         "ERROR: config/log_ride/c_car_window.xml: c_car_window: curve \"config/curves/nowhere.xml\" names no curve set",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopRunner();
        c.write();
        WritePack({kOneCar});
        scripttest::TDebugCapture debug;
        Runner(); // the first level, and the one counted after it: named once a run
        StartWithCars({kOneCar});
        const std::string log = debug.Take();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        const std::string prefix = "ERROR: config/log_ride/c_car_window.xml";
        size_t lines = 0;
        for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << "named once";
        EXPECT_EQ(Window().HitTest(TPoint(500, 300)), c.clickable);
        // The car comes and, unserved, leaves: nothing waits for a curve that is not there.
        ASSERT_TRUE(FramesUntil([this] { return Car() && Car()->GetState() == TLRCar::kAtWindow; }, 200))
            << (Car() ? Car()->GetState() : -1);
        ASSERT_TRUE(FramesUntil([this] { return Car() == nullptr; }, 2000));
    }
    // A kind without its element is named too; its values read as 0.
    StopRunner();
    WriteWindow();
    AddFile("config/log_ride/c_customers.xml", "<customers/>");
    WritePack({kOneCar});
    Runner();
    scripttest::TDebugCapture debug;
    StartWithCars({kOneCar});
    Frames(61);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/log_ride/c_customers.xml: customer01: missing"), std::string::npos) << log;
    ASSERT_TRUE(FramesUntil([this] { return Car() == nullptr; }, 400));
}

} // namespace drivethroughtest

namespace drivethroughtest {

// ---- the built content ----

// Every world has its window file with the parts the window, car and bubble read, its drive
// curve and its car and bell pictures; the bubbles are shared.
TEST(DriveThroughContentTest, EachWorldHasItsWindowCurveCarAndBell)
{
    const std::filesystem::path assets = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    for (const char* world : {"log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"}) {
        SCOPED_TRACE(world);
        TiXmlDocument window;
        ASSERT_TRUE(window.LoadFile((assets / "config" / world / "c_car_window.xml").string().c_str()));
        const TiXmlElement* root = window.RootElement();
        ASSERT_EQ(std::string(root->Value()), "c_car_window");
        for (const char* child : {"bbox", "checkmarks", "items1", "items2", "items3"})
            EXPECT_NE(root->FirstChildElement(child), nullptr) << child;
        for (const char* attribute : {"pos_x", "car_pos_x", "layer", "customer_scale", "customer9_off_y", "back_off"})
            EXPECT_NE(root->Attribute(attribute), nullptr) << attribute;
        TiXmlDocument curve;
        ASSERT_TRUE(curve.LoadFile((assets / root->Attribute("curve")).string().c_str())) << root->Attribute("curve");
        std::set<std::string> curves;
        for (const TiXmlElement* c = curve.RootElement()->FirstChildElement(); c; c = c->NextSiblingElement())
            curves.insert(c->Attribute("name"));
        EXPECT_EQ(curves, (std::set<std::string>{"appear_x", "appear_y", "disappear_x", "disappear_y"}));
        for (const std::string picture : {"car.png", "car_back.png", "interior/bell.png", "interior/bell.xml"})
            EXPECT_TRUE(std::filesystem::exists(assets / "restaurants" / world / picture)) << picture;
    }
    for (const char* cloud : {"car_cloud1", "car_cloud2", "car_cloud3"})
        for (const char* suffix : {".png", "_a.png"})
            EXPECT_TRUE(std::filesystem::exists(assets / "customers" / (std::string(cloud) + suffix))) << cloud << suffix;
}

} // namespace drivethroughtest

namespace drivethroughtest {

// ---- the heroine at the window ----

// The log ride's first level of the built content, with a car due after a second: the heroine
// walks the real grid to the window's cell and hands her dishes over there.
class DriveThroughHeroineTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        const std::filesystem::path assets = mRoot / "resources/assets";
        const std::filesystem::path built = testsupport::LinkBuiltAssetsButLevels(mRoot / "resources");
        for (const char* file : {"path2.xml", "tutorial.xml"})
            std::filesystem::create_symlink(built / "config/levels" / file, assets / "config/levels" / file);
        std::ofstream(assets / "config/levels/pack2.xml")
            << "<levels><level1 level_time=\"120\" goal=\"100\" expert=\"200\"><line7><customer1 type=\"0\" color=\"1\" "
               "time=\"1\" abs_time=\"1\" order_1=\"2\" order_2=\"4\"/></line7></level1></levels>\n";
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        mLevel = &mRunner->StartLevel(11);
        mTansy = mLevel->GetTansy();
        ASSERT_NE(mTansy, nullptr);
        ASSERT_TRUE(RunUntil([this] { return Car() && Car()->GetState() == TLRCar::kAtWindow; }));
    }
    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    TLRCar* Car() { return mLevel->GetQueue()->GetCar(); }
    // Frames until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 900) { return mRunner->FramesUntil(done, limit); }
    // A press and release on the window through the level's door.
    void ClickWindow()
    {
        const TPoint at(int(mLevel->GetCarPlace()->GetPosition().x), int(mLevel->GetCarPlace()->GetPosition().y));
        mLevel->OnMouseMove(at);
        ASSERT_EQ(mLevel->GetPointedObject(), mLevel->GetCarPlace());
        mLevel->OnMouseDown(at);
        mLevel->OnMouseUp(at);
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
    TLRLevel* mLevel = nullptr;
    TLRTansy* mTansy = nullptr;
};

TEST_F(DriveThroughHeroineTest, BothMatchingDishesAreTakenInOneActionWhileTheWindowGuardsTheCar)
{
    TLRCar& car = *Car();
    mTansy->SetHand(0, Dish({kProductCola}));
    mTansy->SetHand(1, Dish({kProductSnack}));
    ClickWindow();
    mRunner->Frame();
    EXPECT_TRUE(car.IsOrderBlinking()) << "she holds what it wants";
    EXPECT_TRUE(car.mDenyDecreaseMood) << "queued and blinking: no heart is lost on her way";
    // The two orders go in the same frame: the car never has one left.
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_NE(car.GetOrders().size(), 1u);
        return car.GetOrders().empty();
    }));
    EXPECT_EQ(car.GetState(), TLRCar::kLeaveHappy);
    EXPECT_EQ(car.mBothHands, 1) << "the second dish's texts on the second row";
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().empty());
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());
    EXPECT_FALSE(car.IsOrderBlinking());
}

TEST_F(DriveThroughHeroineTest, ARefusedHandStaysAndTheOtherIsTaken)
{
    TLRCar& car = *Car();
    mTansy->SetHand(0, Dish({kProductMeat}));
    mTansy->SetHand(1, Dish({kProductSnack}));
    ClickWindow();
    ASSERT_TRUE(RunUntil([&] { return car.GetOrders().size() == 1; }));
    EXPECT_TRUE(car.GetOrders()[0].Compare(kCola));
    EXPECT_TRUE(mTansy->GetHand(0).GetOrder().Compare(Order({kProductMeat})));
    EXPECT_TRUE(mTansy->GetHand(1).GetOrder().empty());
    EXPECT_NE(car.GetState(), TLRCar::kLeaveHappy) << "the cola is still wanted";
}

} // namespace drivethroughtest
