// The restaurant guests on the headless level runner over the small log-ride world
// (tests/fixtures/restaurant_level): each test writes the guests' configuration, builds guests
// as the queue does (SetCustomerType, SetColor, Init, SetState(0)) and runs them frame by frame
// on the game timer.
#include "restaurant/customer.h"

#include "framework/fx_particles.h"
#include "framework/storage.h"
#include "framework/utils.h"
#include "platform/platform_test_support.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "restaurant/cloud.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_item.h"
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/object_factory.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace CV50;

namespace customertest {

// The step for tests that update a bubble directly. Guests get their step from the game timer in
// Frames instead.
constexpr float kFrame = 1.0f / 60.0f;

TLROrder Order(std::initializer_list<eProduct> products)
{
    TLROrder order;
    for (eProduct product : products)
        order.AddToOrder(product);
    return order;
}

// Chili and quality are set on the dish itself and are not products, so two dishes can have equal
// orders and still differ in them.
TLRDish Dish(std::initializer_list<eProduct> products, bool chili = false, int quality = 0)
{
    TLRDish dish;
    dish.SetOrder(Order(products));
    dish.mChili = chili;
    dish.mQuality = quality;
    return dish;
}

// The dish-of-the-day counter as far as the guests see it: its order and portions.
class TDishOfTheDay : public TLRObject, public iLRDishOfTheDay {
public:
    eObjectID GetObjectID() const override { return kObjectDishOfTheDay; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    // Replaces the dish and the count; portions from an earlier call are not added up.
    void AddDishes(const TLRDish& dish, unsigned portions) override
    {
        mDish = dish;
        mPortions = portions;
    }
    unsigned GetPortions() const override { return mPortions; }
    bool IsEmpty() const override { return mPortions == 0; }
    const TLROrder& GetOrder() const override { return mDish.GetOrder(); }

    TLRDish mDish;
    unsigned mPortions = 0;
};

// The attributes of one kind's element; intervals as child elements.
struct TKind {
    // Copied as text into the kind's XML element, so a value must already be valid attribute text.
    std::map<std::string, std::string> attributes;
    // The value is the whole attribute list, for example val="110", which lets a test write a min
    // and max pair instead of a single number.
    std::map<std::string, std::string> intervals; // name -> attributes text
};

// Holds the configuration, the level runner and the guests of one test. Changes to mKinds and
// mPortions count only when made before Start, which writes the files and starts the level. Guest,
// Seated and Waiting then take a guest to successively later points of a visit, and Frames moves
// the game and all living guests on together.
class CustomerTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        // The fixture world is copied into the scratch directory, so the files written by a test
        // replace copies and never the shared fixtures.
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", mRoot / "resources/assets",
                              std::filesystem::copy_options::recursive);
        for (int kind = 0; kind < kCustomerKinds; ++kind)
            mKinds[kind] = DefaultKind(kind);
        // Several score checks come from these numbers: 10 for a delivery, 8 for clearing, 15 for
        // a dish, 25 for a dessert, 2 for a cola, and penalties of 30 and 70.
        AddFile("config/log_ride/scores.xml",
                "<scores donut=\"3\" cola=\"2\" dish=\"15\" dessert=\"25\" deliver=\"10\" clear=\"8\" penalty=\"-30\" "
                "vip_penalty=\"-70\" tips_min=\"1\" tips_max=\"101\" max_mood=\"500\"/>");
        // The scale goes from 1 up to 1.1 and back. The bubble test relies on that peak when it
        // expects a pulse above 1.05.
        AddFile("config/curves/fx_blink.xml", "<Curves folder_count=\"0\" count=\"1\"><Curve1 name=\"scale\" "
                                              "point_count=\"3\"><Point1 position=\"0 1\"/><Point2 position=\"0.1 1.1\"/>"
                                              "<Point3 position=\"0.2 1\"/></Curve1></Curves>");
        AddFile("config/curves/fx_noise.xml", "<Curves folder_count=\"0\" count=\"1\"><Curve1 name=\"alpha\" "
                                              "point_count=\"2\"><Point1 position=\"0 1\"/><Point2 position=\"1 0\"/>"
                                              "</Curve1></Curves>");
        AddFile("config/log_ride/o_dish_of_the_day_1.xml",
                "<o_dish_of_the_day_1><level1 pos=\"0 0\"/></o_dish_of_the_day_1>");
    }

    void TearDown() override
    {
        // The guests are destroyed while the runner and its level still exist, and the base class
        // finishes last.
        mGuests.clear();
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    static TKind DefaultKind(int kind)
    {
        TKind k;
        k.attributes = {{"donut_layer_off", "1"},      {"noise_reaction", "2"},      {"happy_noise_reaction", "1"},
                        {"deliver_inc_mood_time", "0"}, {"pay_inc_mood_time", "0"},  {"double_order", "6"},
                        {"off_from_chair_x", "5"},      {"off_from_chair_y", "-10"}, {"plate_off_x", "20"},
                        {"plate_off_y", "30"},          {"cloud_off_x", "60"},       {"cloud_off_y", "-150"},
                        {"sit_head_off_x", "3"},        {"sit_mood_off_x", "4"},     {"money_off_x", "7"},
                        {"legs_off_x", "2"},            {"sit_steam_off_x", "9"}};
        // Patience is spent in elevenths of these waits, so 110 s means 10 s or 600 frames per
        // heart. Tests that run a few hundred frames therefore lose no hearts by waiting, and
        // hearts change only through what the test does.
        k.intervals = {{"time_stand_wait", "val=\"110\""},     {"time_sit_wait", "val=\"110\""},
                       {"time_sit_read", "val=\"1\""},         {"time_sit_wait_dessert", "val=\"4\""},
                       {"time_eat_dessert", "val=\"2\""},      {"time_eat_dish", "val=\"2\""},
                       {"time_eat_chili", "val=\"1\""},        {"time_eat_super_chili", "val=\"1\""},
                       {"time_eat_yoghurt", "val=\"1\""},      {"time_eat_drink", "val=\"1\""},
                       {"time_eat_donut", "val=\"1\""}};
        // Only these two kinds get noise times: a pause of 60 frames, then 30 frames of noise.
        if (kind == kCustomerPhone || kind == kCustomerCelebrityF) {
            k.intervals["time_noise_delay"] = "val=\"1\"";
            k.intervals["time_noise_active"] = "val=\"0.5\"";
        }
        // The photo comes after a pause of 1 s, which is why the photo tests run 61 frames.
        if (kind == kCustomerCelebrity) {
            k.intervals["time_photo_delay"] = "val=\"1\"";
            k.intervals["time_photo_active"] = "val=\"2\"";
        }
        return k;
    }

    // Overwrites an existing file of that name. The temporary stream closes at the end of its
    // statement, so the text is on disk before the game reads it.
    void AddFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = mRoot / "resources/assets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Writes both files and starts the level (the second of the log ride, 60 s long).
    void Start(bool withBoxes = true)
    {
        // Values the tests count with: the first coffee gives 2 hearts, fast service 1, and a
        // dessert needs a mood of 7.
        std::string customers =
            "<customers apprentice_read_menu=\"2\" apprentice_eat=\"2\" photo_left_off_x=\"24\" photo_right_off_x=\"-24\" "
            "photo_off_y=\"6\" photo_layer=\"1500\" mood_for_bonus=\"6\" mood_to_order_dessert=\"7\" "
            "coffee_inc_mood_points1=\"2\" coffee_inc_mood_points2=\"3\" jukebox_inc_mood_points=\"2\" "
            "heart_inc_mood_points=\"1\" powered_jukebox_inc_mood_points=\"3\" fast_service_inc_mood_points=\"1\" "
            "sound_angry_delay=\"6\">";
        std::string boxes = "<customers_boxes>";
        // Only kinds still in mKinds are written, so a test that erases one removes it from both
        // files.
        for (const auto& [kind, k] : mKinds) {
            char name[32];
            // Kinds count from 0 but the element names from 1: kind 5 is written as customer06.
            std::snprintf(name, sizeof name, "customer%02d", kind + 1);
            customers += std::string("<") + name;
            for (const auto& [attribute, value] : k.attributes)
                customers += " " + attribute + "=\"" + value + "\"";
            customers += ">";
            for (const auto& [interval, text] : k.intervals)
                customers += "<" + interval + " " + text + "/>";
            customers += std::string("</") + name + ">";
            boxes += std::string("<") + name +
                     "><bbox_stand x1=\"-30\" y1=\"0\" x2=\"30\" y2=\"0\" x3=\"30\" y3=\"-150\" x4=\"-30\" y4=\"-150\"/>"
                     "<bbox_sit x1=\"-30\" y1=\"-20\" x2=\"30\" y2=\"-20\" x3=\"30\" y3=\"-140\" x4=\"-30\" y4=\"-140\"/></" +
                     name + ">";
        }
        AddFile("config/log_ride/c_customers.xml", customers + "</customers>");
        if (withBoxes)
            AddFile("config/c_customers_boxes.xml", boxes + "</customers_boxes>");
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        // Registered before StartLevel, so that the level builds this simplified counter when it
        // creates its objects.
        mRunner->GetFactory().Register(str("TLRDishOfTheDay"), [](int) { return std::make_unique<TDishOfTheDay>(); });
        // The callback adjusts the level's record while the level is being started. It reads
        // mPortions at that moment, so a test has to set the count before calling Start.
        mRunner->StartLevel(12, 0, [this](TLevelData& record) {
            record.mDishDay1Type = 1;
            record.mDishDay1Count = mPortions;
            record.mLevelScore = 0;
        });
        // The score starts well above zero, so even the 70-point penalty leaves it positive. Tests
        // compare differences and not the absolute value.
        User().mCurrentRecord.mLevelScore = 1000;
    }

    TUserData& User() { return mRunner->GetUser(); }
    int Score() { return User().mCurrentRecord.mLevelScore; }

    // A guest as the queue makes one: faded in and waiting in line.
    TLRCustomer& Guest(int kind, eCustomerColor colour = kColorRed)
    {
        // Each guest is allocated on its own, so the returned reference stays valid when the
        // vector grows. It ends when the test clears mGuests.
        mGuests.push_back(std::make_unique<TLRCustomer>());
        TLRCustomer& guest = *mGuests.back();
        guest.SetCustomerType(kind);
        guest.SetColor(colour);
        guest.Init();
        guest.SetPosition(TVec2(100, 200));
        guest.SetLayer(100);
        guest.SetState(TLRCustomer::kAppear);
        // A quarter of a second is enough for the guest to finish appearing and reach kWait.
        Frames(15);
        return guest;
    }

    // A guest on a seat, reading the menu (as the seat puts it there).
    TLRCustomer& Seated(int kind, eCustomerColor colour = kColorRed)
    {
        // No frames run after the last state change, so the caller gets the guest at the very
        // start of its reading time.
        TLRCustomer& guest = Guest(kind, colour);
        guest.SetState(TLRCustomer::kPreview);
        guest.SetState(TLRCustomer::kReadMenu);
        return guest;
    }

    // Seated and waiting for its order, its bubble fully shown.
    TLRCustomer& Waiting(int kind, const TLROrder& order)
    {
        TLRCustomer& guest = Seated(kind);
        // The order has to be in place before the menu ends, because that is when the guest places
        // it.
        guest.mOrder = order;
        // Ends only because the guest may order: one with mDenyOrder set would read for ever.
        while (guest.GetState() == TLRCustomer::kReadMenu)
            Frames(1);
        // The bubble needs 12 frames to be fully shown, and until then the guest refuses its dish.
        Frames(15);
        return guest;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The runner goes first because its frame advances the timers; the guests are then
            // updated with the tick it produced. Any guest left in mGuests keeps living here,
            // which is why loops clear the list between cases.
            mRunner->Frame();
            const float dt = TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime();
            for (const auto& guest : mGuests)
                guest->Update(dt);
        }
    }

    // Counts the plays recorded so far, so a test calls ClearSounds first when earlier ones would
    // disturb the result.
    int Sounds(const char* name) const
    {
        const auto& sounds = mRunner->GetSounds();
        return int(std::count(sounds.begin(), sounds.end(), str(name)));
    }

    // The kinds by their zero-based number, filled with defaults in SetUp.
    std::map<int, TKind> mKinds;
    unsigned mPortions = 0;
    std::unique_ptr<TLRLevelRunner> mRunner;
    std::vector<std::unique_ptr<TLRCustomer>> mGuests;
};

