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
#include "restaurant/order.h"

#include <functional>

class TLRCustomerQueue : public TCustomerQueueBase<TLRObject, TLRCustomerGroup, TLRCustomerPlace, TLRCar> {
public:
    // The first group comes this long after the first unlocked update, whatever its wait.
    static constexpr float kFirstArrival = 1.0f;
    // A guest who orders again draws one of this many orders.
    static constexpr int kSecondOrders = 3;
    // An order a guest or car may place: where the level element holds it ("line<l>/customer<k>",
    // with "/order_<j>" where the file wrote it), what it is ("order 17", "its dessert" ...) and
    // its products.
    using TOrderVisit = std::function<void(const CV50::str& element, const CV50::str& what, const TLROrder& order)>;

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
    // Every order the schedules' guests and cars may place, as they come: a guest's order (the
    // first of order_1 to order_3 written), the dish of the day it may change to (order_4) while
    // the counter holds dayDish (null: no portion), unless it is that dish, which the counter
    // keeps for it; after the meal of its order, its dessert (order_5) and every order a guest of a
    // kind that orders again may draw; each order of a car.
    void ForEachOrder(const TLROrder* dayDish, const TOrderVisit& visit) const;
    // Guests of the kind may order again after their meal; the draw (0 to kSecondOrders - 1)
    // gives the order's code in the world.
    static bool OrdersAgain(int kind);
    static int SecondOrderCode(int world, int draw);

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
