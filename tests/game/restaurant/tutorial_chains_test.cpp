// Every tutorial chain of worlds 2 to 6 played to its last step on its own level of the built
// game, headless on the level runner, by a scripted newcomer who acts only where each hint's arrow
// points, through the mouse door at a person's pace (which hands its points to the level as the
// game-loop window does): a click there must reach a usable object, and where the step opens the
// line, the guest taken there is held until the arrow shows the seat the step leaves usable and
// carried there; where the level is left open the level bot plays through the same door. The
// newcomer reads each hint for a second before acting, once; the door keeps its presses a third of
// a second apart at least, a reaction after what it must see and the pointer at a hand's speed.
// A step that waits for the player
// must not end before that, must end soon after it (the click is not swallowed), and must point
// at what it waits for; its hint must not cover that. Where the newcomer looks, once the hint
// is read and again when a lifted guest is shown the seat, the arrow lies over neither the
// heroine's head nor the face of a guest. The context hints' arrows point at their objects in
// each world's room.
#include "game/figure_heads.h"
#include "game/screen_area.h"

#include "levels/bot_mouse.h"
#include "levels/bot_view.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/tutorial_follower.h"
#include "platform/platform_test_support.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/chili.h"
#include "restaurant/customer_queue.h"
#include "restaurant/holder.h"
#include "restaurant/jukebox.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/tansy.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"
#include "support/hint_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <typeinfo>
#include <string>
#include <tuple>