// ---- configuration ----

TEST_F(CustomerTest, APatienceSliceIsAnEleventhOfTheConfiguredWait)
{
    mKinds[0].intervals["time_stand_wait"] = "val=\"30\"";
    // With val left empty the wait is drawn between min and max. Equal bounds make it exactly 44
    // s, or 4 s per heart.
    mKinds[1].intervals["time_stand_wait"] = "val=\"\" min=\"44\" max=\"44\"";
    Start();
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        TLRCustomer& guest = Guest(kind);
        ASSERT_EQ(guest.GetState(), TLRCustomer::kWait);
        // Guest has already used some frames in line. Leaving kWait and entering it again starts
        // the slice afresh, so the count below begins at zero.
        guest.SetState(TLRCustomer::kPreview);
        guest.SetState(TLRCustomer::kWait); // the slice starts here
        const int slice = kind == 0 ? 163 : 240; // frames: 30 / 11 s is 163.6 frames, 44 / 11 s 240
        // The two checks close in on the slice. For 30 s the tenth heart is still there after 162
        // frames and gone after 164; for 44 s the frames are 239 and 241.
        Frames(slice - 1);
        EXPECT_EQ(guest.GetHearts(), 10);
        Frames(2);
        EXPECT_EQ(guest.GetHearts(), 9) << "one heart per slice";
        mGuests.clear();
    }
}

