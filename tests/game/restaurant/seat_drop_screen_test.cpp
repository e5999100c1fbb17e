// A guest dropped where a seat is drawn takes that seat, in the room of every world: the last
// level of each world opens from the built pack in the running program, and before the first
// guest comes every seat is free, its chair pulled away from the table as a player sees it
// while dragging. A seat's drawn pixels are those of the shown frame that change when its chair
// and tray alone are moved off the screen; the line's seat lookup under a dragged group (the one
// the drag's preview and drop use) must find that seat at each of them.
#include "game/restaurant/last_level_screen_fixture.h"

#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"

#include <sstream>

namespace {

using namespace gameloopscreen;

class SeatDropScreenTest : public LastLevelScreenTest {
protected:
    testsupport::Picture Drawn()
    {
        Draw();
        return testsupport::ShownFrame(*mDisplay);
    }

    // Each seat's chair and tray, where drawn, are found by the lookup as that seat.
    template <class Seat, class Queue>
    void ExpectDroppedWhereDrawn(const std::vector<Seat*>& seats, const Queue& queue)
    {
        ASSERT_FALSE(seats.empty());
        const testsupport::Picture base = Drawn();
        for (size_t n = 0; n < seats.size(); ++n) {
            Seat& seat = *seats[n];
            const auto shift = [&](float dx) {
                ShiftHeld(&seat.GetChairSprite(), dx);
                ShiftHeld(&seat.GetTraySprite(), dx);
            };
            shift(kAway);
            const testsupport::Picture away = Drawn();
            shift(-kAway);
            int drawn = 0, missed = 0;
            int left = base.width, top = base.height, right = -1, bottom = -1;
            std::ostringstream first;
            for (int y = 0; y < base.height; y += kStride)
                for (int x = 0; x < base.width; x += kStride) {
                    const size_t at = size_t(y) * size_t(base.width) + size_t(x);
                    if (!PixelDiffers(base, away, at))
                        continue;
                    ++drawn;
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                    if (queue.HitPlaces(TPoint(x, y)) == &seat)
                        continue;
                    if (missed++ == 0)
                        first << "(" << x << ", " << y << ")";
                }
            EXPECT_GT(drawn, 0) << "seat " << n + 1 << " is drawn";
            EXPECT_EQ(missed, 0) << "seat " << n + 1 << ": a guest dropped on " << missed << " of the " << drawn
                                 << " points where its chair and tray are drawn, from (" << left << ", " << top
                                 << ") to (" << right << ", " << bottom << "), takes another seat or none, first at "
                                 << first.str();
        }
    }
};

TEST_P(SeatDropScreenTest, AGuestDroppedWhereASeatIsDrawnTakesThatSeat)
{
    OpenTheLevel();
    if (HasFatalFailure())
        return;
    if (GetParam() == 1) {
        TPSLevel& level = *PSLoop()->GetLevel();
        ASSERT_NE(level.GetQueue(), nullptr);
        ExpectDroppedWhereDrawn(level.GetSeats(), *level.GetQueue());
    } else {
        TLRLevel& level = *GameLoop()->GetLevel();
        ASSERT_NE(level.GetQueue(), nullptr);
        ExpectDroppedWhereDrawn(level.GetSeats(), *level.GetQueue());
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SeatDropScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace
