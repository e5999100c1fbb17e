// Whose wish is whose, in the room of every world: the last level of each world opens from the
// built pack in the running program, and every seat takes a guest who orders, in rounds that
// bring each kind of the world to each seat beside another kind. In the frame the guests are
// drawn in, each guest's order bubble, row of hearts and body are found by their drawn pixels
// (the pixels that change when that one thing alone is shown or hidden). The two bubbles of a
// table never meet, every bubble and row of hearts lies wholly on the screen, and each bubble
// stays by its own guest's head, so its puffs lead there. The first round's frame is kept in the
// build tree as bubble_screens/<world's number>_<world>.png, to be looked at.
#include "game/restaurant/last_level_screen_fixture.h"
#include "game/restaurant/walker_screen_support.h"

#include "framework/resource_manager.h"
#include "pirate/cloud.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/level.h"
#include "pirate/place_holder.h"
#include "restaurant/cloud.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/order_codes.h"
#include "restaurant/place_holder.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace orderbubblesscreen {

using namespace gameloopscreen;
using walkerscreen::Box;

// A bubble's box comes this close to the top of its guest's head: its puffs lead there, past
// the row of hearts that floats over the head.
constexpr int kNearHead = 60;
// The frames a round waits at most for every guest to show its order.
constexpr int kOrderFrames = 400;

// What the two families' guests differ in, for this test.
struct LRFamily {
    using Guest = TLRCustomer;
    using Holder = TLRPlaceHolder;
    static Guest* Make(int kind, int colour)
    {
        auto* guest = new TLRCustomer;
        guest->SetCustomerType(kind);
        guest->SetColor(eCustomerColor(colour));
        guest->mOrder = orderCodes::CustomerOrder(TUserData::GetInstance()->mWorld, 1);
        guest->Init();
        return guest;
    }
};

struct PSFamily {
    using Guest = TPSCustomer;
    using Holder = TPSPlaceHolder;
    static Guest* Make(int kind, int colour)
    {
        auto* guest = new TPSCustomer;
        guest->SetCustomerType(kind);
        guest->SetColor(colour);
        guest->mOrder = 100100;
        guest->Init();
        return guest;
    }
};

// The pixels of the picture that differ from the base, and their box.
struct Pixels {
    std::vector<bool> mask;
    Box box;
};

Pixels Changed(const testsupport::Picture& base, const testsupport::Picture& other)
{
    Pixels drawn;
    drawn.mask.assign(size_t(base.width) * size_t(base.height), false);
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            const size_t at = size_t(y) * size_t(base.width) + size_t(x);
            if (!PixelDiffers(base, other, at))
                continue;
            drawn.mask[at] = true;
            drawn.box.left = std::min(drawn.box.left, x), drawn.box.right = std::max(drawn.box.right, x);
            drawn.box.top = std::min(drawn.box.top, y), drawn.box.bottom = std::max(drawn.box.bottom, y);
        }
    return drawn;
}

std::string Describe(const Box& box)
{
    std::ostringstream text;
    text << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
    return text.str();
}

// A box touching an edge of the screen is cut there.
bool WhollyOnScreen(const Box& box, const testsupport::Picture& frame)
{
    return !box.Empty() && box.left > 0 && box.top > 0 && box.right < frame.width - 1 && box.bottom < frame.height - 1;
}

// How far the point lies outside the box (0 inside it).
int Distance(const Box& box, int x, int y)
{
    const int dx = std::max({box.left - x, 0, x - box.right});
    const int dy = std::max({box.top - y, 0, y - box.bottom});
    return std::max(dx, dy);
}

class OrderBubblesScreenTest : public LastLevelScreenTest {
protected:
    testsupport::Picture Drawn()
    {
        Draw();
        return testsupport::ShownFrame(*mDisplay);
    }

    // Every seat takes a guest of the kind the round brings there; true once each shows its order.
    template <class Family, class Seat>
    bool SeatOrderingGuests(const std::vector<Seat*>& seats, const std::vector<int>& kinds, size_t round)
    {
        using Guest = typename Family::Guest;
        // The round before leaves first, as a guest walking away does.
        for (Seat* seat : seats)
            if (Guest* guest = seat->GetCustomer()) {
                guest->SetState(Guest::kLeaveHappy);
                guest->SetState(Guest::kGone);
            }
        Step(false);
        for (size_t n = 0; n < seats.size(); ++n) {
            // A colour other than the seat's, so that no colour bonus delays the order.
            Guest* guest = Family::Make(kinds[(n + round) % kinds.size()], int(seats[n]->GetColor()) % 6 + 1);
            guest->SetState(Guest::kAppear);
            // Faded in, as in line.
            for (int frame = 0; frame < 10; ++frame)
                guest->Update(0.05f);
            seats[n]->SetCustomer(guest);
        }
        Family::Holder::GetInstance()->UpdateCustomerLinks();
        return StepUntil(
            [&] {
                return std::all_of(seats.begin(), seats.end(), [](Seat* seat) {
                    const Guest* guest = seat->GetCustomer();
                    return guest && guest->GetState() == Guest::kWaitDish && !guest->GetCloud().IsFading() &&
                           guest->GetCloud().GetAlpha() == 1.0f;
                });
            },
            kOrderFrames);
    }

