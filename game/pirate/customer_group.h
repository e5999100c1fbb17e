// TPSCustomerGroup: a party of pirate-ship guests that arrives together, stands in one slot of
// the waiting line and is dragged by the player onto the seats of a table (the rules of the
// line, the drag, the seating test and the hints are TCustomerGroupBase's). Seats of its own:
// the members after the held one go in front of the preview, the ship's first seat has no
// previous seat, a release leaves the hint to the next mouse move, and only a table whose guest
// has gone dirty waits for clearing. Main thread only.
#pragma once
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/game_object.h"
#include "restaurant/customer_group_base.h"

class TPSCustomerGroup : public TCustomerGroupBase<TPSGameObject, TPSCustomer, TPSCustomerPlace> {
public:
    TPSCustomerGroup();

    int GetObjectID() const override { return kPSCustomerGroup; }
    // The spacing of members in line and while dragged, from "config/{world}/c_customers_queue.xml".
    void Init() override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetScale(float scale) override;

protected:
    void PlaceMember(TPSCustomer& member, const CV50::TVec2& position) override { member.SetPosition(position, true); }
    bool WaitsForClearing(const TPSCustomerPlace& seat) const override { return seat.DirtyPlate(); }
    void UpdateNeighbours() override;
};
