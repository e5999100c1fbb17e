// A guest sits in his car, in every world: the last level of each world opens from the built pack
// in the running program, and a car of each kind of guest the world's file describes is made as
// the queue makes it, drives in along its curve, waits at the window with its orders and drives
// off. At every frame of its way the boxes of what the car, the guest, his row of hearts and his
// order bubble draw (their pictures' opaque pixels, sprite_boxes.h) keep together: the guest
// sits in the car (his lower part behind it), the hearts float just over his head, the bubble
// stands by the car at his height; whenever the car lies wholly on the screen so does each of
// them, none is ever cut by the screen's top or bottom, and the car comes from and goes beyond
// the screen's edge. The frame of the first kind's car at the window is kept in the build tree
// as car_screens/<world's number>_<world>.png, to be looked at.
#include "game/restaurant/last_level_screen_fixture.h"
#include "game/restaurant/sprite_boxes.h"

#include "pirate/car.h"
#include "pirate/cloud.h"
#include "pirate/item_info.h"
#include "restaurant/car.h"
#include "restaurant/car_cloud.h"
#include "restaurant/order_codes.h"

#include <filesystem>
#include <memory>
#include <sstream>

namespace carguestsscreen {

using namespace gameloopscreen;
using spriteboxes::Box;

constexpr float kDt = 1.0f / 60.0f;
// The frames a drive or the bubble's fade takes at most.
constexpr int kDriveFrames = 600;
// The bubble stands at most this far from the car.
constexpr int kBubbleReach = 48;
// The hearts float over the head: their bottom at most this far above its top, or this far below.
constexpr int kHeartsAbove = 24, kHeartsInto = 4;

std::string Describe(const Box& box)
{
    std::ostringstream text;
    text << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
    return text.str();
}

bool OnScreen(const Box& box)
{
    return !box.Empty() && box.left > 0 && box.top > 0 && box.right < 1023 && box.bottom < 767;
}

bool OffScreen(const Box& box)
{
    return box.right < 0 || box.left > 1023;
}

// How far apart two boxes lie (0 where they meet).
int Gap(const Box& a, const Box& b)
{
    return std::max({a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom, 0});
}

// What the two families' cars differ in, for this test: each made as its queue makes it.
struct LRFamily {
    using Car = TLRCar;
    static std::unique_ptr<Car> Make(int kind)
    {
        auto car = std::make_unique<TLRCar>();
        car->SetCustomerType(kind);
        car->SetColor(kColorRed);
        for (int order : {2, 3, 4})
            car->SetOrder(orderCodes::CustomerOrder(TUserData::GetInstance()->mWorld, order));
        car->Init();
        return car;
    }
};

struct PSFamily {
    using Car = TPSCar;
    static std::unique_ptr<Car> Make(int kind)
    {
        auto car = std::make_unique<TPSCar>();
        car->SetCustomerType(kind);
        car->SetColor(1);
        for (int order : {PSCode::kCola, PSCode::kSnack, 100100})
            car->AddOrder(order);
        car->Init();
        return car;
    }
};

class CarGuestsScreenTest : public LastLevelScreenTest {
protected:
    // The boxes of the car's parts as they stand now, checked against each other and the screen.
    template <class Car>
    void ExpectTogether(Car& car, const std::string& where)
    {
        SCOPED_TRACE(where);
        CV50::TSprite& carSprite = car.GetCarSprite();
        const Box body = mBoxes.Of(carSprite);
        const Box guest = mBoxes.OfChild(car.GetBody(), carSprite);
        const Box hearts = mBoxes.OfChild(car.GetHeartsSprite(), carSprite);
        CV50::TSprite& bubbleSprite = *car.GetCloud().GetBubbleSprite();
        const bool bubbleShown = bubbleSprite.GetDrawSpec().mAlpha > 0.0f;
        const Box bubble = bubbleShown ? mBoxes.Of(bubbleSprite) : Box();
        ASSERT_FALSE(body.Empty()) << "the car is drawn";
        ASSERT_FALSE(guest.Empty()) << "the guest is drawn";
        const std::string parts = "car " + Describe(body) + ", guest " + Describe(guest) + ", hearts " +
                                  Describe(hearts) + ", bubble " + Describe(bubble);

        const int guestMiddle = (guest.left + guest.right) / 2;
        EXPECT_TRUE(guestMiddle >= body.left && guestMiddle <= body.right) << "the guest sits in the car: " << parts;
        EXPECT_GE(guest.bottom, body.top + (body.bottom - body.top) / 4)
            << "the guest's lower part is behind the car, not on it: " << parts;
        if (!hearts.Empty()) {
            EXPECT_TRUE(guestMiddle >= hearts.left && guestMiddle <= hearts.right) << "the hearts are over the guest: " << parts;
            EXPECT_LE(hearts.bottom, guest.top + kHeartsInto) << "the hearts float over the head: " << parts;
            EXPECT_GE(hearts.bottom, guest.top - kHeartsAbove) << "the hearts float just over the head: " << parts;
        }
        if (!bubble.Empty()) {
            EXPECT_LE(Gap(bubble, body), kBubbleReach) << "the bubble stands by the car: " << parts;
            EXPECT_TRUE(bubble.top <= guest.bottom && guest.top <= bubble.bottom)
                << "the bubble stands at the guest's height: " << parts;
        }
        for (const Box* part : {&body, &guest, &hearts, &bubble})
            if (!part->Empty())
                EXPECT_TRUE(part->top > 0 && part->bottom < 767) << "nothing is cut by the top or bottom: " << parts;
        if (OnScreen(body))
            for (const Box* part : {&guest, &hearts, &bubble})
                if (!part->Empty())
                    EXPECT_TRUE(OnScreen(*part)) << "with the car on the screen, all of it is: " << parts;
    }

