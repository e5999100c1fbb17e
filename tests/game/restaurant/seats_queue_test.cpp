// The guests' seats, table groups, waiting line and the player's drag and drop, on the headless
// level runner over the small log-ride world (tests/fixtures/restaurant_level). Each test writes
// the guests', seats' and line's configuration and a level with its places and arrival lines,
// then drives the level as the game-loop window does: frames, and the mouse through the level's
// handlers.
#include "framework/content_number.h"
#include "framework/level_numbers.h"
#include "framework/sprite_text.h"
#include "framework/world_orders.h"
#include "framework/utils.h"
#include "game/restaurant/restaurant_room_fixture.h"
#include "render/animated_sprite.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/place_holder.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace CV50;

namespace seatstest {

// Points compare as (x, y) pairs.
std::pair<float, float> XY(const TVec2& v)
{
    // A pair compares both floats exactly, and gtest prints both numbers when a check fails.
    return {v.x, v.y};
}

// Start builds a level in a new runner, and the other helpers look things up in the current runner
// at each call. A reference to a level, seat, group or guest taken before a second Start belongs
// to a runner that is gone, so the loops that call Start fetch them again.
class SeatsQueueTest : public RestaurantRoomTest {
protected:
    // "<line1><customer1 .../></line1>": a customer's attributes.
    static std::string Customer(int n, const std::string& attributes)
    {
        return "<customer" + std::to_string(n) + " " + attributes + "/>";
    }

    // Level 2 of the log ride (level 12 of the story) with the seats' types and the lines.
    TLRLevel& Start(const std::vector<int>& seatTypes, const std::string& lines, float time = 60)
    {
        // Each type becomes one place, so Seat(n) has the n-th type. The places share one floor
        // tile: where a seat is drawn and hit comes from c_customer_tables.xml and not from here.
        std::string places = "<places>";
        for (int type : seatTypes)
            places += "<place x=\"10\" y=\"20\" type=\"" + std::to_string(type) + "\"/>";
        // The file is written before the runner that reads it is made, and the same goes for
        // whatever a test changes with AddFile or WriteQueue. Level 1 is there to put the tested
        // level in second place, the one StartLevel(12) opens.
        AddFile("config/levels/pack2.xml", "<levels><level1 level_time=\"2\" goal=\"100\" expert=\"200\"/><level2 level_time=\"" +
                                               std::to_string(time) + "\" goal=\"1000\" expert=\"2000\">" + places +
                                               "</places>" + lines + "</level2></levels>");
        mRunner.reset(); // one runner at a time
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        return mRunner->StartLevel(12);
    }

    TLRLevel& Level() { return *mRunner->GetLevel(); }
    TLRCustomerQueue& Queue() { return *Level().GetQueue(); }
    // Seats count from 1 here, as place1 and place2 do in the configuration, while the level's
    // list counts from 0.
    TLRCustomerPlace& Seat(int number) { return *Level().GetSeats()[size_t(number - 1)]; }
    int Score() { return int(mRunner->GetUser().mCurrentRecord.mLevelScore); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mRunner->Frame();
    }

    // The frames until a group stands in place 0 (at most the limit).
    int FramesUntilArrival(int limit)
    {
        // Waits for a different group in place 0, not just for any group, so a further call
        // measures the gap to the next arrival even while the last one still stands there. The
        // result is the number of frames run, or -1 when the limit passes without a newcomer.
        TLRCustomerGroup* before = Queue().GetSlot(0);
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (Queue().GetSlot(0) && Queue().GetSlot(0) != before)
                return frame;
        }
        return -1;
    }

    // A guest made as the queue makes them, faded in and waiting.
    TLRCustomer* Guest(eCustomerColor colour)
    {
        // Type and colour are set before Init. Nothing here deletes the guest: each test hands it
        // to a seat with SetCustomer, and a frame clears it away from there once it is gone.
        auto* guest = new TLRCustomer;
        guest->SetCustomerType(0);
        guest->SetColor(colour);
        guest->Init();
        guest->SetState(TLRCustomer::kAppear);
        return guest;
    }

};

// ---- seats ----

TEST_F(SeatsQueueTest, EvenSeatsAreMirroredAroundTheirChair)
{
    Start({2, 2}, "");
    TLRCustomerPlace& left = Seat(1);
    TLRCustomerPlace& right = Seat(2);
    EXPECT_FALSE(left.IsMirrored());
    EXPECT_TRUE(right.IsMirrored());
    // Both places are the chair's plus the tray offset (30, 5): 100 + 30 for seat 1, and 200 - 30
    // for seat 2, whose chair is at 200. Mirroring turns x alone, so the customer offset (4, -6)
    // puts seat 2's guest at 200 - 4 = 196 and 300 - 6 = 294.
    EXPECT_EQ(XY(left.GetPosition()), XY(TVec2(130, 305))) << "the tray beside the chair";
    EXPECT_EQ(XY(right.GetPosition()), XY(TVec2(170, 305))) << "mirrored: chair x - tray_off_x";
    EXPECT_EQ(left.GetChairEmptyOffset().x, -20);
    EXPECT_EQ(right.GetChairEmptyOffset().x, 20);
    EXPECT_EQ(XY(right.GetCustomerPos()), XY(TVec2(196, 294)));
    EXPECT_EQ(left.GetLayer(), 340) << "the customer layer + 30";
    EXPECT_TRUE(left.HitTest(TPoint(100, 300))) << "the free outline";
    EXPECT_FALSE(left.HitTest(TPoint(100, 200)));
    // The sitting box reaches higher than the free outline, so the same point misses the one and
    // hits the other.
    EXPECT_TRUE(left.HitTestBBoxSitting(TPoint(100, 200)));
}

