// A small pirate restaurant for tests, stepped as the level steps it: seats numbered in the
// level's order (updated in reverse, as the level's object list holds them) and the customer
// queue last, over one seeded generator at a fixed frame time; the level's schedule comes from
// a level element given as text; the mouse reaches the line through the queue's hit test and
// mouse operations, as the level's door passes it on.
#pragma once
#include "game/pirate/kitchen_fixture.h"

#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"

#include <memory>
#include <tinyxml.h>
#include <vector>

namespace pirate_test {

class PSRestaurantTest : public PSKitchenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Seats 1 to colours.size() with those starting colours, registered with the place holder.
    void BuildSeats(const std::vector<int>& colours);
    // The queue over the schedule (the children of a level element), with every seat.
    void BuildQueue(const char* schedule);
    // One frame of the level: the timers, the seats in reverse order, then the queue.
    void Frame();
    // Frames until the condition holds (at most the limit); the frames run.
    template <class F>
    int FramesUntil(F done, int limit = 6000)
    {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Presses on a point, moves to another and releases there.
    void Drag(CV50::TPoint from, CV50::TPoint to);
    void Press(CV50::TPoint at);
    void Move(CV50::TPoint to);
    void Release();
    // A point inside the standing guest (its feet are its position).
    static CV50::TPoint Body(const CV50::TVec2& feet);
    // A point inside the seat's sitting area.
    static CV50::TPoint Seat(const TPSCustomerPlace& seat);
    int Score() const;

    TiXmlDocument mLevelFile;
    std::vector<std::unique_ptr<TPSCustomerPlace>> mSeats;
    std::unique_ptr<TPSCustomerQueue> mQueue;
};

} // namespace pirate_test
