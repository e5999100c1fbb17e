// TPSCustomerQueue: the pirate ship's waiting line and the clock that brings the level's guests
// in (the slots, the car, the seats and the relays are TCustomerQueueBase's). It reads the
// arrival schedule of the current level element ("line1" to "line6" for guests on foot, "line7"
// for cars) with the ship's item codes, creates customer groups and drive-through cars when
// their entry's time has come, keeps the groups in the line slots of
// "config/{world}/c_customers_queue.xml", spreads the director's noise along the line and relays
// the lock switches. The level updates it last of its objects each frame. Main thread only.
#pragma once
#include "pirate/car.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/game_object.h"
#include "restaurant/customer_queue_base.h"

#include <functional>

class TiXmlElement;

class TPSCustomerQueue : public TCustomerQueueBase<TPSGameObject, TPSCustomerGroup, TPSCustomerPlace, TPSCar> {
public:
    // Groups larger than two do not fit the two-seat tables.
    static constexpr int kMaxGroup = 2;

    TPSCustomerQueue();

    int GetObjectID() const override { return kPSCustomerQueue; }
    void Init() override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;

    // The line's slots from a "customers_queue" element (none: no slots); the line empties.
    void InitLine(const TiXmlElement* line);
    // Reads the schedule of a level element (none: an empty schedule).
    void InitCustomersList(const TiXmlElement* level);
    bool AddCustomer(float dt);
    void AddCar(float dt);
    // Brings up to n groups at once, as long as the line has room.
    void ForceCustomer(int n);
    // Brings the schedule's next car at the next update instead of at its time (after the car at
    // the window, if one stands there); a kind (0 or above, as GetType answers) comes in place of
    // the scheduled one, as in a level whose schedule sends that kind.
    void ForceCar(int kind = -1);
    void UpdateCustomers(float dt);
    // The file's customer type for the current world.
    static int GetType(int type);
    // The item code of an order number; 0 outside 1 to 25.
    static int GetItem(int order);
    // An order a guest or car may place: where the level element holds it ("line<l>/customer<k>",
    // with "/order_<j>" where the file wrote it), what it is ("order 11", "the dessert" ...) and
    // its item code.
    using TOrderVisit = std::function<void(const CV50::str& element, const CV50::str& what, int item)>;
    // Every order the schedules' guests and cars may place, as they come: a guest's order (the
    // first of order_1 to order_3 written), the dish of the day it may change to (order_4) while
    // the counter holds the item dayDish (0: no portion), unless it is that item, which the
    // counter keeps for it; after the meal of its order, its dessert (order_5 of 1) and, for a big
    // guest, every item it may order once more; each order of a car.
    void ForEachOrder(int dayDish, const TOrderVisit& visit) const;

    // The groups' and the car's.
    void SetCustomersDenyDecreaseMood(bool deny);
    // Locks the groups of the first n slots (empty slots count) and the car.
    void SetLockCustomers(bool lock, int n);

private:
    // A passed entry's countdown starts again from its wait.
    void IncCustomerIterator();
    void IncCarIterator();

    // Colour-0 entries of the lines on foot: read and kept, never brought in.
    TSchedule mUncolored;
    // The kind the forced car comes as (-1: the schedule's).
    int mForcedCarKind = -1;
};