// A guest sitting behind another table stays clickable where they show: the seat whose guest is
// under the pointer wins over the outline of a table drawn in front, and that outline keeps the
// rest of its own area.
TEST_F(SeatsQueueTest, AGuestBehindATableInFrontIsPointedWhereTheyShow)
{
    // Seat 1 at the back; seat 2 in front (drawn above it), its busy outline reaching up over
    // the lower part of seat 1's guest (whose box is about (174..234, 154..274)).
    AddFile("config/log_ride/c_customer_tables.xml",
            "<customer_places off_chair_empty_x=\"-20\" off_chair_empty_y=\"2\" chair_move_speed=\"60\" tray_off_x=\"30\" "
            "tray_off_y=\"5\" counter_off_x=\"3\" counter_off_y=\"-40\" customer_off_x=\"4\" customer_off_y=\"-6\"><set6>"
            "<place1 chair_pos_x=\"200\" chair_pos_y=\"300\" chair_layer=\"300\" tray_layer=\"320\" customer_layer=\"310\">" +
                Box("bbox_empty", 160, 260, 240, 340) + Box("bbox_busy", 160, 160, 240, 340) +
                Box("bbox_sitting", 150, 150, 249, 340) +
                "</place1><place2 chair_pos_x=\"300\" chair_pos_y=\"380\" chair_layer=\"400\" tray_layer=\"420\" "
                "customer_layer=\"410\">" +
                Box("bbox_empty", 260, 340, 340, 420) + Box("bbox_busy", 200, 240, 340, 420) +
                Box("bbox_sitting", 250, 341, 349, 480) + "</place2></set6></customer_places>");
    Start({2, 2}, "");
    for (int number : {1, 2}) {
        TLRCustomer* guest = Guest(number == 1 ? kColorBlue : kColorGreen);
        Seat(number).SetCustomer(guest);
    }
    // Both seats are taken, so their busy outlines count: x 160 to 240 and y 160 to 340 for seat
    // 1, x 200 to 340 and y 240 to 420 for seat 2. (210, 260) lies in both and on seat 1's guest,
    // so the guest decides. (230, 300) also lies in both, but below that guest, whose box ends at
    // y 274, so the table in front keeps it.
    const struct {
        TPoint point;
        int seat;
    } cases[] = {{TPoint(210, 260), 1},  // seat 1's guest over seat 2's outline
                 {TPoint(210, 200), 1},  // seat 1's guest alone
                 {TPoint(320, 400), 2},  // seat 2's own outline
                 {TPoint(230, 300), 2}}; // both outlines, no guest: the table in front
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        Level().OnMouseMove(c.point);
        EXPECT_EQ(Level().GetPointedObject(), &Seat(c.seat));
        EXPECT_EQ(Level().GetHoveredPlace(), &Seat(c.seat));
    }
}

TEST_F(SeatsQueueTest, ColourChainsScoreOnlyMatchingColours)
{
    struct TCase {
        int seatType;                        // the place's type: colour type - 1
        std::vector<eCustomerColor> guests; // seated one after the other
        std::vector<int> scores;             // the colour bonus of each seating
        eCustomerColor seatAfter;
        int chainAfter;
    };
    // The numbers follow one pattern: a match pays 10 times the chain as it stood before the
    // guest, then the chain grows by one, up to 4. Five red guests thus give 10, 20, 30, 40 and,
    // with the chain at its limit, 40 again. The blue guest earns nothing and turns the seat blue
    // with a chain of 1. A colourless guest on a colourless seat matches nothing.
    const TCase cases[] = {
        {2, {kColorRed, kColorRed, kColorRed, kColorRed, kColorRed}, {10, 20, 30, 40, 40}, kColorRed, 4},
        {2, {kColorBlue}, {0}, kColorBlue, 1},
        {2, {kColorGray}, {10}, kColorRed, 2}, // a colourless guest takes the seat's colour
        {9, {kColorGray, kColorGray}, {0, 0}, kColorGray, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.seatType);
        Start({c.seatType}, "");
        TLRCustomerPlace& seat = Seat(1);
        for (size_t i = 0; i < c.guests.size(); ++i) {
            const int before = Score();
            TLRCustomer* guest = Guest(c.guests[i]);
            // SetCustomer scores the match and sets the guest's state at once, so the checks need
            // no frame in between.
            seat.SetCustomer(guest);
            EXPECT_EQ(Score() - before, c.scores[i]) << "guest " << i;
            // A colour match cheers the guest up before it reads the menu.
            EXPECT_EQ(guest->GetState(), c.scores[i] > 0 ? TLRCustomer::kGlad : TLRCustomer::kReadMenu);
            EXPECT_EQ(seat.GetChairState(), TLRCustomerPlace::kChairTaken);
            // The multiplier shows only while the seat waits for its next guest.
            EXPECT_FALSE(seat.GetNumsSprite().IsVisible()) << "guest " << i;
            // One frame after this the seat is free, which lets the next guest of the case sit
            // down. The guest pointer is not used after that frame.
            guest->SetState(TLRCustomer::kGone);
            Frames(1);
            EXPECT_EQ(seat.GetCustomer(), nullptr) << "a gone guest is cleared away";
        }
        EXPECT_EQ(seat.GetColor(), c.seatAfter);
        EXPECT_EQ(seat.GetColorChain(), c.chainAfter);
        EXPECT_EQ(seat.GetNumsSprite().IsVisible(), c.chainAfter >= 2);
        if (c.chainAfter >= 2) {
            // The first picture stands for a chain of 2, so a chain of 4 shows frame 2. A chain of
            // 1 has no picture, and the sprite stays hidden.
            EXPECT_EQ(seat.GetNumsSprite().GetCurrentFrame(), c.chainAfter - 2);
        }
    }
}

