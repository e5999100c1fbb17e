// The guests' hit boxes as the fuzz targets of both restaurant families try them: a guest of the
// kind is built as the waiting line builds one, stood at a spot, and hit tested over a grid of
// points about it, waiting in line and then seated.
#pragma once
#include "core/rect.h"
#include "core/vec.h"
#include "restaurant/customer_base.h"

namespace guestboxes {

// colour(guest, colour) gives the family's colour; hit(guest, point) tests the point.
template <class TCustomer, class Colour, class Hit>
void HitGuest(int kind, Colour colour, Hit hit)
{
    const CV50::TVec2 spot(500, 500);
    TCustomer guest;
    guest.SetCustomerType(kind);
    colour(guest, 1 + kind % 5);
    guest.Init();
    guest.SetPosition(spot);
    for (int state : {TCustomerBase::kWait, TCustomerBase::kWaitPay}) {
        guest.SetState(state);
        for (int y = -250; y <= 150; y += 40)
            for (int x = -200; x <= 200; x += 40)
                hit(guest, CV50::TPoint(int(spot.x) + x, int(spot.y) + y));
    }
}

} // namespace guestboxes
