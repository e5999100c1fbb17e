// The tutorial of worlds 2 to 6 on the headless level runner over the small log-ride world
// (tests/fixtures/restaurant_level): each test writes a small "config/levels/tutorial2.xml", the
// guests' configuration and levels 11 to 13, then starts the tutorial as the start panel does and
// plays the level through its frames and the mouse.
#include "restaurant/tutorial_manager.h"

#include "framework/content_number.h"
#include "game/restaurant/restaurant_room_fixture.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace CV50;

namespace tutorialtest {

// The steps used below: the log-ride chain's first three, a timed step, lock variants and the
// context hints of world 2. A lesson starts only when the file describes its whole chain: the
// rest of levels 11 and 12's are hidden and leave the level open.
constexpr const char* kTutorialFile = R"(<tutorial>
  <step name="lr_soup_begin" hint_pos="100,120" arrow_dir="down" arrow_pos="800,560" unlock_pickup="1"
        unlock_place="empty"/>
  <step name="lr_soup_sit" hint_pos="100,120" unlock_order="1" unlock_place="not_empty" skip_button="1"/>
  <step name="lr_soup_wants" skip_timer="4"/>
  <step name="lr_soup_order" hide_all="1" lock_all="0"/><step name="lr_soup_wait" hide_all="1" lock_all="0"/>
  <step name="lr_soup_season" hide_all="1" lock_all="0"/><step name="lr_soup_wait2" hide_all="1" lock_all="0"/>
  <step name="lr_soup_take_bread" hide_all="1" lock_all="0"/><step name="lr_soup_take_soup" hide_all="1" lock_all="0"/>
  <step name="lr_soup_put_order" hide_all="1" lock_all="0"/><step name="lr_sandwich_begin" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_sit" hide_all="1" lock_all="0"/><step name="lr_sandwich_wants" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_take_meat" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_meat_to_meatchopper" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_wait_meat" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_take_cutlet_raw" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_put_cutlet_raw" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_wait" hide_all="1" lock_all="0"/><step name="lr_sandwich_turn" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_wait2" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_take_bread" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_take_cutlet" hide_all="1" lock_all="0"/>
  <step name="lr_sandwich_to_customer" hide_all="1" lock_all="0"/><step name="lr_sandwich_end" hide_all="1" lock_all="0"/>
  <step name="celebrity_sit" hide_all="1" lock_all="0"/><step name="celebrity_sit2" hide_all="1" lock_all="0"/>
  <step name="celebrity_order" hide_all="1" lock_all="0"/><step name="celebrity_photo" hide_all="1" lock_all="0"/>
  <step name="celebrity_bonus" hide_all="1" lock_all="0"/>
  <step name="sub_begin" lock_all="0" unlock_place="all"/>
  <step name="sub_sit" hide_all="1" unlock_place="1,3;5" no_cooking="1"/>
  <step name="sub_wants" unlock_place="car" unlock_object="customer_place,2"/>
  <step name="sub_take_raw" unlock_place="empty+car" unlock_mood="1"/>
  <step name="tt_sit" unlock_order="1" unlock_pickup="1" unlock_place="all"/>
  <step name="celebrity_wait" lock_all="0"/>
  <step name="coffee_hint" hide_all="1"/>
  <step name="jukebox_hint" hide_all="1"/>
  <world_2>
    <step name="coffee_hint" hint_pos="300,200" arrow_dir="up" arrow_pos="500,400" skip_button="1"/>
    <step name="jukebox_hint" hint_pos="300,200" skip_button="1"/>
  </world_2>
</tutorial>)";

class TutorialTest : public RestaurantRoomTest {
protected:
    void SetUp() override
    {
        RestaurantRoomTest::SetUp();
        // Levels 11 to 13, four red seats each; one green guest due only after 30 s.
        std::string level = " level_time=\"60\" goal=\"100\" expert=\"200\"><places>";
        for (int seat = 0; seat < 4; ++seat)
            level += "<place x=\"10\" y=\"20\" type=\"2\"/>";
        level += "</places><line1><customer1 type=\"0\" color=\"2\" count=\"1\" time=\"30\" abs_time=\"30\" "
                 "order_1=\"1\"/></line1>";
        AddFile("config/levels/pack2.xml", "<levels><level1" + level + "</level1><level2" + level + "</level2><level3" +
                                               level + "</level3></levels>");
        AddFile("config/levels/tutorial2.xml", kTutorialFile);
    }