TEST_F(SeatsQueueTest, AFreeChairSlidesToItsRestAndATakenOneToTheTable)
{
    Start({2, 2}, "");
    TLRCustomerPlace& seat = Seat(2);
    // Seat 2 is mirrored, so its free chair rests at +20 and not at -20.
    EXPECT_EQ(seat.GetChairOffset().x, 20);
    seat.SetCustomer(Guest(kColorRed));
    Frames(10); // 60 px/s: 10 px in 10 frames
    EXPECT_NEAR(seat.GetChairOffset().x, 10, 0.1);
    // At a pixel a frame the chair would run on from 10 to -20 in these frames; it has to stop at
    // 0.
    Frames(30);
    EXPECT_EQ(seat.GetChairOffset().x, 0) << "it stops at the table";
}

TEST_F(SeatsQueueTest, NeighbourLinksFollowSeatingAndLeaving)
{
    Start({2, 2, 2}, "");
    TLRCustomer* a = Guest(kColorRed);
    TLRCustomer* b = Guest(kColorRed);
    TLRCustomer* c = Guest(kColorRed);
    Seat(1).SetCustomer(a);
    Seat(2).SetCustomer(b);
    Seat(3).SetCustomer(c);
    // The links run in seat order, up to the seat before and down to the seat after, with null at
    // both ends of the row.
    TLRPlaceHolder::GetInstance()->UpdateCustomerLinks();
    EXPECT_EQ(a->GetNeighbourUp(), nullptr);
    EXPECT_EQ(a->GetNeighbourDown(), b);
    EXPECT_EQ(b->GetNeighbourUp(), a);
    EXPECT_EQ(b->GetNeighbourDown(), c);
    EXPECT_EQ(c->GetNeighbourUp(), b);
    EXPECT_EQ(c->GetNeighbourDown(), nullptr);

    b->SetState(TLRCustomer::kLeaveHappy); // leaving renews the links
    EXPECT_EQ(b->GetNeighbourUp(), nullptr);
    EXPECT_EQ(b->GetNeighbourDown(), nullptr);
    // The two who stay are not joined across the empty seat: a has nobody below, although c still
    // sits two seats further on.
    EXPECT_EQ(a->GetNeighbourDown(), nullptr);
    EXPECT_EQ(c->GetNeighbourUp(), nullptr);
}

TEST_F(SeatsQueueTest, ASeatWithoutItsLayoutIsReportedAndNeverHit)
{
    // This covers two kinds of incomplete layout: place1 is present without its boxes, and place2
    // is missing altogether.
    AddFile("config/log_ride/c_customer_tables.xml", "<customer_places><set6><place1/></set6></customer_places>");
    Start({2, 2}, "");
    EXPECT_FALSE(Seat(1).IsUsable()) << "no outlines";
    EXPECT_FALSE(Seat(2).IsUsable()) << "no place2";
    // A box left at zeros could contain (0, 0), so this is the point that would show an unset
    // outline being taken for a real one.
    EXPECT_FALSE(Seat(1).HitTest(TPoint(0, 0)));
    EXPECT_FALSE(Seat(1).HitTestBBoxSitting(TPoint(0, 0)));
}

// ---- the schedule and arrivals ----

TEST_F(SeatsQueueTest, GroupsArriveAfterTheirWaitsAndTheFirstAfterOneSecond)
{
    // The first entry writes a time of 5 and still comes after one second, which is 60 frames. The
    // later ones use their own times: 3 s is 180 frames and 4 s is 240.
    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"5\" abs_time=\"1\"") +
                   Customer(2, "type=\"0\" color=\"2\" count=\"1\" time=\"3\" abs_time=\"2\"") +
                   Customer(3, "type=\"0\" color=\"3\" count=\"1\" time=\"4\" abs_time=\"3\"") + "</line1>");
    // Each wait counts from the frame after the previous arrival; a frame is 1/60 s (the sum of
    // float ticks may land a frame late).
    EXPECT_EQ(FramesUntilArrival(1000), 60);
    EXPECT_NEAR(FramesUntilArrival(1000), 180, 1);
    EXPECT_NEAR(FramesUntilArrival(1000), 240, 1);
    EXPECT_EQ(Queue().GetNextEntry(), nullptr);
    // A newcomer enters at place 0 and pushes the others on, so after three arrivals the first
    // group stands in place 2.
    EXPECT_EQ(Queue().GetSlot(2)->GetCustomers()[0]->GetColor(), kColorRed) << "the first has moved furthest";
}