    // The bubbles and rows of hearts of the seated guests, drawn one at a time.
    template <class Family, class Seat>
    void ExpectEachTableReadsAsItsGuests(const std::vector<Seat*>& seats, size_t round)
    {
        using Guest = typename Family::Guest;
        std::vector<Guest*> guests;
        for (Seat* seat : seats)
            guests.push_back(seat->GetCustomer());
        const testsupport::Picture whole = Drawn();
        if (round == 0) {
            const std::filesystem::path folder = std::filesystem::path(FRYHAVEN_RESOURCES).parent_path() / "bubble_screens";
            std::filesystem::create_directories(folder);
            testsupport::SavePng(whole, folder / (std::to_string(GetParam()) + "_" + WorldFolderName(GetParam()).get_utf8() + ".png"));
        }
        const auto showAll = [&](bool shown) {
            for (Guest* guest : guests) {
                guest->GetCloud().SetAlpha(shown ? 1.0f : 0.0f);
                guest->GetHeartsSprite().SetVisible(shown);
            }
        };
        showAll(false);
        const testsupport::Picture base = Drawn();
        std::vector<Pixels> bubbles, hearts;
        std::vector<Box> bodies;
        for (Guest* guest : guests) {
            guest->GetCloud().SetAlpha(1.0f);
            bubbles.push_back(Changed(base, Drawn()));
            guest->GetCloud().SetAlpha(0.0f);
            guest->GetHeartsSprite().SetVisible(true);
            hearts.push_back(Changed(base, Drawn()));
            guest->GetHeartsSprite().SetVisible(false);
            guest->GetBody().SetVisible(false);
            bodies.push_back(Changed(base, Drawn()).box);
            guest->GetBody().SetVisible(true);
        }
        showAll(true);

        for (size_t n = 0; n < seats.size(); ++n) {
            SCOPED_TRACE("seat " + std::to_string(n + 1) + ", kind " + std::to_string(guests[n]->GetCustomerType() + 1));
            const Box& bubble = bubbles[n].box;
            EXPECT_TRUE(WhollyOnScreen(bubble, base)) << "the bubble, " << Describe(bubble) << ", is cut by the screen's edge";
            EXPECT_TRUE(WhollyOnScreen(hearts[n].box, base))
                << "the hearts, " << Describe(hearts[n].box) << ", are cut by the screen's edge";
            const Box& body = bodies[n];
            ASSERT_FALSE(body.Empty()) << "the guest is drawn";
            const int headX = (body.left + body.right) / 2;
            EXPECT_LE(Distance(bubble, headX, body.top), kNearHead)
                << "the bubble, " << Describe(bubble) << ", stands away from the head at (" << headX << ", " << body.top << ")";
            // Seats 2k - 1 and 2k share a table.
            if (n % 2 == 1) {
                const std::vector<bool>& left = bubbles[n - 1].mask;
                const std::vector<bool>& right = bubbles[n].mask;
                size_t shared = 0;
                for (size_t at = 0; at < left.size(); ++at)
                    shared += left[at] && right[at];
                EXPECT_EQ(shared, 0u) << "the table's two bubbles, " << Describe(bubbles[n - 1].box) << " and "
                                      << Describe(bubble) << ", meet on " << shared << " pixels";
            }
        }
    }

    template <class Family, class Level>
    void PlayRounds(Level& level)
    {
        const std::vector<int> kinds = WorldKinds();
        ASSERT_FALSE(kinds.empty());
        ASSERT_FALSE(level.GetSeats().empty());
        for (size_t round = 0; round < kinds.size(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            ASSERT_TRUE(SeatOrderingGuests<Family>(level.GetSeats(), kinds, round)) << "a guest never showed the order";
            ExpectEachTableReadsAsItsGuests<Family>(level.GetSeats(), round);
        }
    }
};

TEST_P(OrderBubblesScreenTest, EachTablesBubblesAndHeartsStandByTheirOwnGuestsOnTheScreen)
{
    OpenTheLevel();
    if (HasFatalFailure())
        return;
    if (GetParam() == 1)
        PlayRounds<PSFamily>(*PSLoop()->GetLevel());
    else
        PlayRounds<LRFamily>(*GameLoop()->GetLevel());
}

INSTANTIATE_TEST_SUITE_P(Worlds, OrderBubblesScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace orderbubblesscreen
