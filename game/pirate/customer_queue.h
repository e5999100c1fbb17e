// TPSCustomerQueue: the pirate ship's waiting line and the clock that brings the level's guests
// in. It reads the arrival schedule of the current level element ("line1" to "line6" for guests
// on foot, "line7" for cars), creates customer groups and drive-through cars when their entry's
// time has come, keeps the groups in the line slots of "config/{world}/c_customers_queue.xml",
// closes gaps, passes the player's drags to them and relays mood, lock and deny switches. It
// owns the groups in line and the car at the window (never more than one). The level updates it
// last of its objects each frame. Main thread only.
#pragma once
#include "pirate/game_object.h"

#include <list>
#include <memory>
#include <set>
#include <vector>

class TPSCar;
class TPSCustomerGroup;
class TPSCustomerPlace;
class TiXmlElement;

class TPSCustomerQueue : public TPSGameObject {
public:
    // One entry of the arrival schedule, named after the level file's attributes.
    struct TCustomer {
        int type = 0;
        int color = 0;
        int count = 1;
        int order[5] = {1, 0, 0, 0, 0};
        float time = 1.0f;
        float countdown = 1.0f;
        float abs_time = 1.0f;
        int bonus = 0;
        int line = 0;
        // Entries of equal abs_time keep the order they were read in.
        bool operator<(const TCustomer& other) const { return abs_time < other.abs_time; }
    };
    using TSchedule = std::multiset<TCustomer>;
    // Groups larger than two do not fit the two-seat tables.
    static constexpr int kMaxGroup = 2;

    TPSCustomerQueue();
    ~TPSCustomerQueue() override;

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
    void UpdateCustomers(float dt);
    void UpdateCars(float dt);
    // Every slot is empty (the car does not count).
    bool EmptyQueue() const;
    // The file's customer type for the current world.
    static int GetType(int type);
    // The item code of an order number; 0 outside 1 to 25.
    static int GetItem(int order);

    void AddCustomerPlace(TPSCustomerPlace* place);
    TPSCustomerPlace* HitPlaces(const CV50::TPoint& point) const;
    void OnMouseMove(const CV50::TPoint& point);
    void OnMouseDown();
    void OnMouseUp();
    bool CustomerGrabbed() const;
    bool CustomerOver() const;

    void ChangeCustomersMood(int points);
    void SetCustomersDenyDecreaseMood(bool deny);
    void SetCustomersDenyOrder(bool deny);
    // Locks the groups of the first n slots (empty slots count) and the car.
    void SetLockCustomers(bool lock, int n);

    TPSCar* GetCar() const { return mCar.get(); }
    int GetSlotCount() const { return mSlotCount; }
    TPSCustomerGroup* GetSlot(int slot) const;
    const TSchedule& GetSchedule() const { return mSchedule; }
    const TSchedule& GetCarSchedule() const { return mCarSchedule; }
    // The entry counting down, or null once the schedule is used up.
    const TCustomer* GetNextEntry() const;
    const TCustomer* GetNextCarEntry() const;

private:
    void IncCustomerIterator();
    void IncCarIterator();
    void PlaceInSlot(int slot, std::unique_ptr<TPSCustomerGroup> group);
    // The countdown of the entry, which the multiset keeps const: it is not part of the order.
    static float& Countdown(TSchedule::iterator entry) { return const_cast<TCustomer&>(*entry).countdown; }

    std::vector<CV50::TVec2> mSlotPositions;
    std::vector<float> mSlotScales;
    std::vector<std::unique_ptr<TPSCustomerGroup>> mSlots;
    TSchedule mSchedule;
    TSchedule::iterator mNextEntry;
    std::list<TPSCustomerPlace*> mPlaces;
    TSchedule mCarSchedule;
    TSchedule::iterator mNextCarEntry;
    std::unique_ptr<TPSCar> mCar;
    int mSlotCount = 0;
    // Colour-0 entries of the lines on foot: read and kept, never brought in.
    TSchedule mUncolored;
};
