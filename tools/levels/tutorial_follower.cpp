// TTutorialFollower: the restaurants' steps and the ship's frames, followed through the mouse door.
#include "levels/tutorial_follower.h"

#include "levels/bot_aim.h"
#include "levels/bot_view.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/tutorial_manager.h"

#include <algorithm>

using CV50::TPoint;

namespace {

// A hint's look: what it shows folded into one number, never 0.
uint64_t HintLook(std::initializer_list<int> shown)
{
    uint64_t look = 1;
    for (const int value : shown)
        look = look * 1000003u + uint64_t(uint32_t(value));
    return look ? look : 1;
}

} // namespace

// ---- worlds 2 to 6 ----

TLRTutorialFollower::TLRTutorialFollower(TLRLevel& level, TLRTutorialManager& tutorial, TMouseDoor& door)
    : TTutorialFollower(door), mLevel(level), mTutorial(tutorial)
{
}

std::function<TBotSight()> TLRTutorialFollower::Sight(const TLRLevel& level, const TLRTutorialManager& tutorial)
{
    return TBotSight::WithHint(TBotSight::Of(level), &tutorial, [&tutorial]() -> uint64_t {
        const eTutorial step = tutorial.GetCurrentStep();
        if (step == kTutorialNone || tutorial.GetPanelDesc(step).mHidden)
            return 0;
        TPoint end;
        eDirection direction = kDirectionDown;
        const bool arrow = tutorial.GetShownArrow(end, direction);
        return HintLook({int(step), arrow, end.x, end.y});
    });
}

bool TLRTutorialFollower::IsOver() const
{
    return mTutorial.GetCurrentStep() == kTutorialNone;
}

bool TLRTutorialFollower::Step(float dt)
{
    const eTutorial step = mTutorial.GetCurrentStep();
    if (step == kTutorialNone || (!mTutorial.GetLockDesc(step).mLockAll && !Gesturing())) {
        LetGo();
        return false;
    }
    StepDoor(dt);
    if (int(step) != mStep) {
        mStep = int(step);
        mSince = mNextTry = mTime;
        mWentOn = false;
    }
    const TLRTutorialManager::sPanelDesc& panel = mTutorial.GetPanelDesc(step);
    // A held guest is carried to where the arrow shows their seat; an arrow that never moves sees
    // the guest let go again.
    if (mLifted) {
        if (DropWhereShown())
            mNextTry = mTime + kActAgain;
        else if (mTime >= mGiveUp)
            LetGo();
        return true;
    }
    if (!mDoor.Free() || !Ready(mSince) || mTime < mNextTry)
        return true;
    // The hint's button to go on, once read.
    if (mTutorial.ShowsSkipButton() && !mWentOn && !mTutorial.AsksForSomething(step)) {
        TPoint button;
        if (!mGoOnButton || !mGoOnButton(button)) {
            if (mDoor.Reading())
                return true;
            mWentOn = true;
            mLastPress = mTime;
            mTutorial.SkipStep();
        } else if (mDoor.Click(&mTutorial, button)) {
            mWentOn = true;
            Pressed();
        }
        return true;
    }
    if (!mTutorial.AsksForSomething(step) || panel.mHidden || !panel.mArrow)
        return true;
    if (mTutorial.GetLockDesc(step).mUnlockPickup) {
        LiftTheGuestAt(panel.mArrowPos);
        mNextTry = mTime + kReading;
        return true;
    }
    TPoint arrow = panel.mArrowPos;
    eDirection direction = panel.mArrowDir;
    mTutorial.GetShownArrow(arrow, direction);
    const float again = AfterActing();
    if (Click(arrow))
        mNextTry = again;
    return true;
}

bool TLRTutorialFollower::Click(const TPoint& at)
{
    if (!mDoor.Click(&mTutorial, at))
        return false;
    Pressed();
    return true;
}

bool TLRTutorialFollower::LiftTheGuestAt(const TPoint& grab)
{
    const TBotView view = TBotView::Look(mLevel);
    const auto ready =
        std::find_if(view.line.begin(), view.line.end(), [](const TBotGroupView& waiting) { return waiting.ready; });
    // The guest may still be walking up to the line.
    if (ready == view.line.end() || !mDoor.Hold(ready->group, grab))
        return false;
    mGiveUp = AfterActing();
    Pressed();
    mLifted = true;
    mLiftedAt = grab;
    return true;
}