namespace tutorialchains {

using namespace CV50;

struct sChain {
    unsigned level;
    eTutorial first;
    eTutorial last;
};

const sChain kChains[] = {
    {11, kTutorialLrSoupBegin, kTutorialLrSandwichEnd},
    {12, kTutorialCelebritySit, kTutorialCelebrityBonus},
    {18, kTutorialCustomerFemaleCelebrity1, kTutorialCustomerFemaleCelebrity3},
    {21, kTutorialHhEyesBegin, kTutorialHhPastaEnd},
    {22, kTutorialCustomerMascot1, kTutorialCustomerMascot3},
    {31, kTutorialSubHamBegin, kTutorialSubEnd},
    {32, kTutorialCustomerCellguy1, kTutorialCustomerCellguy3},
    {36, kTutorialCustomerStudent1, kTutorialCustomerStudent3},
    {41, kTutorialTtBegin, kTutorialTtToCustomer},
    {42, kTutorialCustomerBookworm1, kTutorialCustomerBookworm3},
    {51, kTutorialGmBegin, kTutorialGmToCustomer},
};

// How long the newcomer reads a hint before doing what it asks: a second, as a person would, or
// ten, longer than a quality request's answer time and a station's work, so that the kitchen's
// holds are put to the test.
constexpr long kQuickReadFrames = 60, kSlowReadFrames = 600;
// Between two tries at a step whose guest is not yet lined up.
constexpr long kRetryFrames = 60;
// After the newcomer has acted, the step ends within this time (the heroine walks there and
// acts, the guest sits down); a step still waiting then has swallowed the click.
constexpr long kActFrames = 60L * 15;
// No chain takes longer than this.
constexpr long kChainFrames = 60L * 60 * 8;
// The hint window: the game loop's "lr_hint", three quarters of the 400 x 300 panel picture.
constexpr int kHintWidth = 300, kHintHeight = 225;

// The rectangle the mouse finds the object in around a point (the object must be usable).
TRect HitBox(TLRObject& object, const TPoint& around)
{
    TRect box(99999, 99999, -1, -1);
    for (int y = around.y - 200; y <= around.y + 200; y += 4)
        for (int x = around.x - 200; x <= around.x + 200; x += 4)
            if (object.HitTest(TPoint(x, y)))
                box.Union(box, TRect(x, y, x + 4, y + 4));
    return box;
}

// Where the running step's arrow shows (a serving step's moves to the guest who waits for the dish).
TPoint ShownArrow(const TLRTutorialManager::sPanelDesc& panel)
{
    TPoint end = panel.mArrowPos;
    eDirection direction = panel.mArrowDir;
    if (const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->GetShownArrow(end, direction);
    return end;
}

// The step's hint does not cover what its arrow points at, nor its arrow the hint.
void ExpectHintClearOfTarget(TLRLevel& level, const TLRTutorialManager::sPanelDesc& panel, eTutorial step)
{
    if (panel.mHidden || !panel.mArrow)
        return;
    const TPoint shown = ShownArrow(panel);
    const TRect hint(panel.mHintPos.x, panel.mHintPos.y, panel.mHintPos.x + kHintWidth,
                     panel.mHintPos.y + kHintHeight);
    const TRect arrow = testsupport::ArrowRect(shown, testsupport::eArrowWay(int(panel.mArrowDir)));
    EXPECT_FALSE(testsupport::Meet(hint, arrow))
        << "the arrow of step " << int(step) << " " << testsupport::Describe(arrow) << " covers its hint "
        << testsupport::Describe(hint);
    TLevelMouse(level).Move(shown);
    TLRObject* pointed = level.GetPointedObject();
    if (!pointed || pointed->mLocked)
        return; // reported where the newcomer follows the arrow
    const TRect target = HitBox(*pointed, shown);
    EXPECT_FALSE(testsupport::Meet(hint, target))
        << "the hint of step " << int(step) << " " << testsupport::Describe(hint) << " covers what its arrow points at "
        << testsupport::Describe(target);
}

// A person's pace whose presses land where aimed: the arrows are put to the test, not the aim.
TPace NewcomerPace()
{
    TPace pace = TPace::Person();
    pace.scatterChance = 0.0f;
    return pace;
}

// The newcomer: one step at a time, read off the level and the tutorial as the screen shows them.
// It acts only where the hint's arrow points, once per step, through the door it shares with the
// bot that plays between the hints.
class TNewcomer {
public:
    TNewcomer(TLRLevel& level, TLRTutorialManager& tutorial, long readFrames)
        : mLevel(level), mTutorial(tutorial), mMouse(level),
          mDoor(mMouse, TLRTutorialFollower::Sight(level, tutorial), NewcomerPace(), 7), mBot(level, mDoor),
          mFollower(level, tutorial, mDoor), mReadFrames(readFrames),
          mStartHead(level.GetTansy() ? figureheads::HeroineHead(*level.GetTansy()->GetBody()) : std::nullopt)
    {
    }

    // One frame's look and, when the step asks for it and the hint has been read, its action.
    void Step(long frame)
    {
        const eTutorial step = mTutorial.GetCurrentStep();
        if (step != mStep) {
            EXPECT_TRUE(!AsksForSomething(mStep) || mActed)
                << "step " << int(mStep) << " ended before the player did what it asks";
            // Forward only; two events of one frame (a request answered after the station's held
            // work was due) may complete two steps.
            if (mStep != kTutorialNone && step != kTutorialNone) {
                EXPECT_GT(int(step), int(mStep)) << "the chain runs forward";
            }
            mStep = step;
            mStarted = frame;
            mLastTry = -kRetryFrames;
            mActed = false;
            mReported = false;
            if (mLifted)
                mFollower.LetGo();
            mLifted = false;
            mLooked = mLookedAtSeat = false;
            mLiftSeenAt = -1;
            if (step != kTutorialNone && mTutorial.GetLockDesc(step).mLockAll)
                ExpectHintClearOfTarget(mLevel, mTutorial.GetPanelDesc(step), step);
        }
        if (step == kTutorialNone)
            return;
        if (!mLooked && frame - mStarted >= mReadFrames) {
            mLooked = true;
            ExpectArrowClearOfHeads("read");
        }
        const TLRTutorialManager::sLockDesc& lock = mTutorial.GetLockDesc(step);
        // A gesture the bot began goes on to its end before the newcomer takes the mouse.
        const bool mine = mGesture == mDoor.GetGestures();
        if (!lock.mLockAll || (!mDoor.Free() && !mine)) {
            // The level is open: play it.
            mBot.Step(TLRLevelRunner::kFrameTime);
            return;
        }
        mDoor.Step(TLRLevelRunner::kFrameTime);
        CheckThePointed();
        if (!mDoor.Free() && !mLifted)
            return;
        TakeTheMoney(frame);
        if (!AsksForSomething(step) || frame - mStarted < mReadFrames)
            return;
        if (mLifted) {
            DropTheGuest(frame);
            return;
        }
        if (mActed) {
            if (frame - mActedAt > kActFrames && !mReported) {
                mReported = true;
                ADD_FAILURE() << "step " << int(step) << " still waits " << kActFrames / 60
                              << " s after the newcomer did what its arrow shows: the action was swallowed";
            }
            return;
        }
        if (frame - mLastTry < kRetryFrames)
            return;
        mLastTry = frame;
        const TLRTutorialManager::sPanelDesc& panel = mTutorial.GetPanelDesc(step);
        if (panel.mHidden || !panel.mArrow) {
            if (!mReported) {
                mReported = true;
                ADD_FAILURE() << "step " << int(step) << " waits for the player, but its hint points at nothing";
            }
            return;
        }
        if (lock.mUnlockPickup) {
            mLifted = LiftTheGuestAt(panel.mArrowPos, frame - mStarted);
            mGesture = mLifted ? mDoor.GetGestures() : mGesture;
        } else if (const TPoint at = ShownArrow(panel); FollowTheArrow(at)) {
            // A click on a guest who holds up the money pays first (the bonus then lies on the
            // table she leaves): the arrow is followed again.
            mActed = !PaysAt(at);
            mActedAt = frame;
        }
    }

private:
    // A step the player completes by an action of its own, as the tutorial follower reads it.
    bool AsksForSomething(eTutorial step) { return mTutorial.AsksForSomething(step); }

    // A guest of an earlier chain who holds up the money is seen and clicked where drawn, at the
    // first step after a second of its wait that asks the player for something the newcomer has
    // not done yet: the press reaches its seat, the guest pays soon after, and paying does not
    // pass for what the step asks.
    void TakeTheMoney(long frame)
    {
        if (mLevel.GetQueue() && mLevel.GetQueue()->CustomerGrabbed())
            return;
        for (TLRCustomerPlace* seat : mLevel.GetSeats()) {
            TLRCustomer* guest = seat->GetCustomer();
            if (!guest || guest->GetState() != TLRCustomer::kWaitPay) {
                mPaying.erase(seat);
                continue;
            }
            sPaying& paying = mPaying.emplace(seat, sPaying{frame}).first->second;
            if (paying.clickedAt < 0 && frame - paying.since >= kQuickReadFrames && AsksForSomething(mStep) &&
                !mActed && mDoor.Free()) {
                const TRect drawn = guest->GetBody().GetRect(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), 0);
                const TPoint centre((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2);
                if (!mDoor.Click(seat, centre))
                    continue;
                mGesture = mDoor.GetGestures();
                Expect(centre, seat,
                       "during step " + std::to_string(int(mStep)) + " the guest paying at seat " +
                           std::to_string(seat->GetNumber()) + " cannot be clicked at its drawn centre");
                paying.clickedAt = frame;
            } else if (paying.clickedAt >= 0 && frame - paying.clickedAt > kActFrames && !paying.reported) {
                paying.reported = true;
                ADD_FAILURE() << "the guest at seat " << seat->GetNumber() << " still waits to pay " << kActFrames / 60
                              << " s after the newcomer clicked it, during step " << int(mStep);
            }
        }
    }

    // The hint's arrow points where the player clicks: a usable object must be there.
    // Whether a guest waiting to pay is drawn at the point.
    bool PaysAt(const TPoint& at) const
    {
        for (const TLRCustomerPlace* seat : mLevel.GetSeats()) {
            const TLRCustomer* guest = seat->GetCustomer();
            if (!guest || guest->GetState() != TLRCustomer::kWaitPay)
                continue;
            const TRect drawn = guest->GetBody().GetRect(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), 0);
            if (at.x >= drawn.left && at.x <= drawn.right && at.y >= drawn.top && at.y <= drawn.bottom)
                return true;
        }
        return false;
    }

    bool FollowTheArrow(const TPoint& at)
    {
        if (!mFollower.Click(at))
            return false;
        mGesture = mDoor.GetGestures();
        Expect(at, nullptr, "the arrow of step " + std::to_string(int(mStep)) + " points at nothing usable");
        return true;
    }

    // Once the pointer is there, what it points at must be usable (and be the object, if given).
    void Expect(const TPoint& at, const TLRObject* object, const std::string& failure)
    {
        mCheck = sCheck{true, at, object, failure};
    }

    // The pointer has come to the point of the gesture under way: the level shows what it points at.
    void CheckThePointed()
    {
        if (!mCheck.pending)
            return;
        const TPoint& pointer = mDoor.GetPointer();
        if (pointer.x != mCheck.at.x || pointer.y != mCheck.at.y) {
            mCheck.pending = !mDoor.Free(); // a gesture dropped checks nothing
            return;
        }
        mCheck.pending = false;
        TLRObject* pointed = mLevel.GetPointedObject();
        EXPECT_TRUE(pointed && !pointed->mLocked && (!mCheck.object || pointed == mCheck.object))
            << mCheck.failure << " at (" << mCheck.at.x << ", " << mCheck.at.y << "); usable:" << Usable();
    }

    // Where the usable objects are and the box the mouse finds each in, for a message.
    std::string Usable()
    {
        std::string text;
        for (TLRObject* object : mLevel.GetObjects()) {
            if (object->mLocked)
                continue;
            const screenarea::sBox hit = screenarea::BoxOf([object](const TPoint& at) { return object->HitTest(at); });
            text += " " + std::string(typeid(*object).name()) + " at (" +
                    std::to_string(int(object->GetPosition().x)) + ", " + std::to_string(int(object->GetPosition().y)) +
                    ") hit " + hit.Text();
        }
        return text;
    }

    // Takes the guest where the arrow points, as the tutorial follower does; false while no guest
    // stands lined up there yet.
    bool LiftTheGuestAt(const TPoint& grab, long waited)
    {
        if (mFollower.LiftTheGuestAt(grab))
            return true;
        // The guest may still be walking up to the line; after a while the arrow misses.
        const TBotView view = TBotView::Look(mLevel);
        if (waited > kActFrames && !view.line.empty() && !mReported) {
            mReported = true;
            const TLRCustomer* first = view.line.front().group->GetCustomers()[0];
            ADD_FAILURE() << "the arrow of step " << int(mStep) << " at (" << grab.x << ", " << grab.y
                          << ") misses the guest at (" << int(first->GetPosition().x) << ", "
                          << int(first->GetPosition().y) << ")";
        }
        return false;
    }

    // With the guest lifted, the arrow has moved on to the seat that takes them: the newcomer
    // drops them there, as the hint says, and nowhere else.
    void DropTheGuest(long frame)
    {
        // The arrow moves on to the seat in the frame after the guest is lifted.
        if (!mLookedAtSeat && mLevel.GetQueue() && mLevel.GetQueue()->CustomerGrabbed()) {
            if (mLiftSeenAt < 0) {
                mLiftSeenAt = frame;
            } else if (frame > mLiftSeenAt) {
                mLookedAtSeat = true;
                ExpectArrowClearOfHeads("shown the seat for its lifted guest");
            }
        }
        if (mFollower.DropWhereShown()) {
            mLifted = false;
            mActed = true;
            mActedAt = frame;
            return;
        }
        if (frame - mStarted > kActFrames && !mReported) {
            mReported = true;
            mFollower.LetGo();
            mLifted = false;
            ADD_FAILURE() << "step " << int(mStep) << " shows no seat to drop its lifted guest on";
        }
    }

    // Where the arrow shows now lies over neither the heroine's head nor the face of a guest in
    // the line or at a table (a lifted guest is drawn over the arrow).
    void ExpectArrowClearOfHeads(const char* when)
    {
        TPoint tip;
        eDirection direction = kDirectionDown;
        if (!mTutorial.GetShownArrow(tip, direction))
            return;
        const TRect arrow = testsupport::ArrowRect(tip, testsupport::eArrowWay(int(direction)));
        figureheads::THeads heads;
        if (const TLRTansy* tansy = mLevel.GetTansy())
            heads.AddHeroine(*tansy->GetBody());
        // Where she starts, she stands until the player first sends her off: a person who
        // plays a step otherwise than the newcomer may find her there.
        heads.Add("the heroine's head where she starts", mStartHead);
        const TBotView view = TBotView::Look(mLevel);
        for (const TBotGroupView& group : view.line)
            if (group.group->GetGrabCustomer() < 0)
                for (const TLRCustomer* guest : group.group->GetCustomers())
                    heads.AddGuest(*guest);
        for (const TBotSeatView& seat : view.seats)
            if (seat.guest)
                heads.AddGuest(*seat.guest);
        EXPECT_EQ(heads.CoveredBy(arrow), "")
            << "the arrow of step " << int(mStep) << " " << testsupport::Describe(arrow) << ", " << when
            << ", lies over a head";
    }

    TLRLevel& mLevel;
    TLRTutorialManager& mTutorial;
    TLevelMouse mMouse;
    // Between the hints' steps the bot plays, through the same door.
    TMouseDoor mDoor;
    int mGesture = -1; // the door's count of the newcomer's last gesture
    struct sCheck {
        bool pending = false;
        TPoint at;
        const TLRObject* object = nullptr;
        std::string failure;
    } mCheck;
    TLevelBot mBot;
    TLRTutorialFollower mFollower;
    long mReadFrames;
    // The heroine's head where the level stands her at its start.
    std::optional<TRect> mStartHead;
    eTutorial mStep = kTutorialNone;
    long mStarted = 0;
    long mLastTry = 0;
    long mActedAt = 0;
    bool mActed = false;
    bool mReported = false;
    // The arrow was looked at once the hint was read, and once it showed a lifted guest's seat.
    bool mLooked = false;
    bool mLookedAtSeat = false;
    long mLiftSeenAt = -1;
    // A guest lifted from the line.
    bool mLifted = false;
    // The guests waiting to pay: since when, and when the newcomer clicked them.
    struct sPaying {
        long since = 0;
        long clickedAt = -1;
        bool reported = false;
    };
    std::map<const TLRCustomerPlace*, sPaying> mPaying;
};

// Whether the step keeps every guest's hearts: the locked level's without "unlock_mood", and the
// celebrity's wait for his bonus.
bool HoldsHearts(const TLRTutorialManager& tutorial, eTutorial step)
{
    if (step == kTutorialCelebrityWait)
        return true;
    if (step == kTutorialNone)
        return false;
    const TLRTutorialManager::sLockDesc& lock = tutorial.GetLockDesc(step);
    return lock.mLockAll && !lock.mUnlockMood;
}

// Every guest's hearts, in the line and at the tables.
std::map<const TLRCustomer*, int> Hearts(const TLRLevel& level)
{
    std::map<const TLRCustomer*, int> hearts;
    const TBotView view = TBotView::Look(level);
    for (const TBotGroupView& group : view.line)
        for (const TLRCustomer* guest : group.group->GetCustomers())
            hearts[guest] = guest->GetHearts();
    for (const TBotSeatView& seat : view.seats)
        if (seat.guest)
            hearts[seat.guest] = seat.guest->GetHearts();
    return hearts;
}

// What the heroine holds and what the seated guests wait for, for a message.
std::string Kitchen(const TLRLevel& level)
{
    const auto products = [](const TLROrder& order) {
        std::string text;
        for (const eProduct product : order)
            text += " " + std::string(Tags<eProduct>::ms_tag_table.getTag(product).get_utf8());
        return text;
    };
    std::string text = "hands:";
    for (int hand = 0; hand < 2 && level.GetTansy(); ++hand)
        text += " [" + products(level.GetTansy()->GetHand(hand).GetOrder()) + " ]";
    const TBotView view = TBotView::Look(level);
    for (const TBotSeatView& seat : view.seats)
        if (seat.guest)
            text += "; seat " + std::to_string(seat.number) + " state " + std::to_string(seat.state) + " wants [" +
                    products(seat.order) + " ]";
    return text;
}

class TutorialChainTest : public platformtest::ScratchHomeTest,
                          public ::testing::WithParamInterface<std::tuple<sChain, long>> {
protected:
    // The runner takes the folder that holds "resources/assets": the built game's.
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }
};

