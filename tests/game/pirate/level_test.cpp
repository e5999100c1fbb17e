// The pirate level over fixture level elements: what it builds and in which order, the flags
// that raise the record's upgrades, the frame's clock and goal messages, the end test and the
// tutorial hooks on seats.
#include "game/pirate/kitchen_fixture.h"

#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/game_object.h"
#include "pirate/level.h"
#include "pirate/main_st.h"
#include "pirate/tansy.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pirate_test {
namespace {

// Holds the level's XML and the level built from it for one test at a time. Build fills the user
// data singleton first and constructs the level after, so a test must set whatever record values
// the level starts from before it calls Build.
class PSLevelTest : public PSKitchenTest {
protected:
    void TearDown() override
    {
        // The level goes first, while the user data and the base fixture's set-up still stand.
        // Left to the member's own destructor, it would die only after the base TearDown had run.
        mLevel.reset();
        // The singleton outlives the fixture, and this pointer leads into mFile, which dies with
        // it; left set, it would dangle into the next test.
        TUserData::GetInstance()->mLevelElement = nullptr;
        PSKitchenTest::TearDown();
    }

    // A level of the element's text (its root), with the time, goal and expert score.
    TPSLevel& Build(const std::string& element, float time = 60, int goal = 100, int expert = 200)
    {
        // Clearing frees the old tree, so the element from an earlier Build is invalid from here
        // until mLevelElement is set again below.
        mFile.Clear();
        mFile.Parse(element.c_str());
        TUserData* user = TUserData::GetInstance();
        user->mLevelElement = mFile.RootElement();
        user->mLevelTime = time;
        user->mLevelGoal = goal;
        user->mLevelExpert = expert;
        // The new level is constructed before the assignment destroys an old one. A test that
        // builds twice therefore resets mLevel first, or two levels would exist at once and the
        // old one would have lost its XML.
        mLevel = std::make_unique<TPSLevel>();
        return *mLevel;
    }
    // The object IDs in the order of the level's own list, copied to a vector so that a test can
    // check a place by index, from the front or from the back.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const TPSGameObject* object : mLevel->GetObjects())
            kinds.push_back(object->GetObjectID());
        return kinds;
    }

    // Declared before mLevel, so it is destroyed after it: the level never outlives the elements
    // it was built from.
    TiXmlDocument mFile;
    std::unique_ptr<TPSLevel> mLevel;
};

TEST_F(PSLevelTest, SeatsComeFirstInReverseFileOrderThenTheRoomTheGalleyTheWindowAndTheQueueLast)
{
    TPSLevel& level = Build(R"(<level1 is_coffee="1"><places><place x="3" y="4" type="2"/><place type="7"/>
                               <place type="9"/></places></level1>)");
    const std::vector<int> kinds = Kinds();
    // The checks below read up to index 6 and three back from the end, so a shorter list has to
    // stop the test here.
    ASSERT_GE(kinds.size(), 8u);
    const std::vector<TPSCustomerPlace*>& seats = level.GetSeats();
    ASSERT_EQ(seats.size(), 3u);
    auto object = level.GetObjects().begin();
    // The list runs forward while the seat index runs down: object 0 is seats[2], object 1 is
    // seats[1], object 2 is seats[0]. GetSeats itself keeps file order, and index 3 is the first
    // object that is no seat.
    for (int i = 2; i >= 0; --i, ++object)
        EXPECT_EQ(*object, seats[size_t(i)]) << "seat " << i + 1;
    EXPECT_EQ(kinds[3], kPSRoom);
    EXPECT_EQ(kinds[4], kPSTansy);
    EXPECT_EQ(kinds[5], kPSCook);
    EXPECT_EQ(kinds[6], kPSCoffee) << "the flag's coffee machine comes first in the kitchen";
    // Counted from the back, so stations added between the coffee machine and the bin do not shift
    // these three checks.
    EXPECT_EQ(kinds[kinds.size() - 3], kPSTrash);
    EXPECT_EQ(kinds[kinds.size() - 2], kPSCarPlace);
    EXPECT_EQ(kinds.back(), kPSCustomerQueue);
    // Numbered and coloured in file order: types 2 to 7 are colours 1 to 6, others 0.
    EXPECT_EQ(seats[0]->GetNumber(), 1);
    EXPECT_EQ(seats[2]->GetNumber(), 3);
    EXPECT_EQ(seats[0]->GetColor(), 1);
    EXPECT_EQ(seats[1]->GetColor(), 6);
    EXPECT_EQ(seats[2]->GetColor(), 0);
    EXPECT_EQ(seats[0]->GetControlPoint(), CV50::TPoint(3, 4));
}