TEST_F(CustomerTest, TheItemIsDrawnAboveTheBodyOnlyForAPositiveLayerOffset)
{
    // Only the sign matters, not the size. At body layer 100, offsets 0 and -5 both give 102,
    // while 1 and 7 both give 106.
    const std::pair<const char*, int> cases[] = {{"0", 102}, {"-5", 102}, {"1", 106}, {"7", 106}};
    for (int kind = 0; kind < 4; ++kind)
        mKinds[kind].attributes["donut_layer_off"] = cases[kind].first;
    Start();
    for (int kind = 0; kind < 4; ++kind) {
        TLRCustomer& guest = Guest(kind); // at layer 100
        EXPECT_EQ(guest.GetItem().GetSprite()->GetLayer(), cases[kind].second) << cases[kind].first;
    }
}

TEST_F(CustomerTest, AMissingKindOrIntervalIsNamedOnceAndReadsAsNothing)
{
    mKinds.erase(5);
    mKinds[3].intervals.erase("time_stand_wait");
    mKinds[3].intervals.erase("time_noise_delay"); // a pause it can do without: 0 s
    Start(false);
    // The capture starts after the level has started, so the messages checked here are the ones
    // written while the guest is built.
    scripttest::TDebugCapture debug;
    Guest(3);
    std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/log_ride/c_customers.xml: customer04/time_stand_wait: missing"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("time_noise_delay"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: config/c_customers_boxes.xml: file: "), std::string::npos) << log;

    scripttest::TDebugCapture second;
    TLRCustomer& lost = Guest(5);
    log = second.Take();
    const std::string missing = "ERROR: config/log_ride/c_customers.xml: customer06: missing";
    const size_t at = log.find(missing);
    EXPECT_NE(at, std::string::npos) << log;
    // Searches again from just behind the first hit, so a repeated message would be found.
    EXPECT_EQ(log.find(missing, at + 1), std::string::npos) << "named once";
    EXPECT_EQ(log.find("time_"), std::string::npos) << "its intervals are not named: " << log;
    // Its patience is 0 s: every frame costs a heart, and the guest leaves without a crash.
    Frames(30);
    EXPECT_EQ(lost.GetState(), TLRCustomer::kGone);
    EXPECT_FALSE(lost.HitTest(CV50::TPoint(100, 150))) << "no box to hit";
}

// ---- patience and mood ----

TEST_F(CustomerTest, AGuestWaitingInLineLeavesAtItsLastHeartAndPaysThePenaltyOnlyWhenItCounts)
{
    // 22 s over eleven slices is 2 s or 120 frames per heart, so ten hearts last about 1200
    // frames.
    for (auto& [kind, k] : mKinds)
        k.intervals["time_stand_wait"] = "val=\"22\"";
    Start();
    struct Case {
        eCustomerColor colour;
        bool counts;
        int penalty;
    };
    // Red pays the normal penalty and gray the VIP one. The blue guest has mCountsPenalty off and
    // costs nothing, yet still adds to the lost guests.
    const Case cases[] = {{kColorRed, true, -30}, {kColorGray, true, -70}, {kColorBlue, false, 0}};
    int lost = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        TLRCustomer& guest = Guest(0, c.colour);
        guest.mCountsPenalty = c.counts;
        guest.SetState(TLRCustomer::kPreview);
        guest.SetState(TLRCustomer::kWait); // the wait starts here
        const int before = Score();
        int frames = 0;
        // The upper limit keeps the test from hanging should the hearts stop falling.
        while (guest.GetHearts() > 0 && frames < 2000) {
            Frames(1);
            ++frames;
        }
        // Ten slices of 2 s; a slice starts afresh in the frame the last one ended.
        EXPECT_NEAR(frames, 1200, 12);
        EXPECT_EQ(guest.GetState(), TLRCustomer::kLeaveLine) << "in the frame the last heart went";
        EXPECT_EQ(Score() - before, c.penalty);
        EXPECT_EQ(User().mCurrentRecord.mCustomersLostOnQueue, ++lost) << "counted in any case";
        mGuests.clear();
    }
}

TEST_F(CustomerTest, WhileTheGameIsPausedOnlyAppearingCanBeEntered)
{
    Start();
    TLRCustomer& guest = Guest(0);
    // During the pause SetState drops the request for kPreview and the guest stays in kWait;
    // kAppear still gets through.
    mRunner->SetGamePause(true);
    guest.SetState(TLRCustomer::kPreview);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kWait);
    guest.SetState(TLRCustomer::kAppear);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kAppear);
}