TEST_P(TutorialChainTest, ANewcomerPlaysTheChainToItsLastStep)
{
    const sChain& chain = std::get<0>(GetParam());
    TLRLevelRunner runner(BuiltRoot(), 7);
    TLRLevel& level = runner.StartLevel(chain.level);
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    // The start panel's start button.
    tutorial.StartTutorial(int(chain.level));
    ASSERT_EQ(tutorial.GetCurrentStep(), chain.first);
    TNewcomer newcomer(level, tutorial, std::get<1>(GetParam()));
    eTutorial reached = chain.first;
    for (long frame = 0; frame < kChainFrames && tutorial.GetCurrentStep() != kTutorialNone; ++frame) {
        newcomer.Step(frame);
        reached = tutorial.GetCurrentStep() == kTutorialNone ? reached : tutorial.GetCurrentStep();
        const eTutorial before = tutorial.GetCurrentStep();
        const std::map<const TLRCustomer*, int> hearts = Hearts(level);
        runner.Frame();
        if (HoldsHearts(tutorial, before) && HoldsHearts(tutorial, tutorial.GetCurrentStep()))
            for (const auto& [guest, now] : Hearts(level))
                if (hearts.count(guest)) {
                    EXPECT_GE(now, hearts.at(guest)) << "a guest lost hearts during step " << int(before);
                }
        if (HasFailure())
            break;
    }
    newcomer.Step(kChainFrames);
    EXPECT_EQ(int(reached), int(chain.last)) << "the chain stopped at step " << int(reached) << "; " << Kitchen(level);
    EXPECT_EQ(tutorial.GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(level.IsAllLocked()) << "the level is the player's after the chain";
}

// A level's lesson, started as the start panel starts it, which the newcomer (a quick reader) plays.
struct sLesson {
    explicit sLesson(unsigned number)
        : runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7),
          level(runner.StartLevel(number)), tutorial(*TLRTutorialManager::GetInstance()),
          newcomer(level, tutorial, kQuickReadFrames)
    {
        tutorial.StartTutorial(int(number));
    }
    // Plays until the step starts; false when the chain stops first or does not reach it in its time.
    bool PlayUntil(eTutorial step)
    {
        for (long frame = 0; frame < kChainFrames && tutorial.GetCurrentStep() != step; ++frame) {
            if (tutorial.GetCurrentStep() == kTutorialNone || ::testing::Test::HasFailure())
                return false;
            newcomer.Step(frame);
            runner.Frame();
        }
        return tutorial.GetCurrentStep() == step;
    }

    TLRLevelRunner runner;
    TLRLevel& level;
    TLRTutorialManager& tutorial;
    TNewcomer newcomer;
};

