// TTutorialFollower: the restaurants' steps and the ship's frames, followed by the mouse.
#include "levels/tutorial_follower.h"

#include "levels/bot_view.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "pirate/tansy.h"
#include "render/draw_spec.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/tutorial_manager.h"

#include <algorithm>

using CV50::TPoint;

// ---- worlds 2 to 6 ----

TLRTutorialFollower::TLRTutorialFollower(TLRLevel& level, TLRTutorialManager& tutorial, TBotMouse& mouse)
    : mLevel(level), mTutorial(tutorial), mMouse(mouse)
{
}

bool TLRTutorialFollower::IsOver() const
{
    return mTutorial.GetCurrentStep() == kTutorialNone;
}

bool TLRTutorialFollower::AsksForSomething(const TLRTutorialManager& tutorial, int step)
{
    if (step == kTutorialNone)
        return false;
    const TLRTutorialManager::sLockDesc& lock = tutorial.GetLockDesc(eTutorial(step));
    const TLRTutorialManager::sPanelDesc& panel = tutorial.GetPanelDesc(eTutorial(step));
    return lock.mLockAll && (lock.mUnlockPickup || (!panel.mHidden && panel.mArrow) || lock.mSource != kProductNone ||
                             lock.mStation != kProductNone || lock.mObjectKind != kObjectNone || lock.mPlaces[0] == 3);
}

bool TLRTutorialFollower::Step(float dt)
{
    mTime += dt;
    const eTutorial step = mTutorial.GetCurrentStep();
    if (int(step) != mStep) {
        mStep = int(step);
        mSince = mNextTry = mTime;
        mWentOn = false;
    }
    if (step == kTutorialNone) {
        LetGo();
        return false;
    }
    const TLRTutorialManager::sLockDesc& lock = mTutorial.GetLockDesc(step);
    const TLRTutorialManager::sPanelDesc& panel = mTutorial.GetPanelDesc(step);
    // A lifted guest is carried (a moment, as a hand moves) to where the arrow shows their seat;
    // an arrow that never moves sees the guest let go again.
    if (mLifted) {
        if (mTime - mLiftedTime >= kCarrying && DropWhereShown())
            mNextTry = mTime + kActAgain;
        else if (mTime - mLiftedTime >= kActAgain)
            LetGo();
        return true;
    }
    if (!Ready(mSince) || mTime < mNextTry)
        return lock.mLockAll;
    // The hint's button to go on, once read.
    if (!panel.mHidden && panel.mSkipButton && !mWentOn && !AsksForSomething(mTutorial, step)) {
        mWentOn = true;
        Pressed();
        mTutorial.SkipStep();
        return lock.mLockAll;
    }
    if (!AsksForSomething(mTutorial, step) || panel.mHidden || !panel.mArrow)
        return lock.mLockAll;
    if (lock.mUnlockPickup) {
        LiftTheGuestAt(panel.mArrowPos);
        mNextTry = mTime + kReading;
        return true;
    }
    Click(panel.mArrowPos);
    mNextTry = mTime + kActAgain;
    return true;
}

void TLRTutorialFollower::Click(const TPoint& at)
{
    mMouse.Move(at);
    mMouse.Press(at);
    mMouse.Release(at);
    Pressed();
}

bool TLRTutorialFollower::LiftTheGuestAt(const TPoint& grab)
{
    const TBotView view = TBotView::Look(mLevel);
    mMouse.Move(grab);
    const bool ready = std::any_of(view.line.begin(), view.line.end(), [](const TBotGroupView& waiting) {
        return waiting.ready && waiting.group->GetOverCustomer() >= 0;
    });
    // The guest may still be walking up to the line.
    if (!ready || !mLevel.GetQueue()->CustomerOver())
        return false;
    mMouse.Press(grab);
    Pressed();
    mLifted = true;
    mLiftedAt = grab;
    mLiftedTime = mTime;
    return true;
}

bool TLRTutorialFollower::DropWhereShown()
{
    TPoint seat;
    eDirection direction = kDirectionDown;
    if (!mLifted || !mTutorial.GetShownArrow(seat, direction) || (seat.x == mLiftedAt.x && seat.y == mLiftedAt.y))
        return false;
    mMouse.Move(seat);
    mMouse.Release(seat);
    mLifted = false;
    return true;
}