TEST_F(SeatsQueueTest, TheScheduleKeepsFileOrderOnEqualKeysAndDropsColourlessGuests)
{
    // line2 is written before line1, so the result shows that the line's number decides between
    // equal abs_time values, not the position in the file. The guests with colours 0 and -2 have
    // the smallest abs_time and would head the schedule if they were kept.
    Start({2}, "<line2>" + Customer(1, "type=\"0\" color=\"2\" count=\"1\" time=\"1\" abs_time=\"5\"") + "</line2>" +
                   "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"5\"") + "</line1>" +
                   "<line3>" + Customer(1, "type=\"0\" color=\"0\" count=\"1\" time=\"1\" abs_time=\"1\"") +
                   Customer(2, "type=\"0\" color=\"-2\" count=\"1\" time=\"1\" abs_time=\"1\"") +
                   Customer(3, "type=\"1\" color=\"9\" count=\"1\" time=\"1\" abs_time=\"9\"") + "</line3>");
    const auto& schedule = Queue().GetSchedule();
    ASSERT_EQ(schedule.size(), 3u) << "colour 0 never comes; a negative colour is dropped";
    std::vector<int> colours;
    for (const auto& entry : schedule)
        colours.push_back(entry.color);
    EXPECT_EQ(colours, (std::vector<int>{1, 2, 9})) << "line 1 before line 2 on equal abs_time";
    // Three forced arrivals bring in the whole schedule and leave the last guest, written with
    // colour 9, in place 0. The schedule still held the 9; it becomes 5 when the guest is made.
    Queue().ForceCustomer(3);
    EXPECT_EQ(Queue().GetSlot(0)->GetCustomers()[0]->GetColor(), kColorPurple) << "colours above 5 come as 5";
    EXPECT_EQ(Queue().GetSlot(0)->GetCustomers()[0]->GetCustomerType(), 1);
}

TEST_F(SeatsQueueTest, AGroupTakesItsCountOfEntriesWithTheFirstsKind)
{
    // The first entry's count of 3 takes in the two entries after it. These keep their own colours
    // and orders, but their type and wait no longer matter: the third's 9 s is not waited for.
    Start({2}, "<line1>" + Customer(1, "type=\"3\" color=\"1\" count=\"3\" time=\"1\" abs_time=\"1\" order_1=\"2\"") +
                   Customer(2, "type=\"0\" color=\"2\" count=\"1\" time=\"1\" abs_time=\"2\" order_2=\"4\"") +
                   Customer(3, "type=\"0\" color=\"3\" count=\"1\" time=\"9\" abs_time=\"3\" order_1=\"11\"") +
                   Customer(4, "type=\"0\" color=\"4\" count=\"0\" time=\"2\" abs_time=\"4\"") +
                   Customer(5, "type=\"0\" color=\"5\" count=\"4\" time=\"2\" abs_time=\"5\"") + "</line1>");
    EXPECT_EQ(FramesUntilArrival(100), 60);
    const auto& members = Queue().GetSlot(0)->GetCustomers();
    ASSERT_EQ(members.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(members[i]->GetCustomerType(), kCustomerCelebrity) << "the first entry's kind";
        EXPECT_EQ(members[i]->GetColor(), eCustomerColor(i + 1));
        EXPECT_EQ(members[i]->mGroupSize, 3);
        EXPECT_EQ(members[i]->mCountsPenalty, i == 0);
    }
    // The orders stay with their entries: code 2 gives cola to the first guest, 4 a snack to the
    // second and 11 potato to the third.
    EXPECT_TRUE(members[0]->mOrder.FindProduct(kProductCola));
    EXPECT_TRUE(members[1]->mOrder.FindProduct(kProductSnack)) << "order_2 when order_1 is empty";
    EXPECT_TRUE(members[2]->mOrder.FindProduct(kProductPotato));
    // The fourth entry's 2 s make 120 frames; the third's 9 s would have made 540.
    EXPECT_NEAR(FramesUntilArrival(200), 120, 1) << "the fourth entry's wait";
    EXPECT_EQ(Queue().GetSlot(0)->GetCustomers().size(), 1u) << "a count of 0 counts as 1";
    EXPECT_NEAR(FramesUntilArrival(200), 120, 1);
    EXPECT_EQ(Queue().GetSlot(0)->GetCustomers().size(), 1u) << "only the entries left";
}

TEST_F(SeatsQueueTest, AFullLineHoldsTheDueGroupUntilItsLastPlaceFrees)
{
    std::string line;
    for (int n = 1; n <= 5; ++n)
        line += Customer(n, "type=\"0\" color=\"1\" count=\"1\" time=\"0.5\" abs_time=\"" + std::to_string(n) + "\"");
    Start({2}, "<line1>" + line + "</line1>");
    // Three groups fill the line's three places and leave the fourth and fifth entries in the
    // schedule.
    Queue().ForceCustomer(3);
    ASSERT_NE(Queue().GetSlot(2), nullptr);
    Queue().ForceCustomer(1); // the last place is full: it gives up instead of spinning
    // A group that finds no room is not dropped: the fourth entry is still the next to come.
    EXPECT_EQ(Queue().GetNextEntry()->abs_time, 4.0f);
    TLRCustomerGroup* last = Queue().GetSlot(2);
    // Freeing the last place is enough. In one frame the empty group goes, the two others move up
    // by one, and the fourth entry, already due, takes place 0.
    last->GetCustomers()[0]->SetState(TLRCustomer::kGone);
    TLRCustomerGroup* first = Queue().GetSlot(0);
    Frames(1);
    EXPECT_EQ(Queue().GetSlot(1), first) << "the line moved up and the due group came in the same frame";
    EXPECT_NE(Queue().GetSlot(0), nullptr);
    EXPECT_EQ(Queue().GetNextEntry()->abs_time, 5.0f);
}