bool TLRTutorialFollower::DropWhereShown()
{
    if (!mLifted || !mDoor.Held())
        return false;
    // A press that took no guest up is let go at once.
    if (!mLevel.GetQueue() || !mLevel.GetQueue()->CustomerGrabbed()) {
        LetGo();
        return false;
    }
    TPoint seat;
    eDirection direction = kDirectionDown;
    if (!mTutorial.GetShownArrow(seat, direction) || (seat.x == mLiftedAt.x && seat.y == mLiftedAt.y) ||
        !mDoor.Seen(&mTutorial))
        return false;
    mDoor.Carry(seat);
    mLifted = false;
    return true;
}

void TLRTutorialFollower::LetGo()
{
    if (mLifted && Gesturing() && !mDoor.Carry(mLiftedAt))
        mDoor.Withdraw();
    mLifted = false;
}

// ---- the ship ----

namespace {

const CV50::TDrawSpec& PlainSpec()
{
    static const CV50::TDrawSpec spec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return spec;
}

} // namespace

TPSTutorialFollower::TPSTutorialFollower(TPSLevel& level, TPSShownTutorial& tutorial, TMouseDoor& door)
    : TTutorialFollower(door), mLevel(level), mTutorial(tutorial)
{
}

std::function<TBotSight()> TPSTutorialFollower::Sight(TPSLevel& level, const TPSShownTutorial& tutorial)
{
    return TBotSight::WithHint(TBotSight::Of(level), &tutorial, [&tutorial]() -> uint64_t {
        if (tutorial.IsOver() || !tutorial.IsShown())
            return 0;
        const TTutorial::sArrows arrows = tutorial.Arrows();
        return HintLook({tutorial.Frame(), arrows.mFirst, arrows.mSecond, int(arrows.mFirstEnd.x),
                         int(arrows.mFirstEnd.y), int(arrows.mSecondEnd.x), int(arrows.mSecondEnd.y)});
    });
}

bool TPSTutorialFollower::IsOver() const
{
    return mTutorial.IsOver();
}

TPoint TPSTutorialFollower::Tip(int arrow) const
{
    const TTutorial::sArrows arrows = mTutorial.Arrows();
    const CV50::TVec2& end = arrow == 0 ? arrows.mFirstEnd : arrows.mSecondEnd;
    return TPoint(int(end.x), int(end.y));
}

bool TPSTutorialFollower::FreeSeat(const TPoint& at) const
{
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (!seat->GetCustomer() && (seat->HitTest(at, PlainSpec()) || seat->HitTestBBoxSitting(at)))
            return true;
    return false;
}

TPSCustomerGroup* TPSTutorialFollower::FirstGroup() const
{
    TPSCustomerQueue* queue = mLevel.GetQueue();
    for (int slot = 0; queue && slot < queue->GetSlotCount(); ++slot)
        if (TPSCustomerGroup* group = queue->GetSlot(slot); group && !group->mLocked)
            return group;
    return nullptr;
}

bool TPSTutorialFollower::Usable(const TPoint& at) const
{
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (!seat->GetCustomer() && (seat->HitTest(at, PlainSpec()) || seat->HitTestBBoxSitting(at)))
            return !seat->mLocked && FirstGroup();
    // The level's own look: a locked object is not hit.
    for (TPSGameObject* object : mLevel.GetObjects())
        if (object->HitTest(at, PlainSpec()))
            return true;
    return false;
}

