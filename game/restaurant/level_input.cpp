// TLRLevel: the mouse on top of the shared door (TLevelBase). The object under the point gives
// way to the juke box, which stands above all, and to the seat whose guest is drawn there; the
// hovered place lights its order; a press on a button runs it, and a trigger that no longer asks
// (a request fading out) takes the press and sends the heroine nowhere.
#include "restaurant/level.h"

#include "restaurant/button.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/source.h"
#include "restaurant/tansy.h"

bool TLRLevel::OnMouseMove(const CV50::TPoint& point)
{
    if (!FindPointed(point))
        return true;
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

bool TLRLevel::Press(TLRObject* object)
{
    if (auto* button = dynamic_cast<TLRButton*>(object)) {
        button->Click();
        return true;
    }
    const auto* trigger = dynamic_cast<const TLRTrigger*>(object);
    return trigger && !trigger->Active();
}