TEST_F(CustomerTest, FastServiceHeartsRiseInThreesAndTheGladReactionSingsUnlessSilenced)
{
    Start();
    TLRCustomer& guest = Seated(0);
    // Leaves 7 hearts. An increase of 0 below stands for the configured fast service value, which
    // is 1, so the guest ends at 8.
    guest.DecreaseMood(3);
    mRunner->ClearSounds();
    guest.IncreaseMood(0, false);
    EXPECT_EQ(guest.GetHearts(), 8) << "the fast service hearts";
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGlad);
    EXPECT_EQ(Sounds("audio/sfx/game/person_happy.ogg"), 1);
    std::vector<int> risen;
    // Notes the frames in which the number of living heart effects grew, so the gaps between the
    // entries are the delays between hearts.
    for (int frame = 0; frame < 50; ++frame) {
        const size_t before = TStorage<TFHFXHippieHeart>::Live().size();
        Frames(1);
        if (TStorage<TFHFXHippieHeart>::Live().size() > before)
            risen.push_back(frame);
    }
    ASSERT_EQ(risen.size(), 3u);
    EXPECT_NEAR(risen[1] - risen[0], 12, 1) << "0.2 s apart";
    EXPECT_NEAR(risen[2] - risen[1], 12, 1);

    TLRCustomer& quiet = Seated(1);
    mRunner->ClearSounds();
    // The flag silences one glad reaction and is set again by it, so a later reaction would be
    // heard.
    quiet.mHappySound = false;
    quiet.IncreaseMood(3, false);
    EXPECT_EQ(quiet.GetState(), TLRCustomer::kGlad);
    EXPECT_EQ(Sounds("audio/sfx/game/person_happy.ogg"), 0);
    EXPECT_TRUE(quiet.mHappySound) << "cleared for one reaction";
}

TEST_F(CustomerTest, RisingHeartsPickTheirCurveByTheDraw)
{
    // Draws below 0.3 give curve 2, from 0.3 up to 0.6 curve 1, and from 0.6 on curve 3. The pairs
    // sit on both sides of each limit and at both ends of the range.
    const std::pair<float, int> cases[] = {{0.0f, 2}, {0.29f, 2}, {0.3f, 1}, {0.59f, 1}, {0.6f, 3}, {1.0f, 3}};
    for (const auto& [draw, curve] : cases)
        EXPECT_EQ(TLRCustomer::RisingHeartCurve(draw), curve) << draw;
}

TEST_F(CustomerTest, ReactionsReturnToWhatTheyInterrupted)
{
    Start();
    TLRCustomer& guest = Waiting(0, Order({kProductCola}));
    guest.ReceiveNoise();
    ASSERT_EQ(guest.GetState(), TLRCustomer::kHearNoise);
    // If a second noise were stored as a reaction of its own, the old state would become
    // kHearNoise and the guest could not find its way back to waiting.
    guest.ReceiveNoise();
    EXPECT_EQ(guest.GetOldState(), TLRCustomer::kWaitDish) << "more noise does not react again";
    // Here one reaction replaces another. The old state must still be the wait for the dish and
    // not the noise reaction.
    guest.IncreaseMood(1, false);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGlad);
    EXPECT_EQ(guest.GetOldState(), TLRCustomer::kWaitDish) << "the glad reaction keeps what the noise interrupted";
    guest.RestoreOldState();
    EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitDish);
    guest.RestoreOldState();
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGreet) << "a second restore ends in 3";

    TLRCustomer& noisy = Waiting(3, Order({kProductCola}));
    // The loss of 4 hearts is ignored in this state, so the count stays at the full 10.
    noisy.SetState(TLRCustomer::kNoise);
    noisy.DecreaseMood(4);
    EXPECT_EQ(noisy.GetHearts(), 10) << "a guest making noise loses nothing";
}

TEST_F(CustomerTest, APayingGuestLosingAHeartWhileAngryFlashesAndKeepsPaying)
{
    Start();
    TLRCustomer& guest = Seated(0);
    guest.SetState(TLRCustomer::kWaitPay);
    // Takes the guest from 10 hearts to 4, so that the next single loss hits one that is already
    // angry.
    guest.DecreaseMood(6);
    guest.DecreaseMood(1);
    EXPECT_EQ(guest.GetHearts(), 3);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
    // A few frames more show that the flash does not move the guest out of kWaitPay afterwards
    // either.
    Frames(10);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
}

// The guest waiting for its dish whose hearts run out during a reaction takes its order back.
TEST_F(CustomerTest, AGuestLeavingAngryDuringAReactionWithdrawsItsOpenOrder)
{
    Start();
    TLRCustomer& guest = Waiting(0, Order({kProductCola}));
    TLRCookingManager& cooking = *TLRCookingManager::GetInstance();
    ASSERT_EQ(cooking.GetOrders().size(), 1u);
    guest.ReceiveNoise(); // state 21, interrupting 11
    // Taking all ten hearts makes the guest leave at once. Its current state is the noise
    // reaction, so the open order can be recognised only from the state that was interrupted.
    guest.DecreaseMood(10);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kLeaveAngry);
    EXPECT_TRUE(cooking.GetOrders().empty());
}

// ---- noise and the photo ----

TEST_F(CustomerTest, ThePhoneGuestsNoiseCostsItsNeighboursTheirReaction)
{
    // The reaction is the number of hearts lost: 3 takes the first neighbour from 10 to 7, and 0
    // leaves the second untouched.
    mKinds[0].attributes["noise_reaction"] = "3";
    mKinds[1].attributes["noise_reaction"] = "0";
    Start();
    TLRCustomer& left = Waiting(0, Order({kProductCola}));
    TLRCustomer& deaf = Waiting(1, Order({kProductCola}));
    TLRCustomer& phone = Waiting(3, Order({kProductCola}));
    phone.SetNeighbourUp(&left);
    phone.SetNeighbourDown(&deaf);
    Frames(60);
    EXPECT_EQ(phone.GetState(), TLRCustomer::kNoise);
    Frames(2);
    EXPECT_EQ(left.GetHearts(), 7);
    EXPECT_EQ(deaf.GetHearts(), 10) << "0 ignores the noise";
    // The noise lasts 30 frames and the next pause 60, so 40 more frames end this one without
    // reaching another.
    Frames(40);
    EXPECT_EQ(phone.GetState(), TLRCustomer::kWaitDish) << "the noise lasts its active time";
}