TEST_F(SeatsQueueTest, ForcingCountsTheWaitDownInTenthsOfASecond)
{
    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") +
                   Customer(2, "type=\"0\" color=\"1\" count=\"1\" time=\"0.45\" abs_time=\"2\"") + "</line1>");
    Queue().ForceCustomer(1);
    ASSERT_NE(Queue().GetSlot(0), nullptr);
    // Kept to follow the group: when the newcomer takes place 0, this one must be found in place
    // 1.
    TLRCustomerGroup* first = Queue().GetSlot(0);
    // 0.45 s left: four attempts leave 0.05 s, the fifth brings the group.
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_FALSE(Queue().AddCustomer(TLRCustomerQueue::kForceStep, true)) << attempt;
    EXPECT_TRUE(Queue().AddCustomer(TLRCustomerQueue::kForceStep, true));
    EXPECT_EQ(Queue().GetSlot(1), first);
}

TEST_F(SeatsQueueTest, NoNewGroupsOnceTheTimeIsUpButTheLineKeepsMoving)
{
    // The time runs out at 1.5 s, between the first arrival at 1 s and the second, which would be
    // due at 2 s.
    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") +
                   Customer(2, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"2\"") + "</line1>", 1.5f);
    // A second of 1/60 s frames summed in floats can land a frame either side of the second.
    EXPECT_NEAR(FramesUntilArrival(100), 60, 1);
    TLRCustomer* guest = Queue().GetSlot(0)->GetCustomers()[0];
    // 200 frames are more than three seconds, well past the moment the second group would have
    // come, so -1 means that it was held back and not merely late.
    EXPECT_EQ(FramesUntilArrival(200), -1);
    EXPECT_EQ(guest->GetState(), TLRCustomer::kWait) << "still updated: it faded in";
    EXPECT_FALSE(Level().Finished()) << "the line holds a group";
}

TEST_F(SeatsQueueTest, ALineWithoutPlacesIsReportedAndHasOne)
{
    // Written before Start, which reads it. The count of 0 is taken as one place, so the line can
    // still receive its group.
    WriteQueue(0);
    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") + "</line1>");
    EXPECT_EQ(Queue().GetSlotCount(), 1);
    EXPECT_EQ(FramesUntilArrival(100), 60);
}

TEST_F(SeatsQueueTest, EveryOrderCodeTheWorldDoesNotKnowIsNamedOnce)
{
    // The capture begins before Start, because the orders are checked while the level is loading.
    scripttest::TDebugCapture debug;
    Start({2}, "<line1>" +
                   Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\" order_1=\"26\" "
                               "order_4=\"25\" order_5=\"1\"") +
                   "</line1><line7>" + Customer(1, "color=\"1\" time=\"1\" order_1=\"3\" order_5=\"-4\"") + "</line7>");
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/levels/pack2.xml: level 2: line1/customer1/order_1: order 26 is no order of world 2"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ERROR: config/levels/pack2.xml: level 2: line7/customer1/order_5: order -4 is no order of world 2"),
              std::string::npos)
        << log;
    // Counting the complaints completes the two searches above: with exactly two, neither bad code
    // is named twice and no good one is named.
    size_t lines = 0;
    for (size_t at = log.find("is no order of"); at != std::string::npos; at = log.find("is no order of", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << log;
}

// The level start's check and the line read a guest's numbers through one table: what the check
// judges is what play holds, whatever the file writes.
TEST_F(SeatsQueueTest, TheCheckJudgesTheNumbersPlayHolds)
{
    // The check judges the number as held and gives the written one in brackets: 500 guests are
    // held as 100, and 100 is then refused. The last two rows write odd numbers too, but none that
    // stops play, so no problem is expected.
    const struct {
        const char* attributes;
        const char* problem; // the check's, after "level2/line1/customer1"; empty: it plays
    } cases[] = {
        {"color=\"1\" count=\"500\"", ": count 100 (written 500) is not 1 or 2"},
        {"color=\"1e9\" count=\"1\"", ": color 100 (written 1e9) is not 1 to 5"},
        {"color=\"1\" count=\"1\" time=\"1e9\"", ""}, // the first group comes a second after the start
        {"color=\"1\" count=\"1\" abs_time=\"-4\" bonus=\"300\"", ""},
    };
    // A walk grid from the heroine's start (23, 15) to the seat (10, 20).
    std::string path = "<path>";
    // Fourteen tiles run along row 15 from x 10 to x 23, and five more lead down column 10 to the
    // seat. With the seat in reach, the guest's numbers are what is left to complain about.
    for (int x = 10; x <= 23; ++x)
        path += "<p x=\"" + std::to_string(x) + "\" y=\"15\"/>";
    for (int y = 16; y <= 20; ++y)
        path += "<p x=\"10\" y=\"" + std::to_string(y) + "\"/>";
    AddFile("config/levels/path2.xml", path + "</path>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        Start({2}, "<line1>" + Customer(1, std::string("type=\"0\" order_1=\"2\" ") + c.attributes) + "</line1>");
        TUserData& user = mRunner->GetUser();
        // The level is already loaded, so the attribute is changed on the loaded element, and
        // before the check reads it.
        user.mLevelElement->SetAttribute("apprentice_points", "0");
        const std::string expected =
            *c.problem ? std::string("ERROR: config/levels/pack2.xml: level 2: level2/line1/customer1") + c.problem : "";
        EXPECT_EQ(std::string(user.CurrentLevelProblem(&worldOrders::IsOrderOfWorld).get_utf8()), expected);
        // Play holds each number as the table's range holds it.
        const TiXmlElement* guest = user.mLevelElement->FirstChildElement("line1")->FirstChildElement("customer1");
        // Reads the written attribute again through the table's own range, clamped and without a
        // log line. For the first row this turns the written 500 into 100, which the schedule
        // entry must hold as well.
        const auto held = [guest](const levelNumbers::sNumber& number) {
            return contentNumber::Float(guest, number.mName, number.mRange, 0.0f, contentNumber::eOutOfRange::kClamp,
                                        contentNumber::eNaming::kQuiet);
        };
        ASSERT_FALSE(Queue().GetSchedule().empty());
        const sCustomerInfo& entry = *Queue().GetSchedule().begin();
        EXPECT_EQ(float(entry.count), held(levelNumbers::kGuestCount));
        EXPECT_EQ(float(entry.color), held(levelNumbers::kGuestColour));
        EXPECT_EQ(entry.time, held(levelNumbers::kGuestTime));
        EXPECT_EQ(entry.abs_time, held(levelNumbers::kGuestAbsTime));
        EXPECT_EQ(float(entry.bonus), held(levelNumbers::kGuestBonus));
    }
}

