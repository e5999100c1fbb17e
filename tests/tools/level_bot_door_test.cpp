// The mouse door's pace, whatever its caller asks: presses held to the pace's gap, a press on a
// thing held until the thing has looked as it does for the reaction (and a click until the heroine
// has been seen standing), dropped when the thing changes meanwhile, a pointer that travels (a
// drag's press and release as far apart in time as in distance, a hold kept until carried on, a
// gesture withdrawn before its press), and the person's scatter drawn from its own seeded generator. The sight in the rules' tests is a
// small table the test changes frame by frame; the last test holds both families' bots to the same
// rules on real levels.
#include "levels/bot_mouse.h"
#include "levels/bot_view.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/ps_level_bot.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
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

// Two things, the heroine and a tutorial's hint, their looks set by the test (a hint of 0 is
// not shown).
const int kDish = 1, kSeat = 2, kHeroine = 3, kHint = 4;
struct TStage {
    uint64_t dish = 1, seat = 1, heroine = 1, hint = 0;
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
        if (hint) {
            sight.things[&kHint] = hint;
            sight.hint = &kHint;
        }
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

// A reader's pace: after a new hint comes into view no press is made for the reading time, on the
// hint or on anything else, however long the thing pressed was seen; a hint that goes and comes
// back as it was is not read again, a changed one is, one hidden for a frame is read for its whole
// pause, and one that goes is read no longer once it has been seen gone. Without a reading time a
// hint holds nothing.
TEST_F(MouseDoorTest, ANewHintIsReadForThePacesReadingTimeBeforeTheNextPress)
{
    struct Case {
        float read;
        long afterHint; // frames from the hint's coming to the press
    } const cases[] = {{0.0f, 1}, {2.0f, 120}, {20.0f, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        mHand.mEvents.clear();
        mStage = TStage();
        TPace pace = TPace::Fast();
        pace.read = c.read;
        Make(pace);
        Frames(60);
        mStage.hint = 1;
        Frame();
        const long shown = mHand.mFrame;
        ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
        Frames(int(c.afterHint) + 60);
        auto presses = mHand.Of('p');
        ASSERT_EQ(presses.size(), 1u);
        // Frame times summed over 20 s may carry the last press a frame on.
        EXPECT_NEAR(double(presses[0].frame - shown), double(c.afterHint), 1.0);

        // The hint goes and comes back unchanged: read already, the next press waits only the gap.
        mStage.hint = 0;
        Frames(5);
        mStage.hint = 1;
        Frame();
        ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
        Frames(30);
        ASSERT_EQ(mHand.Of('p').size(), 2u) << "the same hint again";

        // The next hint is read as the first was.
        mStage.hint = 2;
        Frame();
        const long next = mHand.mFrame;
        ASSERT_TRUE(mDoor->Click(&kSeat, CV50::TPoint(0, 0)));
        Frames(int(c.afterHint) + 60);
        presses = mHand.Of('p');
        ASSERT_EQ(presses.size(), 3u);
        EXPECT_NEAR(double(presses[2].frame - next), double(c.afterHint), 1.0);

        if (c.read == 0.0f)
            continue; // without a reading there is no pause to keep or to end

        // A hint hidden for a frame (a panel passing over it) keeps its pause: the press waits for
        // the whole reading.
        mStage.hint = 3;
        Frame();
        const long third = mHand.mFrame;
        ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
        Frames(30);
        mStage.hint = 0;
        Frame();
        mStage.hint = 3;
        Frames(int(c.afterHint) + 60);
        presses = mHand.Of('p');
        ASSERT_EQ(presses.size(), 4u);
        EXPECT_NEAR(double(presses[3].frame - third), double(c.afterHint), 1.0) << "a pause cut by a frame out of view";

        // A hint that leaves the view before it has been read can be read no longer: the press
        // asked meanwhile goes once the hint has been seen gone, a reaction (18 frames) after.
        mStage.hint = 4;
        Frame();
        ASSERT_TRUE(mDoor->Click(&kDish, CV50::TPoint(0, 0)));
        Frames(30);
        mStage.hint = 0;
        Frame();
        const long gone = mHand.mFrame;
        Frames(30);
        presses = mHand.Of('p');
        ASSERT_EQ(presses.size(), 5u);
        EXPECT_EQ(presses[4].frame - gone, 18) << "reading a hint that is gone";
    }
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

// A hold presses as a drag does and then keeps the button down, the door busy, however long the
// player waits to learn where it goes; carried, the pointer travels there and releases. A carry
// with no press held is refused.
TEST_F(MouseDoorTest, AHoldKeepsThePressUntilItIsCarriedOn)
{
    TPace pace = TPace::Person();
    pace.scatterChance = 0.0f;
    Make(pace);
    Frames(60);
    EXPECT_FALSE(mDoor->Carry(CV50::TPoint(0, 0))) << "nothing held";
    ASSERT_TRUE(mDoor->Hold(&kDish, CV50::TPoint(0, 0)));
    EXPECT_FALSE(mDoor->Carry(CV50::TPoint(0, 0))) << "not pressed yet";
    Frames(300);
    EXPECT_EQ(mHand.Of('p').size(), 1u);
    EXPECT_TRUE(mHand.Of('r').empty()) << "held for five seconds";
    EXPECT_TRUE(mDoor->Held());
    EXPECT_FALSE(mDoor->Click(&kSeat, CV50::TPoint(0, 0))) << "no other gesture while held";
    const long carried = mHand.mFrame;
    ASSERT_TRUE(mDoor->Carry(CV50::TPoint(0, 300)));
    Frames(30);
    const auto releases = mHand.Of('r');
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].at.y, 300);
    EXPECT_NEAR(double(releases[0].frame - carried), 300 / 1500.0 * 60.0, 1.0);
    EXPECT_TRUE(mDoor->Free());
}

// While a new hint is read the door tells how long it still holds presses back; a gesture
// withdrawn before its press never presses, and the door is free for the next; once the press is
// made, it can no longer be withdrawn.
TEST_F(MouseDoorTest, AGestureWithdrawnBeforeItsPressNeverPresses)
{
    TPace pace = TPace::Person();
    pace.scatterChance = 0.0f;
    pace.read = 2.0f;
    Make(pace);
    EXPECT_FALSE(mDoor->Withdraw()) << "nothing under way";
    Frames(60);
    mStage.hint = 1;
    Frame();
    EXPECT_TRUE(mDoor->Reading());
    EXPECT_NEAR(mDoor->ReadingLeft(), 2.0f, 0.01f);
    ASSERT_TRUE(mDoor->Hold(&kDish, CV50::TPoint(0, 0)));
    Frames(60);
    EXPECT_NEAR(mDoor->ReadingLeft(), 1.0f, 0.01f);
    EXPECT_TRUE(mDoor->Withdraw());
    EXPECT_TRUE(mDoor->Free());
    Frames(180);
    EXPECT_FALSE(mDoor->Reading());
    EXPECT_EQ(mDoor->ReadingLeft(), 0.0f);
    EXPECT_TRUE(mHand.Of('p').empty()) << "the withdrawn hold never pressed";

    ASSERT_TRUE(mDoor->Hold(&kDish, CV50::TPoint(0, 0)));
    Frames(30);
    ASSERT_TRUE(mDoor->Held());
    EXPECT_FALSE(mDoor->Withdraw()) << "the press is made";
    EXPECT_TRUE(mDoor->Held());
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

namespace {

// A level's own mouse, noting the frame and point of each press and release.
template <class LevelMouse, class Level>
class TNotingLevelMouse : public LevelMouse {
public:
    explicit TNotingLevelMouse(Level& level) : LevelMouse(level) {}
    void Press(const CV50::TPoint& at) override
    {
        mPresses.push_back({mFrame, at});
        LevelMouse::Press(at);
    }
    void Release(const CV50::TPoint& at) override
    {
        mReleases.push_back({mFrame, at});
        LevelMouse::Release(at);
    }
    long mFrame = 0;
    std::vector<std::pair<long, CV50::TPoint>> mPresses, mReleases;
};

class MouseDoorOnLevelsTest : public platformtest::ScratchHomeTest {
protected:
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }

    // Plays the first minute at the person's pace and checks the door's rules on what reached the
    // level: the first press a reaction after a group first stood ready in line, presses at least
    // the gap apart, and each drag as long as its way at the hand's speed.
    template <class Bot, class Mouse>
    void ExpectPaced(Bot& bot, Mouse& mouse, const std::function<void()>& frame, const std::function<bool()>& groupReady)
    {
        const TPace pace = TPace::Person();
        long firstReady = -1;
        for (; mouse.mFrame < 3600; ++mouse.mFrame) {
            bot.Step(1.0f / 60.0f);
            frame();
            if (firstReady < 0 && groupReady())
                firstReady = mouse.mFrame;
        }
        ASSERT_GE(firstReady, 0);
        ASSERT_GE(mouse.mPresses.size(), 3u);
        EXPECT_GE(mouse.mPresses.front().first - firstReady, long(pace.reaction * 60.0f));
        int drags = 0;
        for (size_t i = 0; i < mouse.mPresses.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(mouse.mPresses[i].first - mouse.mPresses[i - 1].first, long(pace.pressGap * 60.0f)) << "press " << i;
            }
            const auto& [pressed, from] = mouse.mPresses[i];
            const auto release = std::find_if(mouse.mReleases.begin(), mouse.mReleases.end(),
                                              [pressed = pressed](const auto& r) { return r.first >= pressed; });
            ASSERT_NE(release, mouse.mReleases.end());
            const double way = std::hypot(release->second.x - from.x, release->second.y - from.y);
            if (way == 0)
                continue;
            ++drags;
            EXPECT_GE(double(release->first - pressed), way / double(pace.speed) * 60.0 - 1.0) << "drag " << drags;
        }
        EXPECT_GE(drags, 2) << "groups dragged to their seats";
        EXPECT_GT(bot.GetSeated(), 0);
    }
};

} // namespace

