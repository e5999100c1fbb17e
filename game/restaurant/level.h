// TLRLevel: one running restaurant level of worlds 2 to 6. Built from the player data's current
// level element and the world's configuration files, it owns every object of the restaurant,
// updates them in list order each frame, keeps the level clock, announces the goal and the
// expert goal, and decides when the level is over. The tutorial and the developer keys act on
// the whole restaurant through its locks and mood broadcasts; while the level lives, Lua's
// "DirectorDecreaseMood" upsets its seated guests. One live level at a time (Singleton); main
// thread.
#pragma once
#include "core/str.h"
#include "framework/singleton.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/loop_level.h"
#include "restaurant/object.h"
#include "script/lua_bind.h"

#include <list>
#include <memory>
#include <vector>

class TiXmlElement;
class TLevelData;
class TLRApprentice;
class TLROrder;
class TLRCarPlace;
class TLRCustomerPlace;
class TLRCustomerQueue;
class TLRTansy;

class TLRLevel : public Singleton<TLRLevel>, public ILoopLevel, public CV50::TLuaBindable {
public:
    static constexpr int kFlyTextLayer = 1000;

    // Builds the level of the player data's current level (see level.cpp for the order).
    TLRLevel();
    ~TLRLevel() override;

    // One frame of dt seconds of the game timer; 0 (the game paused) changes nothing.
    void Update(float dt) override;
    // The time has run out and no effect that holds the end back is alive.
    bool Finished() const override;

    // ---- locks ----
    void LockAll();
    void UnlockAll();
    void UnlockSource(eProduct product);
    void UnlockStation(eProduct product);
    // The n-th object of the kind in list order (from 1), or all of them for 0.
    void UnlockObjectID(eObjectID kind, unsigned number);
    // The seat at the index (file order, from 0): unlocked as it is, or only if it is empty or
    // only if a customer sits there (with both flags, either way); nothing beyond the seats.
    void UnlockPlace(unsigned index, bool ifEmpty, bool ifOccupied);

    // A fly text of the string-table key at the screen's centre, as the goal texts fly.
    void ShowMessage(const char* key);
    // Every seated customer who is not leaving gains d hearts (loses -d for d below 1); with the
    // queue flag the waiting line's guests too.
    void ChangeCustomersMood(int d, bool withQueue);
    void ChangeCustomersMood(int d) override { ChangeCustomersMood(d, true); }
    // Every seated guest who is not leaving loses two hearts; the waiting line is spared.
    // Published to Lua as "DirectorDecreaseMood" while the level lives.
    void DirectorDecreaseMood();
    // The player cancels: the heroine drops her task chain and stops.
    void DropChain() override;
    // A bonus the heroine collected with a dirty item: 1 hearts, 2 speed; others nothing.
    void ActivateBonus(int bonus);
    TLRTansy* GetTansy() const { return mTansy; }

    // The waiting customers cheer up at the jukebox's tune (once the queue joins the level) and
    // the mood-up sound plays.
    void JukeBoxIncMood();

    // ---- dish of the day and orders ----
    // One more portion reserved for a customer who changed the order; false when there is no
    // dish of the day or every remaining portion is reserved.
    bool ReserveDishOfTheDay();
    void FreeDishOfTheDay() { --mReserved; }
    bool CanChangeOrder() const;
    // The room's dish-of-the-day board is lit while some open order holds the dish of the day.
    void OrdersChanged();