bool TPSTutorialFollower::Step(float dt)
{
    if (mTutorial.IsOver() && !Gesturing())
        return false;
    const TTutorial::sArrows arrows = mTutorial.Arrows();
    const bool present[2] = {arrows.mFirst, arrows.mSecond};
    // A hint that neither points nor waits for its button leaves the level to the player.
    if (mTutorial.IsShown() && !present[0] && !present[1] && !mTutorial.HasSkipButton() && !Gesturing())
        return false;
    StepDoor(dt);
    const int shown = mTutorial.IsShown() ? mTutorial.Frame() : -1;
    if (shown != mFrame) {
        mFrame = shown;
        mSince = mTime;
        mDone[0] = mDone[1] = false;
        mPending = -1;
    }
    // The click under way was made: its arrow is done, unless the press landed beside anything
    // usable (a hand's aim scatters) and visibly did nothing: then the player presses again.
    if (mPending >= 0 && mDoor.Free()) {
        mDone[mPending] = mDoor.GetPresses() > mPendingPresses && Usable(mDoor.GetPointer());
        mPending = -1;
    }
    // A held group is carried to the seat an arrow shows, or that the hint which asked for it showed
    // when that hint went while the press waited for the reading; with no seat to go to for a while
    // it is let go where taken.
    TPSCustomerQueue* queue = mLevel.GetQueue();
    if (!mDoor.Held()) {
        mHeldSince = mTime;
    } else {
        if (!queue || !queue->CustomerGrabbed())
            mDoor.Carry(mDoor.GetPointer()); // the press took no group up
        else if (!CarryTheGroup() && mTime - mHeldSince >= kActAgain)
            mDoor.Carry(mDoor.GetPointer());
        return true;
    }
    // Between hints the player waits for the next.
    if (shown < 0 || mTutorial.IsOver())
        return true;
    if (!mDoor.Free() || !Ready(mSince))
        return true;
    for (int i = 0; i < 2; ++i) {
        if (!present[i] || mDone[i] || !Usable(Tip(i)))
            continue;
        Follow(i);
        return true;
    }
    if (!mTutorial.HasSkipButton())
        return true;
    TPoint button;
    if (!mTutorial.SkipButton(button)) {
        if (mDoor.Reading())
            return true;
        mTutorial.SkipFrame();
        mLastPress = mTime;
    } else if (mDoor.Click(&mTutorial, button)) {
        Pressed();
    }
    return true;
}

bool TPSTutorialFollower::Follow(int arrow)
{
    const TPoint at = Tip(arrow);
    // The hint says where the group comes from: the line.
    if (FreeSeat(at)) {
        if (!HoldTheFirstGroup())
            return false;
        mSeatFrame = mFrame;
        mSeat = at;
        return true;
    }
    if (TPSCustomerQueue* queue = mLevel.GetQueue(); queue && queue->HitTest(at, PlainSpec())) {
        TPSCustomerGroup* first = FirstGroup();
        if (!first || !mDoor.Hold(first, at))
            return false;
        Pressed();
        mSeatFrame = -1;
        return true;
    }
    // One who clicks no errand ahead sends the heroine on once she is seen standing.
    if ((mDoor.GetPace().queueAhead == 0 && !mDoor.HeroineSeenIdle()) || !mDoor.Click(&mTutorial, at))
        return false;
    Pressed();
    mPending = arrow;
    mPendingPresses = mDoor.GetPresses();
    return true;
}

bool TPSTutorialFollower::HoldTheFirstGroup()
{
    TPSCustomerGroup* first = FirstGroup();
    CV50::TRect body;
    if (!first || first->GetCustomers().empty() || !TBotAim::Rect(first->GetCustomers().front()->GetBody(), body) ||
        !mDoor.Hold(first, TBotAim::Try(body, 0)))
        return false;
    Pressed();
    return true;
}

bool TPSTutorialFollower::CarryTheGroup()
{
    if (!mDoor.Held())
        return false;
    const TTutorial::sArrows arrows = mTutorial.Arrows();
    const bool present[2] = {arrows.mFirst, arrows.mSecond};
    const bool hint = mFrame >= 0 && !mTutorial.IsOver();
    for (int i = 0; hint && i < 2; ++i) {
        if (!present[i] || mDone[i] || !FreeSeat(Tip(i)))
            continue;
        if (!Ready(mSince) || !mDoor.Seen(&mTutorial))
            return true; // the new hint is read first
        mDoor.Carry(Tip(i));
        mDone[i] = true;
        return true;
    }
    if (mSeatFrame < 0 || mSeatFrame == mFrame || !FreeSeat(mSeat))
        return false;
    mDoor.Carry(mSeat);
    mSeatFrame = -1;
    return true;
}
