// TPSLevel: one running level of the pirate ship (world 1). Built from the player data's current
// level element and the upgrades of the working record, it owns the room, the kitchen objects the
// upgrades and the level's flags allow, the seats, the drive-through window and the customer
// queue; it updates them in one fixed order every frame, counts the level time down, announces
// the goal and the expert score and says when the level is over. Every click reaches the
// restaurant through its mouse door (OnMouse*): a drag of a waiting group, or the object under
// the pointer. The tutorials lock and question it through the hooks of level_hooks.cpp. One live
// level at a time (Singleton); runs headless with an explicit frame time; main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/singleton.h"
#include "restaurant/loop_level.h"
#include "script/lua_bind.h"

#include <list>
#include <memory>
#include <vector>

class TLevelData;
class TPSCarPlace;
class TPSCook;
class TPSItemPlace;
class TPSMainSt;
class TPSTansy;
class TPSTansyApprentice;
class TPSCoffeeSt;
class TPSColaSt;
class TPSCustomerPlace;
class TPSCustomerQueue;
class TPSDishDaySupplySt;
class TPSGameObject;
class TPSHolderSt;
class TPSRoom01;
class TPSSupplySt;
class TPSTrashSt;
class TiXmlElement;

class TPSLevel : public Singleton<TPSLevel>, public ILoopLevel, public CV50::TLuaBindable {
public:
    static constexpr const char* kSupplyFile = "config/pirate_ship/o_supply_st.xml";
    // Below this much level time the first level's tutorial brings its second group in.
    static constexpr float kSecondGroupTime = 16.0f;

    // Builds the level of the player data's current level element (see level.cpp for the order).
    TPSLevel();
    ~TPSLevel() override;

    // Creates the seats from the level element's "places"; the constructor calls it.
    void Init();
    // Raises the working record's upgrades to the level element's flags; the constructor calls it.
    void InitLevelData();
    // What the level element makes of a record: the apprentice's points and the raised upgrades.
    static void InitRecord(TLevelData& record, const TiXmlElement* level);
    // One frame of dt seconds of the game timer; 0 (the game paused) changes nothing.
    void Update(float dt) override;
    // The time is up, no effect that holds the end back lives, nobody waits, sits or drives up,
    // and the heroine carries no dirty dish.
    bool Finished() const override;

