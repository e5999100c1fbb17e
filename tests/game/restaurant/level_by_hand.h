// What the heroine's and the level bot's tests do by hand in a running level: a click on an
// object through the level's mouse door, and a guest seated as the queue seats one.
#pragma once
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/object.h"

namespace levelbyhand {

// A press and release through the level's door at a point where the object is the one pointed
// at; false when no point near it reaches it.
inline bool Click(TLRLevel& level, TLRObject* object)
{
    const CV50::TVec2 at = object->GetPosition();
    for (int dy = -120; dy <= 120; dy += 6)
        for (int dx = -100; dx <= 100; dx += 6) {
            const CV50::TPoint point(int(at.x) + dx, int(at.y) + dy);
            level.OnMouseMove(point);
            if (level.GetPointedObject() == object) {
                level.OnMouseDown(point);
                level.OnMouseUp(point);
                return true;
            }
        }
    return false;
}

// A guest of the first kind at the seat, as the queue seats one, with the order; its colour
// matches no seat, so no colour bonus delays it. False when it does not come to wait for its
// dish within the frames given.
inline bool SeatWaitingGuest(TLRLevelRunner& runner, TLRCustomerPlace& seat, const TLROrder& order,
                             TLRCustomer*& guest, int frames = 1800)
{
    guest = new TLRCustomer;
    guest->SetCustomerType(0);
    guest->SetColor(eCustomerColor(6));
    guest->Init();
    guest->mOrder = order;
    seat.SetCustomer(guest);
    TLRCustomer* seated = guest;
    return runner.FramesUntil([seated] { return seated->GetState() == TLRCustomer::kWaitDish; }, frames);
}

} // namespace levelbyhand