    // ---- the mouse (level_input.cpp): every click reaches the restaurant through these ----
    // The point in screen pixels; each answers true (handled).
    bool OnMouseMove(const CV50::TPoint& point) override;
    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint& point) override;
    // The object under the cursor, or null.
    TLRObject* GetPointedObject() const { return mPointed; }
    // The seat, or the drive-through window while a car waits at it, under the cursor (kept
    // while the cursor moves over other objects), or null.
    TLRObject* GetHoveredPlace() const { return mHovered; }

    // ---- order highlighting (level_highlight.cpp) ----
    // The first source of the product blinks; false when there is none.
    bool HighLightSource(eProduct product);
    void ResetHighLight();
    // The sources of the order's products, else of their raw products, else the stations that
    // make what is still missing, the dish of the day and the minced meat it holds.
    void HighLightOrder(const TLROrder& order);
    // Called at the start of each frame: follows the hovered seat's waiting guest, or the
    // orders of the car at the hovered window.
    void UpdateHighLightOrders();

    // ---- objects by world (level_objects.cpp) ----
    // An object of the class at upgrade level n from "config/{world}/<name>.xml"'s "level<n>";
    // null, and nothing read, for n below 1; null with an "ERROR: " line naming the file and
    // element when either is missing.
    TLRObject* NewObject(const CV50::str& className, int level, const CV50::str& name);
    // A stove from the side ("center", "left", "right") of "config/{world}/o_stove.xml", then its
    // quality trigger as an object of its own.
    TLRObject* NewStove(int level, const CV50::str& side);
    void CreateGeneralObjects();
    void CreateObjectsLR();
    void CreateObjectsHH();
    void CreateObjectsSub();
    void CreateObjectsTT();
    void CreateObjectsGM();

    // Builds one seat per child of the level element's "places", in document order, at the
    // front of the object list; "type" 2 to 7 gives colours 1 to 6, any other colour 0.
    void Init();
    TLRCustomerQueue* GetQueue() const { return mQueue; }
    TLRApprentice* GetApprentice() const { return mApprentice; }
    TLRCarPlace* GetCarPlace() const { return mCarPlace; }
    // While set the player cannot pick up waiting guests.
    void SetDenyCustomersPickup(bool deny);
    void SetDenyCustomersOrder(bool deny);
    void SetDenyCustomersDecreaseMood(bool deny);
    // The queue's ForceCustomer.
    void ForceNextCustomer(int count);
    // The seats in file order (seat n at index n - 1).
    const std::vector<TLRCustomerPlace*>& GetSeats() const { return mSeats; }

    // Every object in update and hit-test order.
    const std::list<TLRObject*>& GetObjects() const { return mObjects; }
    iLRJukeBox* GetJukeBox() const { return mJukeBox; }
    iLRDishOfTheDay* GetDishOfTheDay() const { return mDishOfTheDay; }
    bool IsAllLocked() const { return mAllLocked; }
    // The seat is usable only because its guest waits to pay while the level is locked.
    bool OpenedForPaying(const TLRObject* object) const;
    bool IsGoalReached() const { return mGoalReached; }
    bool IsExpertReached() const { return mExpertReached; }
    int GetReservedPortions() const { return mReserved; }

private:
    // Appends an object the level owns.
    TLRObject* Append(std::unique_ptr<TLRObject> object);
    // The cook of the world from "o_granny.xml"'s "level<upgvegetplace>", its two order
    // triggers and its child objects.
    void CreateCook(const char* className, int number, eProduct trigger1, bool active1, eProduct trigger2,
                    bool active2);
    // Every chopping refills the minced-meat tray, when both were built.
    void LinkMeatChopper(TLRObject* chopper, TLRObject* mincedMeat);
    void ShowGoalText(const char* key, const char* sound);
    // The grab hand while a group is dragged, the open hand over a waiting guest, the arrow over
    // nothing, the pointing hand over an object.
    void UpdateCursor();
    // While the level is locked (a tutorial's step), a guest of an earlier lesson who comes to
    // pay can still be paid: its seat is usable while it waits to pay, and locked again after.
    void KeepPayersUsable();

    int mReserved = 0;
    std::list<TLRObject*> mObjects;
    std::vector<std::unique_ptr<TLRObject>> mOwned;
    bool mGoalReached = false;
    bool mExpertReached = false;
    iLRJukeBox* mJukeBox = nullptr;
    iLRDishOfTheDay* mDishOfTheDay = nullptr;
    bool mAllLocked = false;
    // The seats KeepPayersUsable unlocked; LockAll and UnlockAll forget them.
    std::vector<TLRCustomerPlace*> mPayersUnlocked;
    std::vector<TLRCustomerPlace*> mSeats;
    TLRCustomerQueue* mQueue = nullptr;
    TLRCarPlace* mCarPlace = nullptr;
    TLRTansy* mTansy = nullptr;
    TLRApprentice* mApprentice = nullptr;
    TLRObject* mPointed = nullptr;
    TLRObject* mHovered = nullptr;
    TLRObject* mHighlighted = nullptr;
    bool mClickCursor = false;
    bool mOpenCursor = false;
    bool mGrabCursor = false;
    bool mArrowCursor = false;
};