TEST_F(CustomerTest, TheFemaleCelebritysHappyNoiseCheersHerNeighboursSilently)
{
    Start();
    TLRCustomer& fan = Waiting(0, Order({kProductCola}));
    // Leaves 6 hearts, and the happy noise reaction of 1 brings them to 7. The fan stays in
    // kWaitDish, so cheering this way does not start the glad reaction.
    fan.DecreaseMood(4);
    TLRCustomer& star = Waiting(kCustomerCelebrityF, Order({kProductCola}));
    star.SetNeighbourDown(&fan);
    mRunner->ClearSounds();
    // Effects alive before the wait are subtracted, so only the new puff is counted.
    const size_t before = TStorage<TFHFXNoise>::Live().size();
    Frames(60); // the rest of her 1 s delay, and her first puff 0.2 s later
    EXPECT_EQ(star.GetState(), TLRCustomer::kNoise);
    EXPECT_EQ(TStorage<TFHFXNoise>::Live().size() - before, 8u) << "eight hearts a puff";
    EXPECT_EQ(fan.GetHearts(), 7) << "the happy noise reaction";
    EXPECT_EQ(fan.GetState(), TLRCustomer::kWaitDish);
    EXPECT_EQ(Sounds("audio/sfx/game/person_happy.ogg"), 0);
}

TEST_F(CustomerTest, TheCelebrityHasItsPhotoTakenWithItsUnhappierNeighbour)
{
    Start();
    struct Case {
        int up, down;
        bool upChosen;
    };
    // The neighbour with fewer hearts is chosen. At 5 and 5 the lower one gets the photo.
    for (const Case& c : {Case{4, 6, true}, Case{6, 4, false}, Case{5, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.up) + " " + std::to_string(c.down));
        mGuests.clear();
        TLRCustomer& up = Seated(0);
        // A guest at the menu can be photographed, but one waiting for its dish cannot. Without
        // this flag the reading time of 1 s could end before the photo begins.
        up.mDenyOrder = true; // the guests stay at the menu
        TLRCustomer& down = Seated(1);
        down.mDenyOrder = true;
        up.DecreaseMood(10 - c.up);
        down.DecreaseMood(10 - c.down);
        TLRCustomer& star = Seated(7);
        star.mDenyOrder = true;
        // A celebrity keeps the neighbour it faces: turned one way, then the other, it has both.
        star.SetLeftDir(true);
        star.SetNeighbourUp(&up);
        star.SetLeftDir(false);
        star.SetNeighbourDown(&down);
        // The photo pause of 1 s is 60 frames, and the change of state comes one frame later.
        Frames(61);
        EXPECT_EQ(star.GetState(), TLRCustomer::kPhoto);
        EXPECT_EQ((c.upChosen ? up : down).GetState(), TLRCustomer::kPhoto);
        EXPECT_EQ((c.upChosen ? down : up).GetState(), TLRCustomer::kReadMenu);
    }
}

TEST_F(CustomerTest, ACelebrityWithoutEligibleNeighboursKeepsWaitingForOne)
{
    Start();
    TLRCustomer& busy = Waiting(0, Order({kProductCola}));
    TLRCustomer& star = Seated(7);
    star.mDenyOrder = true;
    star.SetNeighbourDown(&busy);
    // This is two and a half photo pauses. The celebrity finds nobody eligible and keeps trying
    // instead of giving up after the first.
    Frames(150);
    EXPECT_EQ(star.GetState(), TLRCustomer::kReadMenu) << "a guest waiting for its dish is not photographed";
    // Waiting for the bill makes the neighbour eligible, so the photo follows within one more
    // pause.
    busy.SetState(TLRCustomer::kWaitPay);
    Frames(61);
    EXPECT_EQ(star.GetState(), TLRCustomer::kPhoto);
    EXPECT_EQ(busy.GetState(), TLRCustomer::kPhoto);
}

TEST_F(CustomerTest, AShotPhotoGivesBothTwoHeartsSilentlyAndRestoresTheirLayers)
{
    Start();
    TLRCustomer& fan = Seated(0);
    fan.mDenyOrder = true;
    // Leaves the fan 5 hearts, which the photo raises to 7. The celebrity is already at 10 and
    // stays there, as that is the most a guest has.
    fan.DecreaseMood(5);
    TLRCustomer& star = Seated(7);
    star.mDenyOrder = true;
    star.SetNeighbourDown(&fan);
    // Kept for comparison: the photo moves the fan aside, and the shot has to put it back exactly
    // here.
    const TVec2 fanPosition = fan.GetPosition();
    Frames(61);
    ASSERT_EQ(star.GetState(), TLRCustomer::kPhoto);
    EXPECT_EQ(star.GetLayer(), 1500) << "the photo layer";
    EXPECT_NE(fan.GetPosition().x, fanPosition.x) << "stepped into the photo";
    mRunner->ClearSounds();
    star.PhotoShot();
    // The photo must not count as the interrupted state; both guests go back from the glad
    // reaction to reading the menu.
    for (TLRCustomer* guest : {&star, &fan}) {
        EXPECT_EQ(guest->GetState(), TLRCustomer::kGlad) << "glad, silently";
        EXPECT_EQ(guest->GetOldState(), TLRCustomer::kReadMenu);
    }
    EXPECT_EQ(star.GetHearts(), 10);
    EXPECT_EQ(fan.GetHearts(), 7);
    EXPECT_EQ(star.GetLayer(), 100);
    EXPECT_EQ(fan.GetLayer(), 100);
    EXPECT_EQ(fan.GetPosition().x, fanPosition.x);
    EXPECT_EQ(Sounds("audio/sfx/game/tansy_shoot.ogg"), 1);
    EXPECT_EQ(Sounds("audio/sfx/game/person_happy.ogg"), 0);
}

// ---- appearance ----