// ---- drag and drop through the level's mouse ----

class DragTest : public SeatsQueueTest {
protected:
    // A pair in place 0: member 0 at (800, 700), member 1 at (840, 700).
    void StartPair(const std::vector<int>& seats = {2, 2, 2, 2})
    {
        // The first entry's count of 2 takes the second entry with it, so the group is a red guest
        // followed by a green one.
        Start(seats, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"2\" time=\"1\" abs_time=\"1\"") +
                         Customer(2, "type=\"0\" color=\"2\" count=\"1\" time=\"1\" abs_time=\"2\"") + "</line1>");
        Frames(60 + 30); // arrives, fades in and waits
        mGroup = Queue().GetSlot(0);
        ASSERT_NE(mGroup, nullptr);
        mFirst = mGroup->GetCustomers()[0];
        mSecond = mGroup->GetCustomers()[1];
        ASSERT_EQ(mSecond->GetState(), TLRCustomer::kWait);
        EXPECT_EQ(XY(mSecond->GetPosition()), XY(TVec2(840, 700)));
        EXPECT_EQ(mSecond->GetLayer(), 703);
    }

    void Move(int x, int y) { Level().OnMouseMove(TPoint(x, y)); }
    // Picks the group up by the member at the point.
    void Grab(int x, int y)
    {
        // As with a real mouse, the pointer comes over the guest before the button goes down, and
        // that move settles what is pointed at.
        Move(x, y);
        Level().OnMouseDown(TPoint(x, y));
    }

    // The group is deleted in the frame after it is seated, so mGroup must not be used from then
    // on. The two guests live on in their seats.
    TLRCustomerGroup* mGroup = nullptr;
    TLRCustomer* mFirst = nullptr;
    TLRCustomer* mSecond = nullptr;
};

TEST_F(DragTest, APairTakenByItsSecondMemberPreviewsSwapsAndSits)
{
    StartPair();
    // The second guest stands at x 840 and the first at 800, so x 860 picks out the second.
    Move(860, 650);
    EXPECT_EQ(Level().GetPointedObject(), &Queue());
    EXPECT_TRUE(Queue().CustomerOver());
    EXPECT_EQ(mSecond->GetState(), TLRCustomer::kGreet) << "it waves at the pointer";
    Level().OnMouseDown(TPoint(860, 650));
    EXPECT_TRUE(Queue().CustomerGrabbed());
    EXPECT_EQ(mGroup->GetCustomers()[0], mSecond) << "the grabbed member leads";

    // The leading guest gets the seat under the pointer and the other one its partner seat, so the
    // plates begin with seat 1.
    Move(100, 300); // over seat 1
    ASSERT_EQ(mGroup->GetCurrPlates().size(), 2u);
    EXPECT_EQ(mGroup->GetCurrPlates()[0], &Seat(1));
    EXPECT_EQ(XY(mSecond->GetPosition()), XY(Seat(1).GetCustomerPos()));
    EXPECT_EQ(XY(mFirst->GetPosition()), XY(Seat(2).GetCustomerPos()));
    EXPECT_TRUE(mFirst->IsLeftDir()) << "seat 2 is mirrored";
    EXPECT_EQ(mSecond->GetState(), TLRCustomer::kPreview);

    // The member list turns round: the grabbed guest, who led over seat 1, becomes member 1 and
    // moves to seat 2, while the other takes over seat 1.
    Move(200, 300); // over seat 2, in the preview: the grabbed member follows the mouse
    EXPECT_EQ(mGroup->GetCustomers()[1], mSecond);
    EXPECT_EQ(XY(mSecond->GetPosition()), XY(Seat(2).GetCustomerPos()));
    EXPECT_EQ(XY(mFirst->GetPosition()), XY(Seat(1).GetCustomerPos()));
    EXPECT_EQ(Level().GetPointedObject(), &Queue()) << "dragging freezes what is pointed at";

    // The drop does its work inside the handler, so the seats, their colours and the neighbour
    // links are right before another frame runs. The removal of the group from the line waits for
    // one.
    Level().OnMouseUp(TPoint(200, 300));
    EXPECT_EQ(Seat(1).GetCustomer(), mFirst);
    EXPECT_EQ(Seat(2).GetCustomer(), mSecond);
    EXPECT_EQ(mFirst->GetState(), TLRCustomer::kGlad) << "red on a red seat: a colour match";
    EXPECT_EQ(mSecond->GetState(), TLRCustomer::kReadMenu) << "green on red: reading";
    EXPECT_EQ(Seat(2).GetColor(), kColorGreen);
    EXPECT_EQ(mFirst->GetNeighbourDown(), mSecond);
    Frames(1);
    EXPECT_EQ(Queue().GetSlot(0), nullptr) << "a seated group is deleted, its members live on";
    EXPECT_FALSE(Queue().CustomerGrabbed());
}