// The object a press at the point would reach with nothing locked (the level's own order).
TLRObject* ObjectUnder(TLRLevel& level, const TPoint& at)
{
    TLRObject* under = nullptr;
    for (TLRObject* object : level.GetObjects()) {
        const bool locked = object->mLocked;
        object->mLocked = false;
        if (object->HitTest(at) && (!under || object->GetLayer() > under->GetLayer()))
            under = object;
        object->mLocked = locked;
    }
    return under;
}

int ErrorSounds(const TLRLevelRunner& runner)
{
    const std::vector<str>& sounds = runner.GetSounds();
    return int(std::count(sounds.begin(), sounds.end(), str("audio/sfx/error.ogg")));
}

// A hint that ends on its own (or on its OK) and teaches what comes next, played to on its level:
// well into it, a press on what the next step uses (its arrow's object; after the last step,
// anything) is taken and the lesson goes on; a press on something the hint keeps locked plays the
// "locked" sound and changes nothing.
struct sTeachingHint {
    unsigned level;
    eTutorial hint;
    std::optional<TPoint> taught; // a press there is what the hint teaches
    std::optional<TPoint> locked; // a press there stays locked while the hint shows
};

void PrintTo(const sTeachingHint& c, std::ostream* out)
{
    *out << "level " << c.level << " step " << int(c.hint);
}