TEST_F(CustomerTest, TurningLeftThenRightRestoresEveryOffset)
{
    Start();
    TLRCustomer& guest = Seated(0);
    guest.SetPosition(TVec2(100, 200));
    const TVec2 cloud = guest.GetCloud().GetPosition();
    guest.SetLeftDir(true);
    // The repeated call has to change nothing. Mirroring again would undo the turn, and raising
    // the cloud again would give 80 instead of 40.
    guest.SetLeftDir(true);
    // Setting the position places the cloud again with the current offsets. Mirrored, 60 becomes
    // -60, which gives x 40, and y is 200 - 150 - 40 = 10.
    guest.SetPosition(TVec2(100, 200));
    EXPECT_EQ(guest.GetCloud().GetPosition().x, 100 - 60);
    EXPECT_EQ(guest.GetCloud().GetPosition().y, 200 - 150 - 40) << "turned once: the cloud rises once";
    guest.SetLeftDir(false);
    guest.SetPosition(TVec2(100, 200));
    EXPECT_EQ(guest.GetCloud().GetPosition().x, cloud.x);
    EXPECT_EQ(guest.GetCloud().GetPosition().y, cloud.y);
    // Element [2][0] of the draw matrix is the horizontal shift: position 100 plus the chair
    // offset of 5.
    EXPECT_EQ(guest.GetBody().GetDrawSpec().mMatrix.m[2][0], 105) << "the chair offset";
}

TEST_F(CustomerTest, HitTestsGreetTheMouseOnlyInLine)
{
    Start();
    TLRCustomer& guest = Guest(0);
    // The standing box reaches 30 to each side and 150 up from the guest at (100, 200), so it
    // covers x 70 to 130 and y 50 to 200. The test itself starts the greeting; a miss ends it.
    EXPECT_TRUE(guest.HitTest(CV50::TPoint(100, 150)));
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGreet);
    EXPECT_FALSE(guest.HitTest(CV50::TPoint(300, 150)));
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGreetEnd);
    guest.SetOver(true);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGreetEnd);
    // A leaving guest no longer answers at all, even for a point that was inside its box before.
    guest.SetState(TLRCustomer::kLeaveHappy);
    EXPECT_FALSE(guest.HitTest(CV50::TPoint(100, 150)));
}

// ---- the order bubble ----

TEST_F(CustomerTest, TheBubbleReportsItsItemOnlyWhenFullyShown)
{
    Start();
    TLRCloud cloud;
    cloud.SetItem(Order({kProductCola}));
    cloud.Show();
    EXPECT_TRUE(cloud.GetItem().empty());
    // The fade takes 1 / 5.1 s, about 11.8 frames, so the bubble is still incomplete after 11 and
    // finished with the twelfth.
    for (int frame = 0; frame < 11; ++frame)
        cloud.Update(kFrame);
    EXPECT_TRUE(cloud.GetItem().empty()) << "11 frames: still fading in";
    cloud.Update(kFrame);
    EXPECT_TRUE(cloud.GetItem().Compare(Order({kProductCola}))) << "after 1 / 5.1 s";

    cloud.SetOrderBlink(true);
    // Reads the horizontal scale from the bubble's draw matrix, which is 1 while nothing pulses.
    const auto scale = [&cloud] { return cloud.GetBubbleSprite()->GetDrawSpec().mMatrix.m[0][0]; };
    float largest = 1.0f;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1); // the pulse runs on the interface timer
        cloud.Update(kFrame);
        largest = std::max(largest, scale());
    }
    EXPECT_GT(largest, 1.05f) << "the highlight pulses the bubble";
    const float pulsed = scale();
    // Hiding also switches the highlight off. The one update after it and the 11 further on make
    // up the 12 frames of the fade-out.
    cloud.Hide();
    cloud.Update(kFrame);
    EXPECT_EQ(scale(), pulsed) << "switched off, the pulse stops where it was";
    EXPECT_FALSE(cloud.IsOrderBlink());
    EXPECT_FALSE(cloud.GetHighlightSprite()->IsVisible());
    for (int frame = 0; frame < 11; ++frame)
        cloud.Update(kFrame);
    EXPECT_TRUE(cloud.GetPicture().GetOrder().empty()) << "the dish cleared after the fade";
    EXPECT_TRUE(cloud.GetItem().Compare(Order({kProductCola}))) << "the item itself stays";
}

// ---- a visit: ordering, serving, eating and paying ----

TEST_F(CustomerTest, TheMenuEndsTheFrameAfterItsIntervalAndNeverWhileOrdersAreDenied)
{
    Start();
    TLRCustomer& guest = Seated(0);
    int frames = 0;
    while (guest.GetState() == TLRCustomer::kReadMenu && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 61) << "1 s of reading, then one frame";
    EXPECT_EQ(Sounds("audio/sfx/game/person_menu_down.ogg"), 1);

    TLRCustomer& denied = Seated(1);
    denied.mDenyOrder = true;
    // More than three times the reading time passes. None of it counts, so once orders are allowed
    // the guest needs the full 61 frames again.
    Frames(200);
    EXPECT_EQ(denied.GetState(), TLRCustomer::kReadMenu);
    denied.mDenyOrder = false;
    Frames(60);
    EXPECT_EQ(denied.GetState(), TLRCustomer::kReadMenu) << "denied time did not count";
    Frames(1);
    EXPECT_EQ(denied.GetState(), TLRCustomer::kWaitDish);
}

TEST_F(CustomerTest, TheOrderIsRegisteredShownAndServedOnceTheBubbleIsUp)
{
    Start();
    TLRCustomer& guest = Seated(0);
    guest.mOrder = Order({kProductBreadForSoup, kProductSoupClam});
    while (guest.GetState() == TLRCustomer::kReadMenu)
        Frames(1);
    TLRCookingManager& cooking = *TLRCookingManager::GetInstance();
    ASSERT_EQ(cooking.GetOrders().size(), 1u);
    EXPECT_TRUE(cooking.GetOrders()[0].Compare(guest.mOrder));
    EXPECT_EQ(guest.GetPrice(), 15) << "a dish";
    const TLRDish dish = Dish({kProductBreadForSoup, kProductSoupClam});
    // The right dish is refused for now and the order stays open, so the same dish can be served
    // further down.
    EXPECT_FALSE(guest.PutCustomerOrder(dish)) << "refused while the bubble fades in";
    Frames(15);
    EXPECT_TRUE(guest.GetCloud().GetItem().Compare(guest.mOrder)) << "shown";
    EXPECT_FALSE(guest.PutCustomerOrder(Dish({kProductBreadForSoup}))) << "not what it ordered";
    const int before = Score();
    EXPECT_TRUE(guest.PutCustomerOrder(dish));
    EXPECT_EQ(guest.GetState(), TLRCustomer::kEatDish);
    EXPECT_EQ(Score() - before, 10) << "the delivery";
    EXPECT_TRUE(cooking.GetOrders().empty());
    EXPECT_EQ(Sounds("audio/sfx/game/person_eat.ogg"), 1);

    TLRCustomer& spiced = Waiting(1, Order({kProductBreadForSoup, kProductSoupClam}));
    // Chili is not part of the order, so the dish still matches; it only selects the faster way of
    // eating and its sound.
    EXPECT_TRUE(spiced.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam}, true)));
    EXPECT_EQ(spiced.GetState(), TLRCustomer::kEatChili);
    EXPECT_EQ(Sounds("audio/sfx/game/person_eat_fast.ogg"), 1);
}