    // Builds the level in the mode; the tutorial starts when the test presses start.
    TLRLevel& Build(unsigned level, int mode = 0, const std::function<void(TLevelData&)>& prepare = {})
    {
        mRunner.reset();
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        return mRunner->StartLevel(level, mode, prepare);
    }
    // The start panel's start button.
    void PressStart() { Tutorial().StartTutorial(int(mRunner->GetUser().GetCurrLevelNum())); }

    TLRTutorialManager& Tutorial() { return *TLRTutorialManager::GetInstance(); }
    TLRLevel& Level() { return *mRunner->GetLevel(); }
    TLRCustomerQueue& Queue() { return *Level().GetQueue(); }
    TLRCustomerPlace& Seat(int number) { return *Level().GetSeats()[size_t(number - 1)]; }
    sModeInfo& Block() { return mRunner->GetUser().mModes[0]; }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mRunner->Frame();
    }

    // Drags the first waiting group onto the seat.
    void DragToSeat(int seat)
    {
        Level().OnMouseMove(TPoint(800, 650));
        Level().OnMouseDown(TPoint(800, 650));
        Level().OnMouseMove(TPoint(100 * seat, 300));
        Level().OnMouseUp(TPoint(100 * seat, 300));
    }

};

TEST_F(TutorialTest, Level11StartsTheSoupChainWithOneGuestAndAdvancesOnlyOnItsEvents)
{
    Build(11);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone) << "nothing before start is pressed";
    EXPECT_FALSE(Level().IsAllLocked());
    PressStart();
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupBegin);
    EXPECT_EQ(Block().mTutorialSkip, -1);
    EXPECT_TRUE(Level().IsAllLocked());
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_FALSE(Seat(seat).mLocked) << "empty seats stay usable: " << seat;

    Frames(120); // the forced guest comes long before its 30 s
    ASSERT_NE(Queue().GetSlot(0), nullptr);
    TLRCustomer* guest = Queue().GetSlot(0)->GetCustomers()[0];
    const int hearts = guest->GetHearts();
    Frames(60 * 12); // more than a heart's patience, with moods locked
    EXPECT_EQ(guest->GetHearts(), hearts);
    EXPECT_EQ(Queue().GetSlot(1), nullptr) << "the level clock stands still";

    // Neither another step nor another chain's event moves the chain.
    Tutorial().Complete(kTutorialLrSoupSit);
    Tutorial().Complete(kTutorialLrSandwichBegin);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupBegin);

    DragToSeat(2);
    ASSERT_EQ(Seat(2).GetCustomer(), guest);
    EXPECT_EQ(guest->GetState(), TLRCustomer::kReadMenu);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupSit) << "a seated guest reading completes the begin";
    EXPECT_FALSE(Seat(2).mLocked) << "not_empty: the occupied seat";
    EXPECT_TRUE(Seat(1).mLocked);

    Frames(90); // reads for 1 s, then orders and shows it
    EXPECT_EQ(guest->GetState(), TLRCustomer::kWaitDish);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupWants);
}

// One event advances a chain by one step at most, and the celebrity's wait costs no hearts.
TEST_F(TutorialTest, AnOrderShownAt68CompletesOnlyItAndNoHeartIsLostAt100)
{
    Build(11);
    PressStart();
    Frames(120);
    ASSERT_NE(Queue().GetSlot(0), nullptr);
    TLRCustomer* guest = Queue().GetSlot(0)->GetCustomers()[0];
    Tutorial().StartStep(kTutorialCelebrityWait);
    const int hearts = guest->GetHearts();
    Frames(60 * 12); // more than a heart's patience in the line, the level unlocked
    EXPECT_FALSE(Level().IsAllLocked());
    EXPECT_EQ(guest->GetHearts(), hearts);

    Tutorial().StartStep(kTutorialTtSit);
    DragToSeat(1);
    ASSERT_EQ(Seat(1).GetCustomer(), guest);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialTtSit) << "seating completes the chain's begin, not 68";
    Frames(90);
    ASSERT_EQ(guest->GetState(), TLRCustomer::kWaitDish);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialTtPreWants) << "69 waits for the next order shown";
}

