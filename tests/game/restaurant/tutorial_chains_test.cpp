// Every tutorial chain of worlds 2 to 6 played to its last step on its own level of the built
// game, headless on the level runner, by a scripted newcomer who does what each hint asks through
// the level's mouse (the calls the game-loop window makes): where the hint's arrow points, a
// click there must reach a usable object; a step that opens the line and the empty seats is a
// drag of the first guest onto one of them; a step that opens a guest's seat is a click on it;
// where the level is left open the level bot plays. The newcomer is slow: it reads each hint for
// a while before acting, so a step that waits for the player must not finish by itself in that
// time (the kitchen holds its requests, stations and cooked dishes while such a step runs), and
// a dish taken after the wait must still be good enough for the guest. The context hints'
// arrows point at their objects in each world's room.
#include "game/screen_area.h"

#include "levels/bot_mouse.h"
#include "levels/bot_view.h"
#include "levels/level_bot.h"
#include "platform/platform_test_support.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <typeinfo>
#include <string>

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

// How long the newcomer reads a hint that asks for something before doing it: longer than a
// quality request's answer time and a station's work, so the kitchen's holds are put to the test.
constexpr long kReadFrames = 60L * 10;
// Between two tries at the same step (the heroine still walking, a guest not yet lined up).
constexpr long kRetryFrames = 60;
// No chain takes longer than this.
constexpr long kChainFrames = 60L * 60 * 8;
// Where on a standing guest's body the hand opens (the bot's own points).
const TPoint kBodyPoints[] = {{0, -65}, {0, -40}, {0, -90}, {-12, -65}, {12, -65}, {0, -20}, {0, -110}};

// The newcomer: one step at a time, read off the level and the tutorial as the screen shows them.
class TNewcomer {
public:
    TNewcomer(TLRLevel& level, TLRTutorialManager& tutorial)
        : mLevel(level), mTutorial(tutorial), mMouse(level), mBot(level, mMouse)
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
        }
        if (step == kTutorialNone)
            return;
        const TLRTutorialManager::sLockDesc& lock = mTutorial.GetLockDesc(step);
        if (!lock.mLockAll) {
            // The level is open: play it.
            mBot.Step(TLRLevelRunner::kFrameTime);
            return;
        }
        if (!AsksForSomething(step) || frame - mStarted < kReadFrames ||
            frame - mLastTry < kRetryFrames)
            return;
        const TLRTansy* tansy = mLevel.GetTansy();
        if (tansy && (tansy->GetTarget() || !tansy->GetChain().empty()))
            return;
        mLastTry = frame;
        if (lock.mUnlockPickup)
            mActed |= SeatTheFirstGuest();
        else if (const TLRTutorialManager::sPanelDesc& panel = mTutorial.GetPanelDesc(step); panel.mArrow)
            mActed |= FollowTheArrow(panel.mArrowPos);
        else
            mActed |= ClickTheUsable();
    }