    // A car of each kind drives in, waits with its bubble and drives off.
    template <class Family>
    void DriveEachKind()
    {
        const std::vector<int> kinds = WorldKinds();
        ASSERT_FALSE(kinds.empty());
        for (int kind : kinds) {
            SCOPED_TRACE("kind " + std::to_string(kind + 1));
            std::unique_ptr<typename Family::Car> car = Family::Make(kind);
            using Car = typename Family::Car;
            // The frame the queue draws right after it made the car.
            car->SetState(Car::kDriveIn);
            EXPECT_TRUE(OffScreen(mBoxes.Of(car->GetCarSprite()))) << "the car comes from beyond the screen's edge";
            int frame = 0;
            for (; car->GetState() == Car::kDriveIn && frame < kDriveFrames; ++frame) {
                ExpectTogether(*car, "driving in, frame " + std::to_string(frame));
                car->Update(kDt);
            }
            ASSERT_EQ(car->GetState(), Car::kAtWindow) << "the car reaches the window";
            for (frame = 0; car->GetCloud().GetBubbleSprite()->GetDrawSpec().mAlpha < 1.0f && frame < kDriveFrames; ++frame)
                car->Update(kDt);
            ExpectTogether(*car, "at the window");
            if (kind == kinds.front()) {
                Draw();
                const std::filesystem::path folder = std::filesystem::path(FRYHAVEN_RESOURCES).parent_path() / "car_screens";
                std::filesystem::create_directories(folder);
                testsupport::SavePng(testsupport::ShownFrame(*mDisplay),
                                     folder / (std::to_string(GetParam()) + "_" + WorldFolderName(GetParam()).get_utf8() + ".png"));
            }
            car->SetState(Car::kLeaveHappy);
            for (frame = 0; car->GetState() == Car::kLeaveHappy && frame < kDriveFrames; ++frame) {
                ExpectTogether(*car, "driving off, frame " + std::to_string(frame));
                car->Update(kDt);
            }
            ASSERT_EQ(car->GetState(), Car::kGone) << "the car drives off";
            car->GetCarSprite().SetVisible(true);
            EXPECT_TRUE(OffScreen(mBoxes.Of(car->GetCarSprite()))) << "the car goes beyond the screen's edge";
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
    }

    spriteboxes::TSpriteBoxes mBoxes;
};

TEST_P(CarGuestsScreenTest, EachKindSitsWholeInItsCarAllTheWayOnTheScreen)
{
    OpenTheLevel();
    if (HasFatalFailure())
        return;
    if (GetParam() == 1)
        DriveEachKind<PSFamily>();
    else
        DriveEachKind<LRFamily>();
}

INSTANTIATE_TEST_SUITE_P(Worlds, CarGuestsScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace carguestsscreen