TEST_F(TutorialTest, ATimedStepCompletesAfterItsLevelFramesAndNotWhilePaused)
{
    Build(11);
    Tutorial().StartStep(kTutorialLrSoupWants);
    Frames(60 * 2);
    mRunner->SetGamePause(true);
    Frames(60 * 5);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupWants) << "the pause stops the countdown";
    mRunner->SetGamePause(false);
    Frames(60 * 2 - 2);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupWants);
    Frames(3);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupOrder);

    Tutorial().SkipStep();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupWait) << "the hint's skip-step button";
    Tutorial().SkipTutorialLua();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(Level().IsAllLocked());
    EXPECT_FALSE(Tutorial().HoldsTheDay());
}

TEST_F(TutorialTest, EachStepsLocksLeaveExactlyWhatItNames)
{
    Build(12);
    struct sCase {
        eTutorial step;
        bool allLocked;
        bool seats[4];
        bool holds; // the day
    };
    const sCase cases[] = {
        {kTutorialSubBegin, false, {false, false, false, false}, true}, // lock_all 0 ignores the rest; its hint is read
        {kTutorialSubSit, true, {false, true, false, true}, true},      // "1,3;5": seats 1 and 3 (5 is none)
        {kTutorialSubWants, true, {}, true},                             // the second seat object: below
        {kTutorialSubTakeRaw, true, {false, false, false, false}, true}, // every seat is empty
        {kTutorialSubTakeBread, true, {true, true, true, true}, true},   // no element: every default
        {kTutorialSubWait, true, {true, true, true, true}, false},       // waits on the stove's request
    };
    for (const sCase& c : cases) {
        Tutorial().StartStep(c.step);
        EXPECT_EQ(Level().IsAllLocked(), c.allLocked) << c.step;
        for (int seat = 1; seat <= 4 && c.step != kTutorialSubWants; ++seat)
            EXPECT_EQ(Seat(seat).mLocked, c.seats[seat - 1]) << "step " << c.step << " seat " << seat;
        EXPECT_EQ(Tutorial().HoldsTheDay(), c.holds) << c.step;
        if (c.step != kTutorialSubWants)
            continue;
        // "customer_place,2": the second seat in the level's object order, no other.
        int seen = 0;
        for (TLRObject* object : Level().GetObjects()) {
            if (object->IsObjectID(kObjectCustomerPlace)) {
                EXPECT_EQ(object->mLocked, ++seen != 2) << "seat object " << seen;
            }
        }
        EXPECT_EQ(seen, 4);
    }
    // The drive-through window's place: "car", "empty+car" (no window in this level to unlock).
    EXPECT_EQ(Tutorial().GetLockDesc(kTutorialSubWants).mPlaces[6], 1);
    EXPECT_EQ(Tutorial().GetLockDesc(kTutorialSubTakeRaw).mPlaces[6], 1);
    EXPECT_EQ(Tutorial().GetLockDesc(kTutorialSubTakeRaw).mPlaces[0], 2);
    EXPECT_TRUE(Tutorial().GetLockDesc(kTutorialSubTakeRaw).mUnlockMood);
    EXPECT_TRUE(Tutorial().GetPanelDesc(kTutorialSubSit).mHidden);
    const TLRTutorialManager::sPanelDesc& begin = Tutorial().GetPanelDesc(kTutorialLrSoupBegin);
    EXPECT_TRUE(begin.mArrow);
    EXPECT_EQ(begin.mArrowDir, kDirectionDown);
    EXPECT_EQ(begin.mArrowPos, TPoint(800, 560));
    EXPECT_EQ(begin.mHintPos, TPoint(100, 120));
}

TEST_F(TutorialTest, AnUpgradeSinceTheLastLevelStartsItsContextHintsOncePerBlock)
{
    auto upgraded = [](TLevelData& record) {
        record.mUpgCoffee = 1;
        record.mUpgJukebox = 1;
    };
    Build(13, 0, upgraded);
    PressStart();
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialCoffeeHint);
    EXPECT_FALSE(Tutorial().GetPanelDesc(kTutorialCoffeeHint).mHidden) << "world 2's description over the root's";
    EXPECT_EQ(Tutorial().GetPanelDesc(kTutorialCoffeeHint).mArrowPos, TPoint(500, 400));
    Tutorial().SkipStep();
    EXPECT_EQ(Block().mCoffeeTutorialShowed, 1);
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialJukeboxHint) << "the jukebox's hint follows";
    Tutorial().SkipStep();
    EXPECT_EQ(Block().mJukeboxTutorialShowed, 1);
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(Level().IsAllLocked());

    mRunner->StartLevel(13, 0, upgraded); // the same player plays the level again
    PressStart();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone) << "shown once per story block";

    // The skip button ends the tutorial without a context hint.
    Block().mCoffeeTutorialShowed = 0;
    mRunner->StartLevel(12, 0, upgraded);
    PressStart();
    ASSERT_EQ(Tutorial().GetCurrentStep(), kTutorialCelebritySit);
    Tutorial().SkipTutorialLua();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
}