TEST_F(CustomerTest, FastServiceCountsOnlyWhileTheDeliverWindowIsOpen)
{
    mKinds[0].attributes["deliver_inc_mood_time"] = "1.5";
    Start();
    // The window of 1.5 s is 90 frames. Waiting has used 15 of them on the bubble, so the first
    // case is in time, while 15 + 120 frames is too late and earns no heart.
    for (int wait : {0, 120}) {
        SCOPED_TRACE(wait);
        TLRCustomer& guest = Waiting(0, Order({kProductCola}));
        guest.DecreaseMood(5);
        Frames(wait);
        guest.PutCustomerOrder(Dish({kProductCola}));
        EXPECT_EQ(guest.GetHearts(), wait == 0 ? 6 : 5);
        mGuests.clear();
    }
}

TEST_F(CustomerTest, AMealEndsWithADirtyPlateThenADessertWhenHappyEnough)
{
    Start();
    // The dessert needs a mood of 7, and exactly 7 is enough.
    for (int hearts : {7, 6}) {
        SCOPED_TRACE(hearts);
        TLRCustomer& guest = Waiting(0, Order({kProductBreadForSoup, kProductSoupClam}));
        guest.mWantsDessert = true;
        guest.DecreaseMood(10 - hearts);
        ASSERT_TRUE(guest.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
        // Eating a dish takes 2 s or 120 frames, and the next state follows one frame later.
        Frames(121);
        EXPECT_TRUE(guest.GetPlate().GetOrder().Compare(Order({kProductDirtyPlate})));
        if (hearts == 7) {
            ASSERT_EQ(guest.GetState(), TLRCustomer::kWaitDessert);
            EXPECT_TRUE(guest.GetOrder().Compare(Order({kProductDessert})));
            Frames(15);
            const int before = Score();
            EXPECT_TRUE(guest.PutCustomerOrder(Dish({kProductDessert})));
            EXPECT_EQ(guest.GetState(), TLRCustomer::kEatDessert);
            // A second delivery in a row counts twice, 20 instead of 10, and the dessert adds 25,
            // so the score rises by 45.
            EXPECT_EQ(Score() - before, 2 * 10 + 25) << "the second delivery in a row, and the dessert";
        } else {
            EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitPay) << "too few hearts for a dessert";
        }
        mGuests.clear();
    }
}

TEST_F(CustomerTest, APlainGuestOrdersOnceMoreOnlyAboveTheDoubleOrderValue)
{
    Start();
    // The double order value is 6 and must be exceeded: 7 hearts bring a second order and 6 do
    // not.
    for (int hearts : {7, 6}) {
        SCOPED_TRACE(hearts);
        TLRCustomer& guest = Waiting(kCustomerPlain, Order({kProductCola}));
        guest.mSecondOrder = Order({kProductBreadForSoup, kProductSoupClam});
        guest.DecreaseMood(10 - hearts);
        guest.PutCustomerOrder(Dish({kProductCola}));
        Frames(61);
        if (hearts == 7) {
            ASSERT_EQ(guest.GetState(), TLRCustomer::kWaitDish);
            EXPECT_TRUE(guest.GetOrder().Compare(guest.mSecondOrder));
            Frames(15);
            ASSERT_TRUE(guest.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam})));
            // Hearts are still above the value after the second meal, yet the guest has to go on
            // to the bill.
            Frames(121);
        }
        EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitPay) << "equal hearts pay at once; a second meal only once";
        mGuests.clear();
    }
}

TEST_F(CustomerTest, AReorderingGuestEatsTwiceOrThreeTimesWhenHappy)
{
    Start();
    std::map<int, int> visits; // meals -> guests
    for (int visit = 0; visit < 8; ++visit) {
        TLRCustomer& guest = Waiting(kCustomerReorders, Order({kProductCola}));
        guest.mSecondOrder = Order({kProductCola});
        int meals = 0;
        // Five meals is a stop for the loop only; a guest that kept ordering would then fail the
        // check for kWaitPay.
        while (guest.GetState() == TLRCustomer::kWaitDish && meals < 5) {
            Frames(15);
            ASSERT_TRUE(guest.PutCustomerOrder(Dish({kProductCola})));
            ++meals;
            Frames(61);
        }
        EXPECT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
        ++visits[meals];
        mGuests.clear();
    }
    // The number of meals varies from visit to visit. All eight visits must fall on two or three
    // meals, and each number has to occur at least once.
    EXPECT_EQ(visits[2] + visits[3], 8) << "two or three meals, never more";
    EXPECT_GT(visits[2], 0);
    EXPECT_GT(visits[3], 0);
}

TEST_F(CustomerTest, TheTipFollowsTheKind)
{
    // A guest never has more than 10 hearts, so a value of 10 cannot be exceeded and both kinds go
    // straight to the bill.
    for (int kind : {int(kCustomerReorders), int(kCustomerPlain)})
        mKinds[kind].attributes["double_order"] = "10"; // no second order here
    Start();
    // Price 15 for a dish; the tip is ten per heart, none below 1, and 500 at the best mood.
    const std::pair<int, int> cases[] = {{0, 15 + 80}, {kCustomerReorders, 15 + 1}, {kCustomerPlain, 15 + 500}};
    for (const auto& [kind, paid] : cases) {
        SCOPED_TRACE(kind);
        TLRCustomer& guest = Waiting(kind, Order({kProductBreadForSoup, kProductSoupClam}));
        // Eight hearts at ten each make the tip of 80 for kind 0. The other two get the fixed 1
        // (tips_min) and 500 (max_mood) from the scores file.
        guest.DecreaseMood(2);
        guest.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam}));
        Frames(121);
        ASSERT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
        // Read after the meal, so the points for the delivery are not mixed with the payment.
        const int before = Score();
        EXPECT_TRUE(guest.PutCustomerOrder(Dish({kProductCoffee}))) << "a coffee at the bill collects it";
        EXPECT_EQ(guest.GetState(), TLRCustomer::kLeaveHappy);
        EXPECT_EQ(Score() - before, paid);
        mGuests.clear();
    }
}

