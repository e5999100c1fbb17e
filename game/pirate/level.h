// TPSLevel: one running level of the pirate ship (world 1). Built from the player data's current
// level element and the upgrades of the working record, it owns the room, the kitchen objects the
// upgrades and the level's flags allow, the seats, the drive-through window and the customer
// queue; it updates them in one fixed order every frame, counts the level time down, announces
// the goal and the expert score and says when the level is over. Every click reaches the
// restaurant through its mouse door (OnMouse*): a drag of a waiting group, or the object under
// the pointer. The tutorials lock and question it through the hooks of level_hooks.cpp. One live
// level at a time (Singleton); runs headless with an explicit frame time; main thread only. What
// it shares with worlds 2 to 6's level (the start, the seats, the shared frame steps, the end
// test, the moods, the reservations and the mouse) is TLevelBase's (restaurant/level_base.h).
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/singleton.h"
#include "pirate/game_object.h"
#include "restaurant/level_base.h"
#include "restaurant/level_sources.h"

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
class TPSCustomer;
class TPSCustomerPlace;
class TPSCustomerQueue;
class TPSPlaceHolder;
class TPSDishDaySupplySt;
class TPSHolderSt;
class TPSRoom01;
class TPSSupplySt;
class TPSTrashSt;
class TiXmlElement;

// The ship's classes the shared level rules (TLevelBase) run over.
struct sPSLevelFamily {
    using TObject = TPSGameObject;
    using TSeat = TPSCustomerPlace;
    using TQueue = TPSCustomerQueue;
    using TCarPlace = TPSCarPlace;
    using THeroine = TPSTansy;
    using TCustomer = TPSCustomer;
    using TPlaceHolder = TPSPlaceHolder;
    static bool Hit(TPSGameObject& object, const CV50::TPoint& point);
    // Moving pictures and quality marks do not hold the end back; flying plates do.
    static bool EffectsHoldEnd();
};

extern template class TLevelBase<sPSLevelFamily>;

class TPSLevel : public Singleton<TPSLevel>, public TLevelBase<sPSLevelFamily> {
public:
    static constexpr const char* kSupplyFile = levelSources::kShipSupply.mFile;
    // Below this much level time the first level's tutorial brings its second group in.
    static constexpr float kSecondGroupTime = 16.0f;

    // Builds the level of the player data's current level element (see level.cpp for the order).
    TPSLevel();
    ~TPSLevel() override;

    // Raises the working record's upgrades to the level element's flags; the constructor calls it.
    void InitLevelData();
    // What the level element makes of a record: the apprentice's points and the raised upgrades.
    static void InitRecord(TLevelData& record, const TiXmlElement* level);
    // One frame of dt seconds of the game timer; 0 (the game paused) changes nothing.
    void Update(float dt) override;
    // (level_orders.cpp) The first order the guests and cars may place that the galley as built
    // cannot make, named as a need the level misses.
    void CheckOrders() override;

    // ---- the mouse (level_input.cpp) on top of the shared door; answers true ----
    bool OnMouseMove(const CV50::TPoint& point) override;
    // Switches the highlight of the objects that serve each component of the code.
    void HighLightOrder(int code, bool on);
    // The room's board glows while the dish of the day is still wanted.
    void UpdateHighlightDishDay();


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
    // The schedule's next car now; a kind (0 or above) in place of the scheduled one's.
    void ForceNextCar(int kind = -1);
    void RemovePlanks();

    // Set and cleared by the tutorials: while time is stopped the day is held (TDayClock: the
    // level time and every timer that runs on the day stand), unless the running frame awaits
    // the day's own work (the kitchen cooking or asking, a guest or a car arriving, a service
    // played out), which cannot come while the day stands; a frame that leaves that work to the
    // player awaits it once the player has acted in it.
    bool mTimeStopped = false;
    bool mAwaitsTheDay = false;

    // The object list's order: the seats (last seat first), the room, the kitchen in creation
    // order, the window, the queue.
    TPSRoom01* GetRoom() const { return mRoom; }
    TPSCoffeeSt* GetCoffee() const { return mCoffee; }
    TPSColaSt* GetLeftCola() const { return mLeftCola; }
    TPSTrashSt* GetTrash() const { return mTrash; }
    TPSCook* GetCook() const { return mCook; }
    TPSTansyApprentice* GetApprentice() const { return mApprentice.get(); }
    // The order codes now highlighted (0: none).
    int GetHighlighted(int i) const { return mHighlighted[i]; }

private:
    // The apprentice learns the seats and the window; the opening level of the expert story
    // opens the window without its planks.
    void SeatsBuilt() override;
    std::optional<int> DishOfTheDayPortions() const override;
    void CreateKitchen(const TLevelData& record);
    void LinkApprentice(const TLevelData& record);
    // The hovered place is forgotten and the codes it lit go dark.
    void ClearHoveredPlace();
    static void SetLock(TPSGameObject* object, bool lock);

    TPSRoom01* mRoom = nullptr;
    TPSCook* mCook = nullptr;
    TPSMainSt* mLeftMain[2] = {};
    TPSMainSt* mRightMain[3] = {};
    TPSItemPlace* mItemPlace[2] = {};
    TPSCoffeeSt* mCoffee = nullptr;
    TPSTrashSt* mTrash = nullptr;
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
    TPSDishDaySupplySt* mDishOfTheDay = nullptr;
    std::unique_ptr<TPSTansyApprentice> mApprentice;
    int mHighlighted[3] = {};
};
