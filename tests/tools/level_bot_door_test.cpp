// The mouse door's pace, whatever its caller asks: presses held to the pace's gap, a press on a
// thing held until the thing has looked as it does for the reaction (and a click until the heroine
// has been seen standing), dropped when the thing changes meanwhile, a pointer that travels (a
// drag's press and release as far apart in time as in distance), and the person's scatter drawn
// from its own seeded generator. The sight here is a small table the test changes frame by
// frame; the bots' tests show the same door on both families' real levels.
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A hand that notes what reaches the level, by frame.
class TNotingHand : public TBotMouse {
public:
    struct sEvent {
        char kind; // 'm'ove, 'p'ress, 'r'elease
        long frame;
        CV50::TPoint at;
    };
    void Move(const CV50::TPoint& at) override { mEvents.push_back({'m', mFrame, at}); }
    void Press(const CV50::TPoint& at) override { mEvents.push_back({'p', mFrame, at}); }
    void Release(const CV50::TPoint& at) override { mEvents.push_back({'r', mFrame, at}); }
    std::vector<sEvent> Of(char kind) const
    {
        std::vector<sEvent> found;
        for (const sEvent& event : mEvents)
            if (event.kind == kind)
                found.push_back(event);
        return found;
    }
    long mFrame = 0;
    std::vector<sEvent> mEvents;
};

// Two things and the heroine, their looks set by the test.
const int kDish = 1, kSeat = 2, kHeroine = 3;
struct TStage {
    uint64_t dish = 1, seat = 1, heroine = 1;
    bool idle = false;
    bool dishShown = true;
    TBotSight operator()() const
    {
        TBotSight sight;
        if (dishShown)
            sight.things[&kDish] = dish;
        sight.things[&kSeat] = seat;
        sight.things[&kHeroine] = heroine;
        sight.heroine = &kHeroine;
        sight.heroineIdle = idle;
        return sight;
    }
};

class MouseDoorTest : public ::testing::Test {
protected:
    void Make(const TPace& pace, uint32_t seed = 7)
    {
        mDoor.emplace(mHand, [this] { return mStage(); }, pace, seed);
    }
    // One frame: the door looks and carries its gesture on; then the caller may ask.
    void Frame()
    {
        ++mHand.mFrame;
        mDoor->Step(kFrame);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    TNotingHand mHand;
    TStage mStage;
    std::optional<TMouseDoor> mDoor;
};

} // namespace

// A caller that asks for a click on a long-seen thing every frame the door is free gets presses
// no closer than the pace's gap (20 frames fast, 30 for the person), and a click asked while a
// gesture is under way is refused.
TEST_F(MouseDoorTest, PressesKeepThePacesGapHoweverOftenTheyAreAsked)
{
    for (const auto& [pace, gap] : {std::pair{TPace::Fast(), 20L}, std::pair{TPace::Person(), 30L}}) {
        SCOPED_TRACE(gap);
        mHand.mEvents.clear();
        Make(pace);
        Frames(60);
        for (int frame = 0; frame < 600; ++frame) {
            if (mDoor->Free()) {
                EXPECT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
                EXPECT_FALSE(mDoor->Click(&kSeat, CV50::TPoint(0, 0))) << "a second gesture while the first is under way";
            }
            Frame();
        }
        const auto presses = mHand.Of('p');
        ASSERT_GE(presses.size(), 10u);
        for (size_t i = 1; i < presses.size(); ++i)
            EXPECT_GE(presses[i].frame - presses[i - 1].frame, gap) << "press " << i;
        EXPECT_EQ(int(presses.size()), mDoor->GetPresses());
    }
}