TEST_F(CustomerTest, ACoffeeCheersAGuestUpWhileItWaitsOrEats)
{
    Start();
    TLRCustomer& guest = Waiting(0, Order({kProductBreadForSoup, kProductSoupClam}));
    // Leaves 5 hearts, and the first coffee value of 2 raises them to 7.
    guest.DecreaseMood(5);
    EXPECT_TRUE(guest.PutCustomerOrder(Dish({kProductCoffee})));
    EXPECT_EQ(guest.GetHearts(), 7) << "coffee upgrade 0: the first coffee value";
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGlad);
    EXPECT_EQ(Sounds("audio/sfx/game/person_happy.ogg"), 0) << "silently";
    // The coffee did not use up the order, and the glad reaction must not block serving.
    EXPECT_TRUE(guest.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam}))) << "the glad guest still takes its dish";
    EXPECT_EQ(guest.GetState(), TLRCustomer::kEatDish);
}

TEST_F(CustomerTest, AColaWithIceIsADrinkThatLeavesAGlassAndNoBonus)
{
    Start();
    TLRCustomer& guest = Seated(0);
    guest.mOrder = Order({kProductCola, kProductIce});
    guest.mBonus = kBonusHearts;
    while (guest.GetState() == TLRCustomer::kReadMenu)
        Frames(1);
    EXPECT_EQ(guest.GetPrice(), 2) << "priced as a cola, though the bubble was still fading in";
    Frames(15);
    ASSERT_TRUE(guest.PutCustomerOrder(Dish({kProductCola, kProductIce})));
    EXPECT_EQ(guest.GetState(), TLRCustomer::kDrink);
    EXPECT_EQ(Sounds("audio/sfx/game/person_drink.ogg"), 1);
    Frames(61);
    ASSERT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
    EXPECT_TRUE(guest.GetPlate().GetOrder().Compare(Order({kProductDirtyGlass})));
    EXPECT_TRUE(guest.IsBonusShown()) << "put up at the bill";
    // At the bill any dish collects the payment, even an empty one.
    guest.PutCustomerOrder(TLRDish());
    EXPECT_EQ(guest.GetBonus(), kBonusNone) << "only a dirty plate keeps a bonus";
    // After payment the glass stays behind to be cleared, although the bonus is already gone.
    EXPECT_TRUE(guest.GetDirtyItem().Compare(Order({kProductDirtyGlass})));
}

TEST_F(CustomerTest, ABonusStaysWithTheDirtyPlateUntilItIsCleared)
{
    Start();
    TLRCustomer& guest = Waiting(0, Order({kProductBreadForSoup, kProductSoupClam}));
    guest.mBonus = kBonusSpeed;
    guest.PutCustomerOrder(Dish({kProductBreadForSoup, kProductSoupClam}));
    Frames(121);
    ASSERT_EQ(guest.GetState(), TLRCustomer::kWaitPay);
    EXPECT_TRUE(guest.GetDirtyItem().empty()) << "not before paying";
    // Pays the bill. The guest begins to leave but keeps its bonus, because a dirty plate remains.
    guest.PutCustomerOrder(TLRDish());
    EXPECT_EQ(guest.GetBonus(), kBonusSpeed);
    Frames(15);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGoneDirty);
    // The score has to be read first, because GetDirtyItem is not a plain getter: it hands over
    // the plate, adds the 8 points and lets the guest go.
    const int before = Score();
    EXPECT_TRUE(guest.GetDirtyItem().Compare(Order({kProductDirtyPlate})));
    EXPECT_EQ(Score() - before, 8) << "the table cleared";
    Frames(1);
    EXPECT_EQ(guest.GetState(), TLRCustomer::kGone);
    // The plate was handed over by the first call, so a second one gets nothing.
    EXPECT_TRUE(guest.GetDirtyItem().empty());
}

TEST_F(CustomerTest, ADishOfTheDayPortionIsReservedAndGivenBackWhenServed)
{
    // Has to be set before Start, which passes the count to the level record.
    mPortions = 2;
    Start();
    TLRLevel& level = *mRunner->GetLevel();
    ASSERT_NE(level.GetDishOfTheDay(), nullptr);
    TLRCustomer& guest = Seated(0);
    guest.mOrder = Order({kProductCola});
    // The guest has an order of its own as well. When the menu ends, the dish of the day replaces
    // it and one portion is reserved.
    guest.mDayDishOrder = level.GetDishOfTheDay()->GetOrder();
    while (guest.GetState() == TLRCustomer::kReadMenu)
        Frames(1);
    EXPECT_TRUE(guest.GetOrder().Compare(guest.mDayDishOrder)) << "the dish of the day instead";
    EXPECT_EQ(level.GetReservedPortions(), 1);
    Frames(15);
    TLRDish dish;
    dish.SetOrder(guest.mDayDishOrder);
    ASSERT_TRUE(guest.PutCustomerOrder(dish));
    EXPECT_EQ(level.GetReservedPortions(), 0);

    // A guest who ordered the same dish on their own, with both portions already taken by
    // others, gives back nothing: the count must not fall below the portions really held.
    ASSERT_TRUE(level.ReserveDishOfTheDay());
    ASSERT_TRUE(level.ReserveDishOfTheDay());
    TLRCustomer& sameDish = Waiting(1, guest.mDayDishOrder);
    // Set only after the guest has ordered, so no portion was reserved for it. Its order still
    // equals the dish of the day, and serving it must not lower the count of 2 on that ground
    // alone.
    sameDish.mDayDishOrder = guest.mDayDishOrder;
    ASSERT_TRUE(sameDish.PutCustomerOrder(dish));
    EXPECT_EQ(level.GetReservedPortions(), 2);
    // Both portions are held, so none is free for a change of order. A count wrongly lowered to 1
    // would allow one.
    EXPECT_FALSE(level.CanChangeOrder()) << "no guest may switch to a portion nobody gave back";
}

} // namespace customertest