void TLRTutorialFollower::LetGo()
{
    if (!mLifted)
        return;
    mMouse.Release(mLiftedAt);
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

TPSTutorialFollower::TPSTutorialFollower(TPSLevel& level, TPSHeadlessTutorial& tutorial, TBotMouse& mouse)
    : mLevel(level), mTutorial(tutorial), mMouse(mouse)
{
}

bool TPSTutorialFollower::IsOver() const
{
    return mTutorial.IsOver();
}

TPoint TPSTutorialFollower::Tip(int arrow) const
{
    const CV50::TVec2& end = arrow == 0 ? mTutorial.Arrows().mFirstEnd : mTutorial.Arrows().mSecondEnd;
    return TPoint(int(end.x), int(end.y));
}

bool TPSTutorialFollower::FreeSeat(const TPoint& at) const
{
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (!seat->GetCustomer() && (seat->HitTest(at, PlainSpec()) || seat->HitTestBBoxSitting(at)))
            return true;
    return false;
}

bool TPSTutorialFollower::Usable(const TPoint& at) const
{
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (!seat->GetCustomer() && (seat->HitTest(at, PlainSpec()) || seat->HitTestBBoxSitting(at))) {
            TPSCustomerQueue* queue = mLevel.GetQueue();
            bool groupInLine = false;
            for (int slot = 0; queue && slot < queue->GetSlotCount(); ++slot)
                if (TPSCustomerGroup* group = queue->GetSlot(slot); group && !group->mLocked)
                    groupInLine = true;
            return !seat->mLocked && groupInLine;
        }
    // The level's own look: a locked object is not hit.
    for (TPSGameObject* object : mLevel.GetObjects())
        if (object->HitTest(at, PlainSpec()))
            return true;
    return false;
}

void TPSTutorialFollower::Rest(const TPoint& at)
{
    if (mPointer.x == at.x && mPointer.y == at.y)
        return;
    mPointer = at;
    mMouse.Move(at);
}

bool TPSTutorialFollower::Step(float dt)
{
    mTime += dt;
    if (mTutorial.IsOver())
        return false;
    const int shown = mTutorial.IsShown() ? mTutorial.Frame() : -1;
    if (shown != mFrame) {
        mFrame = shown;
        mSince = mTime;
        mDone[0] = mDone[1] = false;
    }
    const TTutorial::sArrows& arrows = mTutorial.Arrows();
    const bool present[2] = {arrows.mFirst, arrows.mSecond};
    // Between hints the player waits for the next; a hint that neither points nor waits for its
    // button leaves the level to the player.
    if (shown < 0)
        return true;
    if (!present[0] && !present[1] && !mTutorial.HasSkipButton())
        return false;
    const bool ready = Ready(mSince);
    TPSCustomerQueue* queue = mLevel.GetQueue();
    if (queue && queue->CustomerGrabbed()) {
        if (ready && CarryTheGroup())
            Pressed();
        return true;
    }
    const TPSTansy* tansy = mLevel.GetTansy();
    const bool idle = tansy && !tansy->GetTarget() && tansy->GetQueue().empty();
    bool resting = false;
    for (int i = 0; i < 2; ++i) {
        if (!present[i] || mDone[i])
            continue;
        // Once read, the pointer rests on the first arrow's tip, waiting for its object.
        if (mTime - mSince >= kReading && !resting && !FreeSeat(Tip(i)))
            Rest(Tip(i));
        resting = true;
        if (!Usable(Tip(i)))
            continue;
        if (ready && idle)
            Follow(i);
        return true;
    }
    if (mTutorial.HasSkipButton() && ready) {
        mTutorial.SkipFrame();
        Pressed();
    }
    return true;
}

void TPSTutorialFollower::Follow(int arrow)
{
    const TPoint at = Tip(arrow);
    if (FreeSeat(at)) {
        // The hint says where the group comes from: the line.
        if (PickUpTheFirstGroup())
            Pressed();
        return;
    }
    Rest(at);
    mMouse.Press(at);
    Pressed();
    // A group picked up is held until a hint points at its seat.
    if (mLevel.GetQueue() && mLevel.GetQueue()->CustomerGrabbed())
        return;
    mMouse.Release(at);
    mDone[arrow] = true;
}

bool TPSTutorialFollower::PickUpTheFirstGroup()
{
    TPSCustomerQueue* queue = mLevel.GetQueue();
    TPSCustomerGroup* first = nullptr;
    for (int slot = 0; queue && slot < queue->GetSlotCount() && !first; ++slot)
        if (TPSCustomerGroup* group = queue->GetSlot(slot); group && !group->mLocked)
            first = group;
    if (!first)
        return false;
    // The hand opens over one of its guests.
    for (TPSCustomer* member : first->GetCustomers())
        for (int rise = 20; rise <= 120; rise += 10) {
            const TPoint at(int(member->GetPosition().x), int(member->GetPosition().y) - rise);
            Rest(at);
            if (queue->CustomerOver() && first->GetOverCustomer() >= 0) {
                mMouse.Press(at);
                return true;
            }
        }
    return false;
}

bool TPSTutorialFollower::CarryTheGroup()
{
    const TTutorial::sArrows& arrows = mTutorial.Arrows();
    const bool present[2] = {arrows.mFirst, arrows.mSecond};
    for (int i = 0; i < 2; ++i) {
        if (!present[i] || mDone[i] || !FreeSeat(Tip(i)))
            continue;
        const TPoint at = Tip(i);
        Rest(at);
        mMouse.Release(at);
        mDone[i] = true;
        return true;
    }
    return false;
}