// The window's file sizes its click marks and gives the layer the cars are drawn on: a count and
// a layer far beyond what they mean are each named in one line as the level is built, each held
// to its range: ten marks, the top layer.
TEST_F(PSLevelTest, TheWindowsMarkCountAndLayerBeyondTheirRangesAreNamedOnce)
{
    // The level reads the same document from the resource manager, so the attributes edited here
    // are the ones it meets when it is built.
    TiXmlElement* window =
        TResourceManager::GetInstance()->GetXml(CV50::str("config/pirate_ship/c_car_window.xml"))->RootElement();
    ASSERT_NE(window, nullptr);
    TiXmlElement* marks = window->FirstChildElement("checkmarks");
    ASSERT_NE(marks, nullptr);
    // Copied into strings because Attribute returns a pointer to the element's own text, which
    // SetAttribute replaces.
    const std::string count = marks->Attribute("count"), layer = window->Attribute("layer");
    // The largest 32-bit int still reads as a number, so it is the range check that answers and
    // not a failed parse.
    marks->SetAttribute("count", "2147483647");
    window->SetAttribute("layer", "2147483647");
    scripttest::TDebugCapture debug;
    Build(R"(<level2><places><place x="3" y="4" type="2"/></places></level2>)");
    const std::string log = debug.Take();
    // Put back before the first check that can end the test early, since the shared document would
    // carry the edits into later tests.
    marks->SetAttribute("count", count.c_str());
    window->SetAttribute("layer", layer.c_str());

    for (const std::string line : {"ERROR: config/pirate_ship/c_car_window.xml: checkmarks count is 2147483647, out "
                                   "of its range 0 to 10; 10 is used",
                                   "ERROR: config/pirate_ship/c_car_window.xml: c_car_window layer is 2147483647, out "
                                   "of its range -10000 to 10000; 10000 is used"}) {
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        // First and last find agree when the line occurs once, but also when it is missing and
        // both give npos; the check above rules that out.
        EXPECT_EQ(at, log.rfind(line)) << "named once: " << log;
    }
    const auto place = std::find_if(mLevel->GetObjects().begin(), mLevel->GetObjects().end(),
                                    [](const TPSGameObject* object) { return object->GetObjectID() == kPSCarPlace; });
    ASSERT_NE(place, mLevel->GetObjects().end());
    EXPECT_EQ((*place)->GetPointer().GetMarkCount(), 10u);
    EXPECT_EQ((*place)->GetLayer(), 10000);
}