TEST_F(DragTest, SeatsThatDoNotFitShowWhy)
{
    StartPair();
    // Seat 2 is the partner of seat 1, so with it taken seat 1 is no use to a pair, even though
    // seats 3 and 4 are free.
    Seat(2).SetCustomer(Guest(kColorRed));
    Grab(800, 650);
    Move(100, 300); // seat 1 is free, its partner taken
    EXPECT_TRUE(mGroup->GetCurrPlates().empty());
    EXPECT_EQ(mFirst->GetState(), TLRCustomer::kWait) << "hanging at the mouse";
    // With no seats to show, the group hangs from the pointer, the second guest 30 below the
    // first.
    EXPECT_EQ(XY(mFirst->GetPosition()), XY(TVec2(100, 300)));
    EXPECT_EQ(XY(mSecond->GetPosition()), XY(TVec2(100, 330)));
    EXPECT_EQ(mGroup->GetShownHint(), TLRCustomerGroup::kHintTwoSeats);
    EXPECT_EQ(mGroup->GetHint(TLRCustomerGroup::kHintTwoSeats).mTop, 130);

    Move(500, 900); // no seat: the hints hide
    EXPECT_EQ(mGroup->GetShownHint(), -1);
    // A drop away from the seats undoes the grab: the guests' order and place are those from
    // before the drag, and seat 1's chair is free.
    Level().OnMouseUp(TPoint(500, 900));
    EXPECT_EQ(mGroup->GetCustomers()[0], mFirst) << "back in arrival order";
    EXPECT_EQ(XY(mFirst->GetPosition()), XY(TVec2(800, 700)));
    EXPECT_EQ(Seat(1).GetCustomer(), nullptr);
    EXPECT_EQ(Seat(1).GetChairState(), TLRCustomerPlace::kChairFree);
}

