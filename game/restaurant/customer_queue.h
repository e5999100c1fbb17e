// TLRCustomerQueue: brings the guests into a level of worlds 2 to 6. It reads the level's
// arrival schedule once (the level element's "line1" to "line6", each with "customer1" ...),
// then frame by frame creates groups of guests in a waiting line of a fixed number of places
// ("config/{world}/c_customers_queue.xml"), and from "line7" one drive-through car at a time. It
// owns the waiting groups and the car, lets the player pick a group up and drop it on a seat
// (the group does the dragging), passes mood changes on to everyone waiting and tells the level
// when the line is empty. Main thread only.
#pragma once
#include "restaurant/object.h"

#include <memory>
#include <set>
#include <vector>

class TLRCar;
class TLRCustomerGroup;
class TLRCustomerPlace;

class TLRCustomerQueue : public TLRObject {
public:
    // One schedule entry: a guest (the first of a group carries the group's size).
    struct sCustomerInfo {
        int type = 0; // the guest kind, already converted from the file's code
        mutable int color = 0; // lowered to the colours a guest can have when it comes
        int count = 0;
        int order[5] = {};
        float time = 0;      // the wait before this entry's group, from when it becomes the next
        mutable float countdown = 0; // the rest of that wait
        float abs_time = 0;  // the sort key
        int bonus = 0;
        // Entries sort by abs_time only; equal keys keep file order (a multiset inserts after).
        bool operator<(const sCustomerInfo& other) const { return abs_time < other.abs_time; }
    };
    using TSchedule = std::multiset<sCustomerInfo>;
    // The first group comes this long after the first unlocked update, whatever its wait.
    static constexpr float kFirstArrival = 1.0f;
    // The step of each attempt of ForceCustomer.
    static constexpr float kForceStep = 0.1f;

    TLRCustomerQueue();
    ~TLRCustomerQueue() override;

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
    // Updates the car and deletes it once it is gone.
    void UpdateCars(float dt);
    void IncCarIterator();
    // The customer kind of a file code in the current world.
    int ConverCustomerType(int code) const;

    void AddCustomerPlace(TLRCustomerPlace* seat);
    bool EmptyQueue() const;
    // The first seat whose drop outline holds the point, or null.
    TLRCustomerPlace* HitPlaces(const CV50::TPoint& point) const;
    void OnMouseMove(const CV50::TPoint& point);
    void OnMouseDown();
    void OnMouseUp();
    bool CustomerGrabbed() const;
    bool CustomerOver() const;

    // ---- broadcasts to the waiting guests ----
    void JukeBoxIncMood();
    void ChangeCustomersMood(int hearts);
    void SetCustomersDenyDecreaseMood(bool deny);
    void SetCustomersDenyOrder(bool deny);
    void SetDenyPickup(bool deny) { mDenyPickup = deny; }

    int GetPlaceCount() const { return int(mSlots.size()); }
    TLRCustomerGroup* GetGroup(int place) const { return mSlots[size_t(place)]; }
    const TSchedule& GetSchedule() const { return mSchedule; }
    const TSchedule& GetCarSchedule() const { return mCarSchedule; }
    // The drive-through car, or null.
    TLRCar* GetCar() const { return mCar.get(); }
    // The entry the next group starts with, or null when the schedule is used up.
    const sCustomerInfo* GetNextEntry() const { return mNext == mSchedule.end() ? nullptr : &*mNext; }

private:
    void MoveGroup(int from, int to);
    static bool Paused();

    std::vector<CV50::TVec2> mSlotPositions;
    std::vector<float> mSlotScales;
    std::vector<TLRCustomerGroup*> mSlots; // owned
    TSchedule mSchedule;
    TSchedule::iterator mNext;
    TSchedule mCarSchedule;
    TSchedule::iterator mNextCar;
    std::unique_ptr<TLRCar> mCar;
    std::vector<TLRCustomerPlace*> mPlaces;
    bool mFirstArrival = true;
    bool mDenyPickup = false;
};