// A flag raises its upgrade up to its cap, never lowers it; values above the cap or below 0
// are ignored.
TEST_F(PSLevelTest, EveryOrderCodeTheShipDoesNotKnowIsNamedOnce)
{
    scripttest::TDebugCapture debug;
    Build(R"(<level1><places><place x="3" y="4" type="2"/></places>
               <line1><customer1 color="1" count="1" order_1="26" order_4="25" order_5="7"/></line1>
               <line7><customer1 color="1" order_1="3" order_5="-2"/></line7></level1>)");
    const std::string log = debug.Take();
    EXPECT_NE(log.find("line1/customer1/order_1: order 26 is no order of world 1"), std::string::npos) << log;
    EXPECT_NE(log.find("line7/customer1/order_5: order -2 is no order of world 1"), std::string::npos) << log;
    size_t lines = 0;
    // Each search starts one past the last hit. Two hits are expected, for 26 and -2, so the codes
    // 25, 3 and 7 must draw no line.
    for (size_t at = log.find("is no order of"); at != std::string::npos; at = log.find("is no order of", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << "a guest's order_5 is the dessert wish, no code: " << log;
}

TEST_F(PSLevelTest, LevelFlagsRaiseTheOwnedUpgradesWithinTheirCaps)
{
    // The upgrade in the record before the build and after it: a flag of 2 over 1 gives 2, 1 over
    // 2 stays 2, 3 is past the cap and leaves 0, and text that is no number leaves 1.
    struct Case {
        const char* flags;
        int owned, expected;
    } const cases[] = {
        {R"(is_coffee="2")", 1, 2}, {R"(is_coffee="3")", 0, 0}, {R"(is_coffee="1")", 2, 2},
        {R"(is_coffee="-1")", 0, 0}, {R"(is_coffee="x")", 1, 1},
    };
    for (const Case& c : cases) {
        TUserData::GetInstance()->mCurrentRecord.mUpgCoffee = c.owned;
        Build(std::string("<level1 ") + c.flags + "/>");
        EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgCoffee, c.expected) << c.flags << " over " << c.owned;
        // The machine follows the resulting upgrade, not the flag: is_coffee="3" over 0 builds
        // none, while "x" over 1 still builds one.
        EXPECT_EQ(mLevel->GetCoffee() != nullptr, c.expected > 0) << c.flags;
        mLevel.reset();
    }
}

TEST_F(PSLevelTest, AFrameOfNoTimeChangesNothingAndTheClockStopsWhileTheTutorialHoldsIt)
{
    TPSLevel& level = Build("<level1/>", 30);
    TUserData* user = TUserData::GetInstance();
    // Past both the goal of 100 and the expert score of 200, so a frame of no time that still
    // checked the score would set the flag and play a sound.
    user->mCurrentRecord.mLevelScore = 500;
    // Drops the sounds noted so far, so that those checked below come from Update alone.
    TakeSounds();
    level.Update(0.0f);
    EXPECT_FLOAT_EQ(user->GetLevelTime(), 30.0f);
    EXPECT_FALSE(level.IsGoalReached());
    EXPECT_TRUE(TakeSounds().empty());
    level.mTimeStopped = true;
    level.Update(kDt);
    EXPECT_FLOAT_EQ(user->GetLevelTime(), 30.0f);
    // A frame that waits on the day's own work lets it run while time is stopped.
    level.mAwaitsTheDay = true;
    level.Update(kDt);
    EXPECT_FLOAT_EQ(user->GetLevelTime(), 30.0f - kDt);
    level.mAwaitsTheDay = false;
    level.mTimeStopped = false;
    level.Update(kDt);
    // Three frames of kDt have passed since the clock was first stopped, but the one held without
    // mAwaitsTheDay took nothing, so two are gone.
    EXPECT_FLOAT_EQ(user->GetLevelTime(), 30.0f - 2 * kDt);
}

TEST_F(PSLevelTest, GoalAndExpertReachedInOneFrameAnnounceOnlyTheExpertScore)
{
    TPSLevel& level = Build("<level1/>", 30, 100, 200);
    // 250 passes the goal of 100 and the expert score of 200 in the same frame. Both flags must be
    // set although one sound is played.
    TUserData::GetInstance()->mCurrentRecord.mLevelScore = 250;
    TakeSounds();
    level.Update(kDt);
    EXPECT_TRUE(level.IsExpertReached());
    EXPECT_TRUE(level.IsGoalReached());
    EXPECT_EQ(CountSounds("audio/sfx/game_interface/expert.ogg"), 1);
    EXPECT_EQ(CountSounds("audio/sfx/game_interface/goal.ogg"), 0);
    level.Update(kDt);
    EXPECT_EQ(CountSounds("audio/sfx/game_interface/expert.ogg"), 1) << "once a level";
}

TEST_F(PSLevelTest, TheLevelIsFinishedOnceTheTimeIsUpAndNobodyWaitsOrSits)
{
    TPSLevel& level = Build(R"(<level1><places><place/><place/></places></level1>)", 1);
    EXPECT_FALSE(level.Finished()) << "time is left";
    // Set directly instead of running frames, so that only the time changes between the two
    // answers: both seats are empty throughout.
    TUserData::GetInstance()->mLevelTime = 0.0f;
    EXPECT_TRUE(level.Finished());
    level.ForceNextCustomer(1);
    EXPECT_TRUE(level.Finished()) << "an empty schedule brings nobody";
}

TEST_F(PSLevelTest, TutorialHooksOnSeatsLookAtFileOrderAndAnswerForNoSeats)
{
    // With no seats, questions about all guests (gone, paid, finished eating) answer true, and
    // questions about some guest (sitting, having ordered) answer false.
    TPSLevel& empty = Build("<level1/>", 20);
    EXPECT_TRUE(empty.CustomersGone());
    EXPECT_TRUE(empty.CustomersPayed());
    EXPECT_TRUE(empty.CustomersFinishedEating());
    EXPECT_FALSE(empty.IsCustomerSitting());
    EXPECT_FALSE(empty.IsItemOrdered(0));
    EXPECT_FALSE(empty.IsCustomerSpawnRequiredLvl1());
    // The answer turns from no to yes somewhere between 20 and 15.9 on the level's clock.
    TUserData::GetInstance()->mLevelTime = 15.9f;
    EXPECT_TRUE(empty.IsCustomerSpawnRequiredLvl1());
    empty.SetLockCustomerPlaces(true, 3); // no seats: nothing to lock
    mLevel.reset();

    TPSLevel& level = Build(R"(<level1><places><place/><place/><place/></places></level1>)");
    // The number counts seats from the front in file order: 2 locks the first two and leaves the
    // third. A number beyond the seats, as 10 is for three, locks them all.
    level.SetLockCustomerPlaces(true, 2);
    const std::vector<TPSCustomerPlace*>& seats = level.GetSeats();
    EXPECT_TRUE(seats[0]->mLocked);
    EXPECT_TRUE(seats[1]->mLocked);
    EXPECT_FALSE(seats[2]->mLocked);
    level.SetLockCustomerPlaces(true, 10);
    EXPECT_TRUE(seats[2]->mLocked);
    level.SetLockTrashbin(true);
    level.SetLockCustomerQueue(true);
    level.SetLockAll(false);
    for (const TPSGameObject* object : level.GetObjects())
        EXPECT_FALSE(object->mLocked) << object->GetObjectID();
    // SetLockAll has just freed every object, so a count of 0 has to leave the first seat as it is
    // even with the flag true.
    level.SetLockCustomerPlaces(true, 0);
    EXPECT_FALSE(seats[0]->mLocked);
}

TEST_F(PSLevelTest, HerFastCookRequestSpeedsUpEveryFryerAndGrillOnce)
{
    TPSLevel& level = Build(R"(<level1 is_main_left_st1="1" is_main_right_st1="1" is_main_right_st2="1"/>)");
    std::vector<TPSMainSt*> stations;
    for (TPSGameObject* object : level.GetObjects())
        if (auto* station = dynamic_cast<TPSMainSt*>(object))
            stations.push_back(station);
    // Without the exact count, the last loop would pass on an empty list and prove nothing.
    ASSERT_EQ(stations.size(), 3u);
    level.GetTansy()->mFastCookRequest = true;
    level.Update(0.0f);
    EXPECT_TRUE(level.GetTansy()->mFastCookRequest) << "a paused frame changes nothing";
    // The first frame with time takes the request: it clears her flag and passes the speed-up to
    // all three stations at once.
    level.Update(1.0f / 60);
    EXPECT_FALSE(level.GetTansy()->mFastCookRequest);
    for (const TPSMainSt* station : stations)
        EXPECT_TRUE(station->IsFastCook());
}

// Guests who would take the dish of the day swap their order for it while a portion is left;
// serving the dish or leaving without it gives the portion back.
TEST_F(PSLevelTest, TheDishOfTheDayIsPromisedOnePortionPerGuestAndGivenBackWhenServedOrLeft)
{
    TLevelData& record = TUserData::GetInstance()->mCurrentRecord;
    record.mDishDay1Type = 100100;
    record.mDishDay1Count = 1;
    TPSLevel& level = Build(R"(<level1 is_mc_prod1="1"><places><place/><place/></places></level1>)");
    ASSERT_TRUE(level.CanChangeOrder());
    // Seats a guest who comes for 11100 but would take 100100. The orders are set before Init, and
    // the guest starts in kAppear, so the level's frames must bring it to the point of ordering.
    const auto seat = [&](int i) {
        auto* guest = new TPSCustomer;
        guest->SetCustomerType(0);
        guest->SetColor(1);
        guest->mOrder = 11100;
        guest->mDayDishOrder = 100100;
        guest->Init();
        guest->SetState(TPSCustomer::kAppear);
        level.GetSeats()[size_t(i)]->SetCustomer(guest);
        return guest;
    };
    TPSCustomer* first = seat(0);
    TPSCustomer* second = seat(1);
    // At most 6000 frames of 1/60 s, 100 seconds of play; the loop ends early once both guests
    // wait, and the asserts after it catch a guest who never gets there.
    for (int frame = 0; frame < 6000 && (first->GetState() != TPSCustomer::kWaitDish ||
                                         second->GetState() != TPSCustomer::kWaitDish); ++frame)
        level.Update(1.0f / 60);
    ASSERT_EQ(first->GetState(), TPSCustomer::kWaitDish);
    ASSERT_EQ(second->GetState(), TPSCustomer::kWaitDish);
    // The one portion is promised to whoever ordered first; the other keeps its own dish.
    TPSCustomer* promised = first->mOrder == 100100 ? first : second;
    TPSCustomer* other = promised == first ? second : first;
    EXPECT_EQ(promised->mOrder, 100100);
    EXPECT_EQ(other->mOrder, 11100);
    // One portion exists and one is promised, so nothing is left: no further order may change and
    // a direct reservation is refused.
    EXPECT_EQ(level.GetReservedPortions(), 1);
    EXPECT_FALSE(level.CanChangeOrder());
    EXPECT_FALSE(level.ReserveDishOfTheDay());

    EXPECT_TRUE(promised->SetItem(sPSItemInfo(100100)));
    EXPECT_EQ(level.GetReservedPortions(), 0) << "served";

    TPSCustomer* third = new TPSCustomer;
    third->SetCustomerType(0);
    third->SetColor(1);
    third->mOrder = 11100;
    third->mDayDishOrder = 100100;
    third->Init();
    // Entering kWaitDish is what swaps the order and reserves the portion, so no frames are
    // needed. It succeeds because serving the first guest brought the count back to 0.
    third->SetState(TPSCustomer::kWaitDish);
    EXPECT_EQ(level.GetReservedPortions(), 1);
    // A loss of 10 is enough to use up the guest's mood and send it off angry, and that gives the
    // portion back without a dish being served.
    third->DecreaseMood(10);
    EXPECT_EQ(third->GetState(), TPSCustomer::kLeaveAngry);
    EXPECT_EQ(level.GetReservedPortions(), 0) << "left without it";
    // This guest was never handed to a seat, so the test deletes it itself.
    delete third;
    // The record lives in the singleton beyond this test; the dish is cleared so that a later
    // level does not start with one.
    record.mDishDay1Type = 0;
    record.mDishDay1Count = 0;
}

} // namespace
} // namespace pirate_test