TEST_F(DragTest, ASingleGuestIsToldToClearADirtyTableOrFindAFreeSeat)
{
    struct TCase {
        int seatedState;
        int mLine;
        int hint;
    };
    // A state of -1 means that nobody is seated: seat 1 is free, and the guest's mLine of 3 is
    // what keeps it from being taken. In the first two rows mLine is 0, and the seated guest
    // stands in the way, still at the table or gone with the dishes left behind.
    const TCase cases[] = {{TLRCustomer::kReadMenu, 0, TLRCustomerGroup::kHintOneSeat},
                           {TLRCustomer::kGoneDirty, 0, TLRCustomerGroup::kHintClearDishes},
                           {-1, 3, TLRCustomerGroup::kHintNumber}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.hint);
        Start({2, 2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") + "</line1>");
        Frames(90);
        TLRCustomerGroup* group = Queue().GetSlot(0);
        ASSERT_NE(group, nullptr);
        group->GetCustomers()[0]->mLine = c.mLine;
        if (c.seatedState >= 0) {
            TLRCustomer* sitting = Guest(kColorBlue);
            Seat(1).SetCustomer(sitting);
            // This has to follow SetCustomer, which gives the guest a state of its own: a blue
            // guest on a red seat starts to read the menu. In the other order, that state would
            // replace the one the case asks for.
            sitting->SetState(c.seatedState);
        }
        Level().OnMouseMove(TPoint(800, 650));
        Level().OnMouseDown(TPoint(800, 650));
        Level().OnMouseMove(TPoint(100, 300));
        EXPECT_EQ(group->GetShownHint(), c.hint);
        EXPECT_TRUE(group->GetCurrPlates().empty());
        Level().OnMouseUp(TPoint(100, 300));
        EXPECT_EQ(Queue().GetSlot(0), group) << "not seated";
    }
}

TEST_F(DragTest, AGroupWithAMemberLeavingAngryIsNeverSeated)
{
    StartPair();
    Grab(800, 650);
    // The member gives up while the group is already in hand. Seats 1 and 2 are both free, and
    // still neither guest is seated, not even the one who is content to wait.
    mSecond->SetState(TLRCustomer::kLeaveLine);
    Move(100, 300);
    EXPECT_TRUE(mGroup->GetCurrPlates().empty());
    Level().OnMouseUp(TPoint(100, 300));
    EXPECT_EQ(Seat(1).GetCustomer(), nullptr);
}

TEST_F(DragTest, ThreeMembersNeverShareASeat)
{
    // The first entry's count of 3 takes in both others, which makes one group of three.
    Start({2, 2, 2, 2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"3\" time=\"1\" abs_time=\"1\"") +
                            Customer(2, "type=\"0\" color=\"2\" count=\"1\" time=\"1\" abs_time=\"2\"") +
                            Customer(3, "type=\"0\" color=\"3\" count=\"1\" time=\"1\" abs_time=\"3\"") + "</line1>");
    Frames(90);
    TLRCustomerGroup* group = Queue().GetSlot(0);
    ASSERT_NE(group, nullptr);
    Level().OnMouseMove(TPoint(800, 650));
    Level().OnMouseDown(TPoint(800, 650));
    Level().OnMouseMove(TPoint(100, 300));
    // Seats 3 and 4 are free but are not offered. The third guest's seat is sought as the partner
    // of seat 2, which leads back to seat 1, already meant for the first guest.
    EXPECT_TRUE(group->GetCurrPlates().empty()) << "seat 2's partner is seat 1 again";
    EXPECT_EQ(group->GetShownHint(), TLRCustomerGroup::kHintTwoSeats);
}

TEST_F(DragTest, LockedLineCannotBePickedUp)
{
    StartPair();
    Level().LockAll();
    Move(800, 650);
    EXPECT_FALSE(Queue().CustomerOver());
    Level().OnMouseDown(TPoint(800, 650));
    EXPECT_FALSE(Queue().CustomerGrabbed());
    Level().UnlockAll();
    // Grab moves the pointer again after the unlocking, since the move made under the lock found
    // nobody.
    Grab(800, 650);
    EXPECT_TRUE(Queue().CustomerGrabbed());
}

// ---- order highlighting ----

// A source of one product, registered for the kitchen's source class.
class TTestSource : public TLRObject, public iLRSource {
public:
    explicit TTestSource(eProduct product) : mProduct(product) {}
    eObjectID GetObjectID() const override { return kObjectSource; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSource; }
    eProduct GetProductType() const override { return mProduct; }
    eProduct mProduct;
};

TEST_F(SeatsQueueTest, AWaitingGuestsOrderLightsItsSourcesFromTheNextFrame)
{
    Start({2}, "");
    auto cola = std::make_unique<TTestSource>(kProductCola);
    auto potato = std::make_unique<TTestSource>(kProductPotato);
    // The sources stand in the level's list as the kitchen's would.
    auto& objects = const_cast<std::list<TLRObject*>&>(Level().GetObjects());
    // The list holds plain pointers and the sources belong to this test. They are taken out again
    // at the end, because the level outlives the two unique_ptrs and would be left with pointers
    // to deleted objects.
    objects.push_back(cola.get());
    objects.push_back(potato.get());
    TLRCustomer* guest = Guest(kColorBlue);
    // The order is filled before the guest sits down, so there is a product to light up as soon as
    // the wait begins.
    guest->mOrder.AddToOrder(kProductCola);
    Seat(1).SetCustomer(guest);
    Level().OnMouseMove(TPoint(100, 300)); // the seat's busy outline
    EXPECT_EQ(Level().GetHoveredPlace(), &Seat(1));
    Frames(1);
    EXPECT_FALSE(cola->IsHighLighted()) << "still reading the menu";
    // The second condition ends the loop if the guest gives up without having waited for a dish;
    // the checks that follow then fail, instead of the test running on without end.
    while (guest->GetState() != TLRCustomer::kWaitDish && guest->GetState() != TLRCustomer::kLeaveAngry)
        Frames(1);
    EXPECT_FALSE(cola->IsHighLighted());
    Frames(1);
    EXPECT_TRUE(cola->IsHighLighted()) << "from the next frame";
    EXPECT_FALSE(potato->IsHighLighted());
    Level().OnMouseMove(TPoint(5, 5)); // the empty floor
    Frames(1);
    EXPECT_FALSE(cola->IsHighLighted());
    objects.remove(cola.get());
    objects.remove(potato.get());
}

// ---- the level ----

TEST_F(SeatsQueueTest, TheLevelEndsOnceTheLineAndEverySeatAreEmpty)
{
    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") + "</line1>", 0.5f);
    // 40 frames are about 0.67 s: past the level's 0.5 s, yet short of the full second after which
    // the first group would come. The line and the seat have therefore stayed empty.
    Frames(40);
    EXPECT_TRUE(Level().Finished()) << "nobody came before the time ran out";

    Start({2}, "<line1>" + Customer(1, "type=\"0\" color=\"1\" count=\"1\" time=\"1\" abs_time=\"1\"") +
                   Customer(2, "type=\"0\" color=\"1\" count=\"1\" time=\"9\" abs_time=\"2\"") + "</line1>", 1.5f);
    // Set before the first frame of the new level, so that this frame already fills the empty
    // line; without the apprentice the first group would take 60 frames.
    mRunner->GetUser().mCurrentRecord.mApprenticeActive = true;
    Frames(1);
    EXPECT_NE(Queue().GetSlot(0), nullptr) << "with the apprentice at work an empty line gets a group at once";
    Seat(1).SetCustomer(Guest(kColorRed));
    // Together with the frame before, these make just over 2 s, past the level's 1.5 s, so it is
    // no longer the clock that keeps the level open.
    Frames(120);
    EXPECT_FALSE(Level().Finished()) << "a guest still sits";
}

} // namespace seatstest