// A thing that has just come into view, or just changed its look, is pressed no sooner than the
// reaction after; a click on it also waits until the heroine, standing still, has been seen so a
// reaction long; one that changes under the hand is not pressed at all, and one that is not in
// view cannot be asked for.
TEST_F(MouseDoorTest, APressWaitsForTheReactionAfterWhatItAnswers)
{
    Make(TPace::Fast()); // 0.3 s: 18 frames
    Frames(60);
    // The dish turns done: asked at once, pressed 18 frames after the change.
    mStage.dish = 2;
    Frame();
    const long changed = mHand.mFrame;
    ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
    Frames(30);
    auto presses = mHand.Of('p');
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].frame - changed, 18);

    // The heroine stops: a click waits until she has stood 0.3 s, though the dish is long seen.
    Frames(30);
    mStage.idle = true;
    Frame();
    const long stopped = mHand.mFrame;
    ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
    Frames(30);
    presses = mHand.Of('p');
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[1].frame - stopped, 18);

    // It changes again before the press: the click is dropped, the door free again.
    Frames(30);
    mStage.seat = 2;
    Frame();
    ASSERT_TRUE(mDoor->Click(&kSeat, CV50::TPoint(0, 0)));
    Frames(5);
    mStage.seat = 3;
    Frames(30);
    EXPECT_EQ(mHand.Of('p').size(), 2u) << "a press on a look the player never saw long";
    EXPECT_TRUE(mDoor->Free());

    mStage.dishShown = false;
    Frame();
    EXPECT_FALSE(mDoor->Click(&kDish, CV50::TPoint(0, 0))) << "a thing out of view";
}

// The pointer travels at the pace's speed: a click 600 px away is pressed 0.4 s after it was asked
// at 1500 px/s, moves reaching the level on the way; a drag of 300 px then takes 0.2 s from press
// to release, 900 px three times that.
TEST_F(MouseDoorTest, ThePointerTravelsAndADragTakesTimeInProportionToItsLength)
{
    TPace pace = TPace::Person();
    pace.scatterChance = 0.0f;
    Make(pace);
    Frames(60);
    const long asked = mHand.mFrame;
    ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(600, 0)));
    Frames(60);
    auto presses = mHand.Of('p');
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].frame - asked, 24);
    EXPECT_EQ(presses[0].at.x, 600);
    EXPECT_GE(mHand.Of('m').size(), 20u) << "the pointer is seen on its way";

    for (const int length : {300, 900}) {
        SCOPED_TRACE(length);
        mHand.mEvents.clear();
        ASSERT_TRUE(mDoor->Drag(&kDish, CV50::TPoint(600, 0), &kSeat, CV50::TPoint(600, length)));
        Frames(120);
        presses = mHand.Of('p');
        const auto releases = mHand.Of('r');
        ASSERT_EQ(presses.size(), 1u);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_NEAR(double(releases[0].frame - presses[0].frame), length / 1500.0 * 60.0, 1.0);
        EXPECT_EQ(releases[0].at.y, length);
        // Back to the start for the next.
        ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(600, 0)));
        Frames(120);
    }
}

// The person's hand lands about one press in ten some 20 px off the aimed point, the same presses
// for the same seed and others for another; the fast bot's never misses.
TEST_F(MouseDoorTest, ThePersonsAimScattersOnItsOwnSeededDraws)
{
    const auto offPresses = [this](const TPace& pace, uint32_t seed) {
        mHand.mEvents.clear();
        Make(pace, seed);
        Frames(60);
        std::vector<int> off;
        for (int i = 0; i < 400; ++i) {
            if (!mDoor->Click(&kDish, CV50::TPoint(100, 100))) {
                ADD_FAILURE() << "the door refused click " << i;
                break;
            }
            while (!mDoor->Free())
                Frame();
        }
        const auto presses = mHand.Of('p');
        for (size_t i = 0; i < presses.size(); ++i) {
            const double distance = std::hypot(presses[i].at.x - 100, presses[i].at.y - 100);
            if (distance > 0) {
                EXPECT_NEAR(distance, 20.0, 1.5);
                off.push_back(int(i));
            }
        }
        return off;
    };
    const std::vector<int> first = offPresses(TPace::Person(), 7), again = offPresses(TPace::Person(), 7),
                           other = offPresses(TPace::Person(), 8), fast = offPresses(TPace::Fast(), 7);
    EXPECT_GT(first.size(), 20u);
    EXPECT_LT(first.size(), 60u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_TRUE(fast.empty());
}
