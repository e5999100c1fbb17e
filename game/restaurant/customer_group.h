// TLRCustomerGroup: the guests of one schedule entry in a restaurant of worlds 2 to 6, standing
// side by side in one place of the waiting line (the rules of the line, the drag, the drop test
// and the hints are TCustomerGroupBase's). Seats of its own: the members after the held one
// follow it in the preview, every seat has a table partner, a release hides the hint; a table
// waits for clearing from the moment its guest leaves. Main thread only.
#pragma once
#include "restaurant/customer.h"
#include "restaurant/customer_group_base.h"
#include "restaurant/customer_place.h"
#include "restaurant/object.h"

class TLRCustomerGroup : public TCustomerGroupBase<TLRObject, TLRCustomer, TLRCustomerPlace> {
public:
    TLRCustomerGroup();

    eObjectID GetObjectID() const override { return kObjectCustomerGroup; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    // Marks the member under the point (the topmost first; it greets the mouse); false while
    // locked.
    bool HitTest(const CV50::TPoint& point) override;
    // The members' spacing from "config/{world}/c_customers_queue.xml".
    virtual void Init();
    void JukeBoxIncMood();

protected:
    void PlaceMember(TLRCustomer& member, const CV50::TVec2& position) override { member.SetPosition(position); }
    bool WaitsForClearing(const TLRCustomerPlace& seat) const override { return seat.HaveDirtyItem(); }
    void UpdateNeighbours() override;
};