// Both families' bots hold the door's pace on their real levels (world 2's first level, the
// ship's first), and seat guests doing so.
TEST_F(MouseDoorOnLevelsTest, BothFamiliesBotsKeepThePaceOnTheirLevels)
{
    {
        SCOPED_TRACE("world 2");
        TLRLevelRunner runner(BuiltRoot(), 7);
        TLRLevel& level = runner.StartLevel(11);
        TNotingLevelMouse<TLevelMouse, TLRLevel> mouse(level);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Person(), 7);
        TLevelBot bot(level, door);
        ExpectPaced(bot, mouse, [&] { runner.Frame(); }, [&] {
            const TBotView view = TBotView::Look(level);
            return std::any_of(view.line.begin(), view.line.end(), [](const TBotGroupView& group) { return group.ready; });
        });
    }
    {
        SCOPED_TRACE("the ship");
        TPSLevelRunner runner(BuiltRoot(), 7);
        TPSLevel& level = runner.StartLevel(1);
        TNotingLevelMouse<TPSLevelMouse, TPSLevel> mouse(level);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Person(), 7);
        TPSLevelBot bot(level, door);
        ExpectPaced(bot, mouse, [&] { runner.Frame(); }, [&] {
            TPSCustomerQueue* queue = level.GetQueue();
            for (int slot = 0; queue && slot < queue->GetSlotCount(); ++slot)
                if (const TPSCustomerGroup* group = queue->GetSlot(slot)) {
                    const auto& members = group->GetCustomers();
                    if (!members.empty() && std::all_of(members.begin(), members.end(), [](const TPSCustomer* c) {
                            return c->GetState() == TPSCustomer::kWait;
                        }))
                        return true;
                }
            return false;
        });
    }
}
