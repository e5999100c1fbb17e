// TLRLevel: the mouse. A point becomes the object under it (the topmost layer, the earlier
// object on equal layers, the juke box above all) and the seat under it; a press on the
// waiting line picks a group up, and the queue drags and drops it, a press on a button runs
// it, and a press on any other unlocked object sends the heroine there (a trigger only while
// active: a request fading out takes the press and asks nothing). The cursor shows what a
// press would do.
#include "restaurant/level.h"

#include "core/platform.h"
#include "framework/data_container.h"
#include "framework/resource_manager.h"
#include "restaurant/button.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/source.h"
#include "restaurant/tansy.h"

namespace {

void ShowLevelCursor(const char* name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        platform->SetCursor(resources->GetCursor(CV50::str(name)), CV50::TPoint(1, 1));
}

// What a click on the object asks of the heroine: a trigger asks only while active.
bool AsksTheHeroine(const TLRObject* object)
{
    const auto* trigger = dynamic_cast<const TLRTrigger*>(object);
    return !trigger || trigger->Active();
}

} // namespace

bool TLRLevel::OnMouseMove(const CV50::TPoint& point)
{
    if (mQueue)
        mQueue->OnMouseMove(point);
    // A dragged group keeps what was pointed at when it was picked up.
    if (mGrabCursor)
        return true;
    mPointed = nullptr;
    for (TLRObject* object : mObjects)
        if (object->HitTest(point) && (!mPointed || object->GetLayer() > mPointed->GetLayer()))
            mPointed = object;
    // Of the seats under the point, the one whose guest is drawn there wins over the outlines
    // of the others' tables and chairs (a guest behind stays clickable where they show), and
    // otherwise the one drawn in front.
    TLRCustomerPlace* seatHit = nullptr;
    bool guestHit = false;
    for (TLRCustomerPlace* seat : mSeats) {
        if (!seat->HitTest(point))
            continue;
        const bool guest = seat->HitTestGuest(point);
        if (!seatHit || (guest && !guestHit) || (guest == guestHit && seat->GetLayer() > seatHit->GetLayer()))
            seatHit = seat, guestHit = guest;
    }
    if (seatHit) {
        mHovered = seatHit;
        if (dynamic_cast<TLRCustomerPlace*>(mPointed))
            mPointed = seatHit;
    }
    // The window counts as a place only while a car waits at it for its orders.
    if (mCarPlace && mHovered != mCarPlace && mCarPlace->HitTest(point))
        if (const TLRCar* car = mCarPlace->GetCar(); car && car->GetState() == TLRCar::kAtWindow)
            mHovered = mCarPlace;
    // The juke box stands in front of whatever its outline overlaps.
    if (auto* jukebox = dynamic_cast<TLRObject*>(mJukeBox); jukebox && jukebox->HitTest(point))
        mPointed = jukebox;
    // Over other objects a hovered seat stays, so its order stays lit.
    if (!mPointed)
        mHovered = nullptr;
    UpdateCursor();
    return true;
}

bool TLRLevel::OnMouseDown(const CV50::TPoint& point)
{
    // What lies under the press is read again: since the pointer last moved, a tutorial step may
    // have unlocked the object it rests on (or locked it).
    OnMouseMove(point);
    if (mPointed && mPointed == mQueue)
        mQueue->OnMouseDown();
    else if (auto* button = dynamic_cast<TLRButton*>(mPointed))
        button->Click();
    else if (mPointed && !mPointed->mLocked && mTansy && AsksTheHeroine(mPointed))
        mTansy->AddObject(mPointed);
    UpdateCursor();
    return true;
}

bool TLRLevel::OnMouseUp(const CV50::TPoint&)
{
    if (mQueue)
        mQueue->OnMouseUp();
    mClickCursor = false;
    mOpenCursor = false;
    mGrabCursor = false;
    // The tutorial counts the clicks that miss what it asks for.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        if (blackboard->GetInt(CV50::str("count_wrong_clicks"), 0) == 1)
            blackboard->SetInt(CV50::str("wrong_clicks"), blackboard->GetInt(CV50::str("wrong_clicks"), 0) + 1);
    UpdateCursor();
    return true;
}

void TLRLevel::UpdateCursor()
{
    // The cursor texture changes only when the situation does.
    const auto show = [this](bool& flag, const char* name) {
        if (flag)
            return;
        ShowLevelCursor(name);
        mGrabCursor = mOpenCursor = mClickCursor = mArrowCursor = false;
        flag = true;
    };
    if (mQueue && mQueue->CustomerGrabbed())
        show(mGrabCursor, "cursor/grab");
    else if (mQueue && mQueue->CustomerOver())
        show(mOpenCursor, "cursor/open");
    else if (!mPointed)
        show(mArrowCursor, "cursor/arrow");
    else
        show(mClickCursor, "cursor/click");
}