TEST_F(TutorialTest, NoTutorialInTheExpertModeAndNoContextHintAtAWorldsFirstLevel)
{
    auto upgraded = [](TLevelData& record) { record.mUpgCoffee = 1; };
    Build(11, 1, upgraded);
    mRunner->GetUser().mModes[1].mTutorialSkip = 5;
    PressStart();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(Level().IsAllLocked());
    EXPECT_EQ(mRunner->GetUser().mModes[1].mTutorialSkip, 5) << "the metrics value is untouched";

    // The end of level 11's chain looks for a context hint; a world's first level has none.
    Build(11, 0, upgraded);
    PressStart();
    Tutorial().StartStep(kTutorialLrSandwichEnd);
    Tutorial().SkipStep();
    EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
    EXPECT_EQ(Block().mCoffeeTutorialShowed, 0);
}

// A lesson that could not be played to its end in the level as built would wait for good: a step
// of its chain the file does not describe, a seat, object or source a step opens that the level
// lacks, a step that a move of the player ends leaving out what the move needs, its guest
// ordering nothing. The level starts without it, one line saying why.
TEST_F(TutorialTest, ALessonItsLevelCannotPlayIsNotGiven)
{
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string file = kTutorialFile;
    const std::string guest = "order_1=\"1\"";
    const struct {
        std::string tutorial;
        bool orders; // the level's guest orders something
        std::string fault;
    } cases[] = {
        {replaced(file, "<step name=\"lr_soup_order\" hide_all=\"1\" lock_all=\"0\"/>", ""), true,
         "step lr_soup_order: not described, though its lesson runs through it"},
        {replaced(file, "unlock_place=\"empty\"", "unlock_place=\"6\""), true,
         "step lr_soup_begin: unlock_place names seat 6 of the level's 4"},
        {replaced(file, "<step name=\"lr_soup_order\" hide_all=\"1\" lock_all=\"0\"/>",
                  "<step name=\"lr_soup_order\" unlock_object=\"stove,2\"/>"),
         true, "step lr_soup_order: unlock_object: the level builds no stove number 2"},
        {replaced(file, "<step name=\"lr_soup_take_bread\" hide_all=\"1\" lock_all=\"0\"/>",
                  "<step name=\"lr_soup_take_bread\" unlock_source=\"bread_for_soup\"/>"),
         true, "step lr_soup_take_bread: unlock_source: the level builds no source of bread_for_soup"},
        // A step the player's move ends leaves what that move needs.
        {replaced(file, "unlock_pickup=\"1\"", ""), true,
         "step lr_soup_begin: a seated guest ends it, and it leaves no guest to lift (unlock_pickup) or empty seat "
         "(unlock_place)"},
        {replaced(file, "unlock_order=\"1\" unlock_place=\"not_empty\"", ""), true,
         "step lr_soup_sit: the guest's order ends it, and it leaves the order locked (unlock_order)"},
        {replaced(file, "<step name=\"lr_soup_order\" hide_all=\"1\" lock_all=\"0\"/>", "<step name=\"lr_soup_order\"/>"),
         true, "step lr_soup_order: the heroine's action ends it, and it leaves nothing to act on"},
        {file, true, ""},
        // Last: the level's pack is written without the guest's order.
        {file, false, "line1/customer1 of the level, a guest its lesson brings in, orders nothing"},
    };
    for (const auto& c : cases) {
        AddFile("config/levels/tutorial2.xml", c.tutorial);
        if (!c.orders) {
            const std::filesystem::path pack = mRoot / "resources/assets/config/levels/pack2.xml";
            std::ifstream in(pack);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (size_t at = text.find(guest); at != std::string::npos; at = text.find(guest))
                text.erase(at, guest.size());
            AddFile("config/levels/pack2.xml", text);
        }
        scripttest::TDebugCapture capture;
        Build(11);
        PressStart();
        const std::string log = capture.Take();
        if (c.fault.empty()) {
            EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialLrSoupBegin) << log;
            continue;
        }
        EXPECT_NE(log.find("ERROR: config/levels/tutorial2.xml: " + c.fault + "; no tutorial"), std::string::npos)
            << log;
        EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
        EXPECT_FALSE(Level().IsAllLocked()) << "the level is playable";
    }
}