    // ---- the mouse door (level_input.cpp); each answers true ----
    bool OnMouseMove(const CV50::TPoint& point) override;
    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint& point) override;
    void UpdateCursor();
    // The heroine's DropChain: she cancels her queued actions.
    void DropChain() override;
    // Switches the highlight of the objects that serve each component of the code.
    void HighLightOrder(int code, bool on);
    // The room's board glows while the dish of the day is still wanted.
    void UpdateHighlightDishDay();

    // Positive n gives hearts, otherwise takes -n, to the seated guests and the waiting line.
    void ChangeCustomersMood(int n) override;
    // Published to Lua as "DirectorDecreaseMood" while the level lives.
    void DirectorDecreaseMood();
    bool ReserveDishOfTheDay();
    void FreeDishOfTheDay();
    bool CanChangeOrder() const;

    // ---- tutorial queries (level_hooks.cpp) ----
    bool IsCustomerQueueEmpty() const;
    bool IsCustomerGrabbed() const;
    bool IsCarAppeared() const;
    bool IsCustomerSpawnRequiredLvl1() const;
    bool IsColaPreparing() const;
    bool IsColaReady() const;
    bool IsCustomerSitting() const;
    bool IsItemOrdered(int code) const;
    bool IsCustomerColorMatch() const;
    bool IsRequestingPhoto() const;
    bool CelebrityPowerUp() const;
    bool CustomersFinishedEating() const;
    bool CustomersPayed() const;
    bool CustomersGone() const;

    // ---- the galley's heroine, cook and main stations (level_hooks.cpp) ----
    int ItemsTansyHas_Count(bool cleanOnly) const;
    bool IsRawRight2Taken() const;
    bool IsIceTaken() const;
    bool IsVovarCooking() const;
    bool IsPizzaReady() const;
    bool IsRiceReady() const;
    bool IsMeatReady() const;
    bool IsLeftOperationRequested() const;
    bool IsRightOperationRequested() const;
    bool IsMainLeftEmpty() const;
    bool IsMainRightEmpty() const;
    void SetLockTakePizza(bool lock);
    void SetLockLeftSt(bool lock);
    void SetLockRightSt(bool lock);
    void SetLockTansy(bool lock);
    void SetLeftStDenyOverCook(bool deny);
    void SetRightStDenyOverCook(bool deny);
    void SetLeftStDenyLoseHeart(bool deny);
    void SetRightStDenyLoseHeart(bool deny);
    void SetDenyGrandmaHearts(bool deny);

    // ---- tutorial locks and switches (level_hooks.cpp); an absent object ignores the call ----
    void SetLockCustomerQueue(bool lock);
    void SetLockCookPizza(bool lock);
    void SetLockTrashbin(bool lock);
    void SetLockRawMeat(bool lock);
    void SetLockRawRice(bool lock);
    void SetLockBatter(bool lock);
    void SetLockCola(bool lock);
    void SetLockIce(bool lock);
    void SetLockDessert(bool lock);
    void SetLockDishDay(bool lock);
    void SetLockAll(bool lock);
    void SetLockCustomers(bool lock);
    void SetLockPayingCustomers(bool lock);
    void SetLockEatingCustomers(bool lock);
    void SetLockDirtyPlates(bool lock);
    // The first n seats in file order, whether or not they hold a guest.
    void SetLockCustomerPlaces(bool lock, int n);
    void SetLockCustomersInQueue(bool lock, int n);
    void SetCustomersDenyOrder(bool deny);
    void SetCustomersDenyDecreaseMood(bool deny);
    void SetDessertCustomerWantDessert(bool want);
    void ForceNextCustomer(int n);
    void RemovePlanks();

    // While set the level time stands still; the tutorials set and clear it.
    bool mTimeStopped = false;

    // Every object in update and hit-test order: the seats (last seat first), the room, the
    // kitchen in creation order, the window, the queue.
    const std::list<TPSGameObject*>& GetObjects() const { return mObjects; }
    // The seats in file order.
    const std::vector<TPSCustomerPlace*>& GetSeats() const { return mSeats; }
    TPSCustomerQueue* GetQueue() const { return mQueue; }
    TPSCarPlace* GetCarPlace() const { return mCarPlace; }
    TPSRoom01* GetRoom() const { return mRoom; }
    TPSCoffeeSt* GetCoffee() const { return mCoffee; }
    TPSColaSt* GetLeftCola() const { return mLeftCola; }
    TPSTrashSt* GetTrash() const { return mTrash; }
    TPSTansy* GetTansy() const { return mTansy; }
    TPSCook* GetCook() const { return mCook; }
    TPSTansyApprentice* GetApprentice() const { return mApprentice.get(); }
    TPSGameObject* GetHovered() const { return mHovered; }
    TPSGameObject* GetOrderSource() const { return mOrderSource; }
    // The order codes now highlighted (0: none).
    int GetHighlighted(int i) const { return mHighlighted[i]; }
    bool IsGoalAnnounced() const { return mGoalAnnounced; }
    bool IsExpertAnnounced() const { return mExpertAnnounced; }
    int GetReservations() const { return mReservations; }

private:
    // Appends an object the level owns; null is skipped (a missing configuration).
    template <class T>
    T* Append(std::unique_ptr<T> object);
    void CreateKitchen(const TLevelData& record);
    void LinkApprentice(const TLevelData& record);
    void ClearOrderSource();
    static void SetLock(TPSGameObject* object, bool lock);

    std::list<TPSGameObject*> mObjects;
    std::vector<std::unique_ptr<TPSGameObject>> mOwned;
    int mReservations = 0;
    bool mClickCursor = false;
    bool mOpenCursor = false;
    bool mGrabCursor = false;
    bool mArrowCursor = false;
    bool mGoalAnnounced = false;
    bool mExpertAnnounced = false;
    TPSRoom01* mRoom = nullptr;
    TPSTansy* mTansy = nullptr;
    TPSCook* mCook = nullptr;
    TPSMainSt* mLeftMain[2] = {};
    TPSMainSt* mRightMain[3] = {};
    TPSItemPlace* mItemPlace[2] = {};
    TPSCoffeeSt* mCoffee = nullptr;
    TPSTrashSt* mTrash = nullptr;
    TPSCustomerQueue* mQueue = nullptr;
    TPSSupplySt* mRawCentre[2] = {};
    TPSSupplySt* mRawRight[3] = {};
    TPSSupplySt* mRawLeft[3] = {};
    TPSColaSt* mLeftCola = nullptr;
    TPSColaSt* mRightCola = nullptr;
    TPSSupplySt* mIce = nullptr;
    TPSSupplySt* mDessert = nullptr;
    TPSSupplySt* mSnack = nullptr;
    TPSSupplySt* mSauce[2] = {};
    TPSSupplySt* mBatter = nullptr;
    TPSHolderSt* mHolder[2] = {};
    TPSDishDaySupplySt* mDishDay = nullptr;
    TPSGameObject* mOrderSource = nullptr;
    std::unique_ptr<TPSTansyApprentice> mApprentice;
    TPSCarPlace* mCarPlace = nullptr;
    std::vector<TPSCustomerPlace*> mSeats;
    TPSGameObject* mHovered = nullptr;
    int mHighlighted[3] = {};
};