const sTeachingHint kTeachingHints[] = {
    // The cook's soup button; the bread bin stays locked.
    {11, kTutorialLrSoupWants, TPoint(90, 350), TPoint(985, 170)},
    // The meat crate; the stove stays locked.
    {11, kTutorialLrSandwichWants, TPoint(120, 170), TPoint(512, 150)},
    {21, kTutorialHhEyesWants, TPoint(210, 170), TPoint(885, 170)},
    // The white bread; the ham stays locked.
    {31, kTutorialSubHamWants, TPoint(800, 170), TPoint(210, 170)},
    {41, kTutorialTtWants, TPoint(120, 170), std::nullopt},
    {51, kTutorialGmWants, TPoint(90, 345), TPoint(885, 170)},
    // The next hint opens nothing.
    {22, kTutorialCustomerMascot1, std::nullopt, TPoint(120, 170)},
    // The last hint: the level opens (the spaghetti crate).
    {22, kTutorialCustomerMascot3, TPoint(120, 170), std::nullopt},
};

class TeachingHintTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sTeachingHint> {};

TEST_P(TeachingHintTest, APressOnWhatItTeachesIsTakenAndALockedOneAnswered)
{
    const sTeachingHint& c = GetParam();
    sLesson lesson(c.level);
    TLRLevelRunner& runner = lesson.runner;
    TLRLevel& level = lesson.level;
    TLRTutorialManager& tutorial = lesson.tutorial;
    ASSERT_TRUE(lesson.PlayUntil(c.hint)) << "the chain never showed the hint";
    const TLRTutorialManager::sPanelDesc& panel = tutorial.GetPanelDesc(c.hint);
    ASSERT_TRUE(panel.mTimed && !panel.mHidden) << "a hint that waits for its reader";
    // Well into the hint, as a reader who has read it.
    const long into = std::min(60L * 20, long(panel.mSkipTimer * 60.0f) / 2);
    for (long i = 0; i < into; ++i)
        runner.Frame();
    ASSERT_EQ(tutorial.GetCurrentStep(), c.hint);
    TLevelMouse mouse(level);
    if (c.locked) {
        const TLRTansy& tansy = *level.GetTansy();
        const size_t planned = tansy.GetChain().size() + (tansy.GetTarget() ? 1 : 0);
        const int before = ErrorSounds(runner);
        ASSERT_NE(ObjectUnder(level, *c.locked), nullptr) << "something stands at the locked point";
        mouse.Move(*c.locked);
        mouse.Press(*c.locked);
        mouse.Release(*c.locked);
        EXPECT_EQ(ErrorSounds(runner), before + 1) << "a press on a locked object is answered";
        EXPECT_EQ(tutorial.GetCurrentStep(), c.hint) << "the locked press leaves the hint up";
        EXPECT_EQ(tansy.GetChain().size() + (tansy.GetTarget() ? 1 : 0), planned) << "and sends the heroine nowhere";
    }
    if (!c.taught)
        return;
    const eTutorial next = tutorial.NeedNextStep() ? eTutorial(c.hint + 1) : kTutorialNone;
    const TPoint at = *c.taught;
    TLRObject* taught = ObjectUnder(level, at);
    ASSERT_NE(taught, nullptr) << "the press lands on an object";
    const int sounds = ErrorSounds(runner);
    mouse.Move(at);
    mouse.Press(at);
    mouse.Release(at);
    EXPECT_EQ(ErrorSounds(runner), sounds) << "the taught press is no locked one";
    EXPECT_EQ(tutorial.GetCurrentStep(), next) << "the hint is read: the next step runs";
    const TLRTansy& tansy = *level.GetTansy();
    const auto& chain = tansy.GetChain();
    EXPECT_TRUE(tansy.GetTarget() == taught || std::find(chain.begin(), chain.end(), taught) != chain.end())
        << "the heroine goes where the press was";
    // She does it, and the lesson goes on past the step that wanted it.
    const bool done = runner.FramesUntil(
        [&] { return tansy.GetTarget() != taught && std::find(chain.begin(), chain.end(), taught) == chain.end(); },
        60 * 15);
    EXPECT_TRUE(done) << "the heroine got there";
    if (next != kTutorialNone) {
        EXPECT_NE(tutorial.GetCurrentStep(), next) << "the step the press was for is done";
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, TeachingHintTest, ::testing::ValuesIn(kTeachingHints),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) + "_step" +
                                    std::to_string(int(info.param.hint));
                         });

