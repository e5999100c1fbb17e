// TLRLevel: one running restaurant level of worlds 2 to 6. Built from the player data's current
// level element and the world's configuration files, it owns every object of the restaurant,
// updates them in list order each frame, keeps the level clock, announces the goal and the
// expert goal, and decides when the level is over. The tutorial and the developer keys act on
// the whole restaurant through its locks and mood broadcasts; while the level lives, Lua's
// "DirectorDecreaseMood" upsets its seated guests. What it shares with the pirate ship's level
// (the start, the seats, the shared frame steps, the end test, the moods, the reservations and
// the mouse) is TLevelBase's (restaurant/level_base.h); this class adds worlds 2 to 6's kitchens,
// tutorial locks, jukebox and seat picking. One live level at a time (Singleton); main thread.
#pragma once
#include "core/str.h"
#include "framework/singleton.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/level_base.h"
#include "restaurant/object.h"

#include <list>
#include <memory>
#include <vector>

class TiXmlElement;
class TLevelData;
class TLRApprentice;
class TLROrder;
class TLRCarPlace;
class TLRCustomer;
class TLRCustomerPlace;
class TLRCustomerQueue;
class TLRPlaceHolder;
class TLRRoom01;
class TLRTansy;

// Worlds 2 to 6's classes the shared level rules (TLevelBase) run over.
struct sLRLevelFamily {
    using TObject = TLRObject;
    using TSeat = TLRCustomerPlace;
    using TQueue = TLRCustomerQueue;
    using TCarPlace = TLRCarPlace;
    using THeroine = TLRTansy;
    using TCustomer = TLRCustomer;
    using TPlaceHolder = TLRPlaceHolder;
    static bool Hit(TLRObject& object, const CV50::TPoint& point) { return object.HitTest(point); }
    // Movement effects, flying images and plates and quality marks do not hold the end back.
    static bool EffectsHoldEnd();
};

extern template class TLevelBase<sLRLevelFamily>;

class TLRLevel : public Singleton<TLRLevel>, public TLevelBase<sLRLevelFamily> {
public:
    static constexpr int kFlyTextLayer = 1000;

    // Builds the level of the player data's current level (see level.cpp for the order).
    TLRLevel();
    ~TLRLevel() override;

    // One frame of dt seconds of the game timer; 0 (the game paused) changes nothing.
    void Update(float dt) override;

    // ---- locks ----
    void LockAll();
    void UnlockAll();
    void UnlockSource(eProduct product);
    void UnlockStation(eProduct product);
    // The n-th object of the kind in list order (from 1), or all of them for 0.
    void UnlockObjectID(eObjectID kind, unsigned number);
    // What each of those unlocks: the sources of the product, the stations making it, the n-th
    // object of the kind (all for 0); empty when the level built none.
    std::vector<TLRObject*> SourcesOf(eProduct product) const;
    std::vector<TLRObject*> StationsOf(eProduct product) const;
    std::vector<TLRObject*> ObjectsOf(eObjectID kind, unsigned number) const;
    // The seat at the index (file order, from 0): unlocked as it is, or only if it is empty or
    // only if a customer sits there (with both flags, either way); nothing beyond the seats.
    void UnlockPlace(unsigned index, bool ifEmpty, bool ifOccupied);

    // A fly text of the string-table key at the screen's centre, as the goal texts fly.
    void ShowMessage(const char* key);
    // A bonus the heroine collected with a dirty item: 1 hearts, 2 speed; others nothing.
    void ActivateBonus(int bonus);

    // The waiting customers cheer up at the jukebox's tune (once the queue joins the level) and
    // the mood-up sound plays.
    void JukeBoxIncMood();

    // ---- orders ----
    // The room's dish-of-the-day board is lit while some open order holds the dish of the day.
    void OrdersChanged();
    // (level_orders.cpp) The first order the guests and cars may place that the kitchen as built
    // cannot make, named as a need the level misses.
    void CheckOrders() override;

    // ---- the mouse (level_input.cpp) on top of the shared door ----
    // The point in screen pixels; each answers true (handled).
    bool OnMouseMove(const CV50::TPoint& point) override;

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
    // The world's kitchen as its plan lists it (restaurant/kitchen_plan.h): world 2
    // CreateObjectsLR, 3 CreateObjectsHH, 4 CreateObjectsSub, 5 CreateObjectsTT, 6 CreateObjectsGM;
    // any other world builds none.
    void CreateKitchen(int world);
    // The objects of every world, then wired: the jukebox, the dish of the day on the room's
    // board, the trash bin.
    void CreateGeneralObjects();
    // The objects of worlds 2 to 6; each first calls CreateGeneralObjects, and wires the world's
    // meat chopper where it has one.
    void CreateObjectsLR();
    void CreateObjectsHH();
    void CreateObjectsSub();
    void CreateObjectsTT();
    void CreateObjectsGM();

    TLRApprentice* GetApprentice() const { return mApprentice; }
    // While set the player cannot pick up waiting guests.
    void SetDenyCustomersPickup(bool deny);
    void SetDenyCustomersOrder(bool deny);
    void SetDenyCustomersDecreaseMood(bool deny);
    // The queue's ForceCustomer.
    void ForceNextCustomer(int count);
    iLRJukeBox* GetJukeBox() const { return mJukeBox; }
    iLRDishOfTheDay* GetDishOfTheDay() const { return mDishOfTheDay; }
    TLRRoom01* GetRoom() const { return mRoom; }
    bool IsAllLocked() const { return mAllLocked; }
    // The seat is usable only because its guest waits to pay while the level is locked.
    bool OpenedForPaying(const TLRObject* object) const;

private:
    // A press on a button runs it.
    bool Press(TLRObject* object) override;
    std::optional<int> DishOfTheDayPortions() const override;
    class TKitchenBuilder;
    // CreateGeneralObjects, then the world's own objects from the plan.
    void CreateWorldObjects(int world);

    // The cook of the world from "o_granny.xml"'s "level<upgvegetplace>", its two order
    // triggers and its child objects; null when not built.
    TLRObject* CreateCook(const char* className, int number, eProduct trigger1, bool active1, eProduct trigger2,
                    bool active2);
    // Every chopping refills the minced-meat tray, when both were built.
    void LinkMeatChopper(TLRObject* chopper, TLRObject* mincedMeat);
    // While the level is locked (a tutorial's step), a guest of an earlier lesson who comes to
    // pay can still be paid: its seat is usable while it waits to pay, and locked again after.
    void KeepPayersUsable();

    TLRRoom01* mRoom = nullptr;
    iLRJukeBox* mJukeBox = nullptr;
    iLRDishOfTheDay* mDishOfTheDay = nullptr;
    bool mAllLocked = false;
    // The seats KeepPayersUsable unlocked; LockAll and UnlockAll forget them.
    std::vector<TLRCustomerPlace*> mPayersUnlocked;
    TLRApprentice* mApprentice = nullptr;
    TLRObject* mHighlighted = nullptr;
};