TEST_F(TutorialTest, ABadFileLeavesTheLevelUnlockedAndNamesWhatIsWrong)
{
    // The file gone, a folder in its place, cut short, without a root element, or beyond the size
    // a content file may hold, or a step naming a step, an object kind or a product the game does
    // not know (a lesson would wait for it for good): one line naming it and why, and the level
    // plays without lessons.
    const std::filesystem::path file = mRoot / "resources/assets/config/levels/tutorial2.xml";
    const std::string oversized = "<tutorial>" + std::string(contentNumber::kFileMaxBytes, ' ') + "</tutorial>";
    const struct {
        const char* text; // null: no file; "/": a folder
        std::string fault;
    } cases[] = {
        {nullptr, "missing or not opened"},
        {"/", "is a folder, not a file"},
        {"<tutorial><step name=\"lr_soup_begin\"", "Error parsing Element. (row 1, column 17)"},
        {"<!-- no steps -->", "has no root element"},
        {"<tutorial><step name=\"lr_soup_bgin\" lock_all=\"0\"/></tutorial>",
         "step[1]: name \"lr_soup_bgin\" is no tutorial step"},
        {"<tutorial><step name=\"lr_soup_begin\"/><step name=\"lr_soup_sit\" unlock_object=\"nope\"/></tutorial>",
         "step[2]: unlock_object \"nope\" names no object"},
        {"<tutorial><step name=\"lr_soup_begin\" unlock_object=\"stove,first\"/></tutorial>",
         "step[1]: unlock_object \"stove,first\" names no object"},
        {"<tutorial><world_2><step name=\"coffee_hint\" unlock_station=\"nope\"/></world_2></tutorial>",
         "world_2/step[1]: unlock_station \"nope\" names no product"},
        // An arrow is a place and a direction.
        {"<tutorial><step name=\"lr_soup_begin\" arrow_dir=\"down\"/></tutorial>",
         "step[1]: arrow_dir without arrow_pos"},
        {"<tutorial><step name=\"lr_soup_begin\" arrow_pos=\"800,560\"/></tutorial>",
         "step[1]: arrow_pos without arrow_dir"},
        {"<tutorial><step name=\"lr_soup_begin\" arrow_dir=\"sideways\" arrow_pos=\"800,560\"/></tutorial>",
         "step[1]: arrow_dir \"sideways\" is no direction"},
        {oversized.c_str(), std::to_string(oversized.size()) + " bytes, more than the " +
                                std::to_string(contentNumber::kFileMaxBytes) + " it may hold"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(file);
        if (c.text && std::string(c.text) == "/")
            std::filesystem::create_directory(file);
        else if (c.text)
            AddFile("config/levels/tutorial2.xml", c.text);
        scripttest::TDebugCapture capture;
        // A new coffee machine would bring its context hint, which reads the file too.
        Build(13, 0, [](TLevelData& record) { record.mUpgCoffee = 1; });
        PressStart();
        const std::string log = capture.Take();
        size_t lines = 0;
        for (size_t at = log.find("tutorial2.xml"); at != std::string::npos; at = log.find("tutorial2.xml", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        EXPECT_NE(log.find("ERROR: config/levels/tutorial2.xml: " + c.fault + "; no tutorial"), std::string::npos)
            << log;
        EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone);
        EXPECT_FALSE(Level().IsAllLocked()) << "the level is playable";
    }
    std::filesystem::remove_all(file);
    {
        AddFile("config/levels/tutorial2.xml", "<tutorial><step name=\"lr_soup_begin\" lock_all=\"0\"/></tutorial>");
        scripttest::TDebugCapture capture;
        Build(13, 0, [](TLevelData& record) { record.mUpgCoffee = 1; });
        PressStart();
        const std::string log = capture.Take();
        EXPECT_NE(log.find("ERROR: config/levels/tutorial2.xml has no element world_2"), std::string::npos) << log;
        EXPECT_EQ(Tutorial().GetCurrentStep(), kTutorialNone) << "no context hint without its world";
        EXPECT_FALSE(Tutorial().GetLockDesc(kTutorialLrSoupBegin).mLockAll) << "the file is read";
    }
}

} // namespace tutorialtest