// A hint that only tells, whose guests order before a newcomer could have read it (the log ride's
// and the submarine's "A guest who holds up money..."), stays until it could have been, a second
// a word, its OK shown meanwhile; the OK ends it at once.
struct sTellingHint {
    unsigned level;
    eTutorial hint;
};

class TellingHintTest : public platformtest::ScratchHomeTest,
                        public ::testing::WithParamInterface<std::tuple<sTellingHint, bool>> {};

TEST_P(TellingHintTest, StaysUntilReadOrItsOk)
{
    const auto& [c, ok] = GetParam();
    const eTutorial hint = c.hint;
    sLesson lesson(c.level);
    TLRLevelRunner& runner = lesson.runner;
    TLRLevel& level = lesson.level;
    TLRTutorialManager& tutorial = lesson.tutorial;
    ASSERT_TRUE(lesson.PlayUntil(hint)) << "the chain never showed the hint";
    EXPECT_FALSE(tutorial.ShowsSkipButton()) << "no OK before its guests order";
    const auto ordered = [&level] {
        for (const TLRCustomerPlace* seat : level.GetSeats())
            if (const TLRCustomer* guest = seat->GetCustomer(); guest && guest->GetState() == TLRCustomer::kWaitDish)
                return true;
        return false;
    };
    ASSERT_TRUE(runner.FramesUntil([&] { return ordered() || tutorial.GetCurrentStep() != hint; }, 60 * 60));
    const float reading = tutorial.ReadingTime(hint);
    ASSERT_LT(tutorial.GetStepTime(), reading) << "the guests order before the hint could be read";
    EXPECT_EQ(tutorial.GetCurrentStep(), hint) << "the order does not take the hint away";
    EXPECT_TRUE(tutorial.ShowsSkipButton()) << "its OK shows";
    if (ok) {
        tutorial.SkipStep(); // the OK ("LR_SkipTutorialStep")
        EXPECT_EQ(tutorial.GetCurrentStep(), eTutorial(hint + 1));
        return;
    }
    float shown = 0.0f;
    ASSERT_TRUE(runner.FramesUntil(
        [&] {
            const bool up = tutorial.GetCurrentStep() == hint;
            shown = up ? tutorial.GetStepTime() : shown;
            return !up;
        },
        60 * 60));
    // The time read before the last frame, which ended it.
    EXPECT_GE(shown + 2 * TLRLevelRunner::kFrameTime, reading);
    EXPECT_EQ(tutorial.GetCurrentStep(), eTutorial(hint + 1)) << "then the next hint";
}