private:
    // A step the player completes by an action of its own: one that opens the line, points at
    // something, or leaves something usable in the locked level.
    bool AsksForSomething(eTutorial step)
    {
        if (step == kTutorialNone)
            return false;
        const TLRTutorialManager::sLockDesc& lock = mTutorial.GetLockDesc(step);
        if (!lock.mLockAll)
            return false;
        return lock.mUnlockPickup || (!mTutorial.GetPanelDesc(step).mHidden && mTutorial.GetPanelDesc(step).mArrow) ||
               lock.mSource != kProductNone || lock.mStation != kProductNone || lock.mObjectKind != kObjectNone ||
               lock.mPlaces[0] == 3;
    }

    // The hint's arrow points where the player clicks: a usable object must be there.
    bool FollowTheArrow(const TPoint& at)
    {
        mMouse.Move(at);
        TLRObject* pointed = mLevel.GetPointedObject();
        if (!mReported) {
            mReported = true;
            EXPECT_TRUE(pointed && !pointed->mLocked)
                << "the arrow of step " << int(mStep) << " at (" << at.x << ", " << at.y
                << ") points at nothing usable; usable:" << Usable();
        }
        mMouse.Press(at);
        mMouse.Release(at);
        return pointed && !pointed->mLocked;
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

    // Clicks what the locked level leaves usable: a guest posing for a photo, the seat of the
    // guest whose order the heroine holds, as its bubble shows, or else an object the mouse can
    // reach (a stove's open request).
    bool ClickTheUsable()
    {
        const TBotView view = TBotView::Look(mLevel);
        for (const TBotSeatView& seat : view.seats)
            if (!seat.seat->mLocked && seat.guest && seat.state == TLRCustomer::kPhoto)
                return Click(seat.seat);
        for (const TBotSeatView& seat : view.seats)
            if (!seat.seat->mLocked && seat.guest && seat.state == TLRCustomer::kWaitDish)
                for (const TLRDish& hand : view.hands)
                    if (!hand.GetOrder().empty() && seat.order.Compare(hand.GetOrder()))
                        return Click(seat.seat);
        for (TLRObject* object : mLevel.GetObjects())
            if (!object->mLocked && !dynamic_cast<TLRCustomerPlace*>(object) && Click(object))
                return true;
        return false;
    }

    // Clicks a point where the level points at the object; false when there is none.
    bool Click(TLRObject* object)
    {
        const TVec2 centre = object->GetPosition();
        for (int reach = 0; reach <= 120; reach += 6)
            for (int dy = -reach; dy <= reach; dy += 6)
                for (int dx = -reach; dx <= reach; dx += 6) {
                    if (std::abs(dx) != reach && std::abs(dy) != reach)
                        continue;
                    const TPoint at(int(centre.x) + dx, int(centre.y) + dy);
                    mMouse.Move(at);
                    if (mLevel.GetPointedObject() == object) {
                        mMouse.Press(at);
                        mMouse.Release(at);
                        return true;
                    }
                }
        return false;
    }

    // Drags the first guest standing in the line onto the first free seat the step leaves usable.
    bool SeatTheFirstGuest()
    {
        const TBotView view = TBotView::Look(mLevel);
        const TBotGroupView* group = nullptr;
        for (const TBotGroupView& waiting : view.line)
            if (waiting.ready && (!group || waiting.place > group->place))
                group = &waiting;
        if (!group)
            return false;
        // Where the hint's arrow points, the hand opens over a guest in the line.
        if (const TLRTutorialManager::sPanelDesc& panel = mTutorial.GetPanelDesc(mStep); panel.mArrow && !mReported) {
            mReported = true;
            mMouse.Move(panel.mArrowPos);
            EXPECT_TRUE(mLevel.GetQueue()->CustomerOver())
                << "the arrow of step " << int(mStep) << " at (" << panel.mArrowPos.x << ", " << panel.mArrowPos.y
                << ") misses the guest at (" << int(group->group->GetCustomers()[0]->GetPosition().x) << ", "
                << int(group->group->GetCustomers()[0]->GetPosition().y) << ")";
        }
        TPoint grab;
        bool over = false;
        for (const TLRCustomer* member : group->group->GetCustomers())
            for (const TPoint& offset : kBodyPoints) {
                if (over)
                    break;
                grab = TPoint(int(std::lround(member->GetPosition().x)) + offset.x,
                              int(std::lround(member->GetPosition().y)) + offset.y);
                mMouse.Move(grab);
                over = mLevel.GetQueue()->CustomerOver() && group->group->GetOverCustomer() >= 0;
            }
        if (!over)
            return false;
        mMouse.Press(grab);
        for (const TBotSeatView& seat : view.seats) {
            if (!seat.free || seat.seat->mLocked)
                continue;
            const TVec2 centre = seat.seat->GetCustomerPos();
            for (int dy = -60; dy <= 60; dy += 10)
                for (int dx = -40; dx <= 40; dx += 10) {
                    const TPoint drop(int(centre.x) + dx, int(centre.y) + dy);
                    if (!seat.seat->HitTestBBoxSitting(drop))
                        continue;
                    mMouse.Move(drop);
                    if (group->group->GetPreviewPlaces().size() != group->group->GetCustomers().size())
                        continue;
                    mMouse.Release(drop);
                    return true;
                }
        }
        mMouse.Release(grab);
        return false;
    }

    TLRLevel& mLevel;
    TLRTutorialManager& mTutorial;
    TLevelMouse mMouse;
    TLevelBot mBot;
    eTutorial mStep = kTutorialNone;
    long mStarted = 0;
    long mLastTry = 0;
    bool mActed = false;
    bool mReported = false;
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
            hearts[guest] = guest->GetMood();
    for (const TBotSeatView& seat : view.seats)
        if (seat.guest)
            hearts[seat.guest] = seat.guest->GetMood();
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

class TutorialChainTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sChain> {
protected:
    // The runner takes the folder that holds "resources/assets": the built game's.
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }
};

TEST_P(TutorialChainTest, ANewcomerPlaysTheChainToItsLastStep)
{
    const sChain& chain = GetParam();
    TLRLevelRunner runner(BuiltRoot(), 7);
    TLRLevel& level = runner.StartLevel(chain.level);
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    // The start panel's start button.
    tutorial.StartTutorial(int(chain.level));
    ASSERT_EQ(tutorial.GetCurrentStep(), chain.first);
    TNewcomer newcomer(level, tutorial);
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

INSTANTIATE_TEST_SUITE_P(Chains, TutorialChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });


// The context hints of each world point at the upgraded object they explain, in the world's
// room. (The coffee machine's hint is left out: no world's kitchen has the machine's file yet.)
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
        EXPECT_FALSE(level.IsAllLocked()) << "a context hint leaves the level to the player";
        mouse.Move(panel.mArrowPos);
        EXPECT_TRUE(h.is(level.GetPointedObject())) << "the arrow of hint " << int(h.hint) << " misses its object";
        tutorial.SkipStep();
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, TutorialContextHintTest, ::testing::Range(2, 7));

} // namespace tutorialchains
