// TLRCustomerQueue: brings the guests into a level of worlds 2 to 6 (the slots, the car, the
// seats and the relays are TCustomerQueueBase's). It reads the level's arrival schedule once
// (the level element's "line1" to "line6", each with "customer1" ...) with the world's order
// codes, then frame by frame creates groups of guests in a waiting line of a fixed number of
// places ("config/{world}/c_customers_queue.xml"), and from "line7" one drive-through car at a
// time; the tutorial may deny pick-ups and the jukebox cheers everyone waiting. Main thread only.
#pragma once
#include "restaurant/car.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue_base.h"
#include "restaurant/object.h"

class TLRCustomerQueue : public TCustomerQueueBase<TLRObject, TLRCustomerGroup, TLRCustomerPlace, TLRCar> {
public:
    // The first group comes this long after the first unlocked update, whatever its wait.
    static constexpr float kFirstArrival = 1.0f;

    TLRCustomerQueue();

    eObjectID GetObjectID() const override { return kObjectCustomerQueue; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    // Marks the waiting guest under the point; nothing is hit while pickups are denied.
    bool HitTest(const CV50::TPoint& point) override;

    // Reads the line's places, then the schedule. A missing file, or fewer than one place, is
    // reported and gives a line of one place at (0, 0).
    void Init();
    void InitCustomersList();
    // Counts the next group's wait down and creates it when due and the last place is free.
    bool AddCustomer(float dt, bool force);
    // Up to n groups at once; gives up when the line is full.
    void ForceCustomer(int n);
    void UpdateCustomers(float dt);
    void IncCustomerIterator();
    // Counts the next car's wait down (also while a car is there) and creates it when due and
    // no car is there: it arrives in the frame the previous one is deleted.
    bool AddCar(float dt);
    void IncCarIterator();
    // The customer kind of a file code in the current world.
    int ConverCustomerType(int code) const;

    void JukeBoxIncMood();
    void SetDenyPickup(bool deny) { mDenyPickup = deny; }
    // The line's locks (TCustomerQueueBase's) and its pickups denied, a lock of its own.
    void AddLockFlags(std::vector<bool*>& flags)
    {
        TCustomerQueueBase::AddLockFlags(flags);
        flags.push_back(&mDenyPickup);
    }

private:
    bool mFirstArrival = true;
    bool mDenyPickup = false;
};