INSTANTIATE_TEST_SUITE_P(Hints, TellingHintTest,
                         ::testing::Combine(::testing::Values(sTellingHint{11, kTutorialLrSandwichSit},
                                                              sTellingHint{31, kTutorialSubSit}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param).level) +
                                    (std::get<1>(info.param) ? "_ok" : "_read");
                         });

INSTANTIATE_TEST_SUITE_P(Chains, TutorialChainTest,
                         ::testing::Combine(::testing::ValuesIn(kChains),
                                            ::testing::Values(kQuickReadFrames, kSlowReadFrames)),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param).level) + "_reading" +
                                    std::to_string(std::get<1>(info.param) / 60) + "s";
                         });


// The context hints of each world hold the level while they show and point at the upgraded
// object they explain, in the world's room. (The coffee machine's hint is left out: no world's kitchen has the machine's file yet.)
class TutorialContextHintTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialContextHintTest, EachHintsArrowPointsAtItsObject)
{
    const int world = GetParam();
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    TLRLevel& level = runner.StartLevel(unsigned(world - 1) * 10 + 3, 0, [](TLevelData& record) {
        record.mUpgJukebox = 1;
        record.mUpgChili = 1;
        record.mUpgHeater = 1;
    });
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    TLevelMouse mouse(level);
    const struct {
        eTutorial hint;
        bool (*is)(const TLRObject*);
    } hints[] = {
        {kTutorialHolderHint, [](const TLRObject* o) { return dynamic_cast<const TLRHolder*>(o) != nullptr; }},
        {kTutorialJukeboxHint, [](const TLRObject* o) { return dynamic_cast<const TLRJukeBox*>(o) != nullptr; }},
        {kTutorialChiliHint, [](const TLRObject* o) { return dynamic_cast<const TLRChili*>(o) != nullptr; }}};
    for (const auto& h : hints) {
        tutorial.StartStep(h.hint);
        const TLRTutorialManager::sPanelDesc& panel = tutorial.GetPanelDesc(h.hint);
        ASSERT_TRUE(panel.mArrow) << "hint " << int(h.hint);
        EXPECT_TRUE(level.IsAllLocked()) << "a context hint holds the level while it is read";
        level.UnlockAll(); // the hit test passes over locked objects
        mouse.Move(panel.mArrowPos);
        EXPECT_TRUE(h.is(level.GetPointedObject())) << "the arrow of hint " << int(h.hint) << " misses its object";
        ExpectHintClearOfTarget(level, panel, h.hint);
        tutorial.SkipStep();
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, TutorialContextHintTest, ::testing::Range(2, 7));

} // namespace tutorialchains
