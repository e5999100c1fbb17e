// TLRTansy: the heroine of the restaurants of worlds 2 to 6, the player's figure. She walks the
// world's walk grid ("config/levels/path<world>.xml") to the objects the player clicks, in the
// order of her task chain, and acts on each by its kind with her two hands: she takes products
// from sources and stations, puts raw products into stations, combines dishes by the cooking
// manager's rules, serves the seated guests, clears their tables and collects their money.
// After every change of her chain or of the open orders she replays the chain on a second pair
// of hands (the forecast) and makes every guest blink whose order she holds or will hold. Her
// numbers, hand offsets and depth layers come from "config/{world}/c_tansy.xml".
// tansy.cpp: configuration, walking, poses and power-ups; tansy_tasks.cpp: the task chain.
// One per level, built and owned by the level; main thread only.
#pragma once
#include "framework/time_interval.h"
#include "framework/walk_grid.h"
#include "restaurant/fading_hint.h"
#include "restaurant/heroine_walk.h"
#include "restaurant/dish.h"
#include "restaurant/dish_visual.h"
#include "restaurant/object.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TiXmlElement;
class TSpriteText;
class TLRCarPlace;
class TLRCustomerPlace;
class TLRStation;
class TLRTrashbin;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

class TLRTansy : public TLRObject, public THeroineWalk<TLRTansy, TLRObject> {
public:
    // Poses: standing, the four walks, and playing the jukebox until its tune is over.
    enum ePose : int { kStand = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kNoPose = 5, kJukebox = 6 };
    static constexpr const char* kTakeSound = "audio/sfx/game/tansy_take.ogg";

    // Fills her walk grid from the player data's path element, reads her file, stands her at her
    // start and subscribes her to the cooking manager's orders-changed event.
    TLRTansy();
    // Leaves the event and takes her sprites out of the sprite holder.
    ~TLRTansy() override;

    eObjectID GetObjectID() const override { return kObjectTansy; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectTansy; }
    // Walks, or acts on the target she has reached, or starts on the next object of her chain.
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Never hit: a click never selects her.
    bool HitTest(const CV50::TPoint&) override { return false; }

    // Reads "config/{world}/c_tansy.xml" (a missing file is reported and reads as zeros).
    void Init();
    // The heroine's upgrade level: above 1 dirty items fly to the bin, at 3 she runs faster.
    void Upgrade();
    // Walks along her path for dt seconds.
    void Move(float dt);
    // Sets the pose and its picture; the level sets 0 when the jukebox's tune is over.
    void SetState(int pose);
    int GetState() const { return mPose; }

    // ---- task chain (tansy_tasks.cpp) ----
    // A click on an eligible object joins the chain and the markers are renumbered. While she
    // is locked with a target (a tutorial's step), a click on what she is already bound for is
    // ignored, so a double click does not repeat the step's one action; a click ahead on another
    // object the step leaves usable is taken, as a person means it.
    void AddObject(TLRObject* object);
    // An action failed: the rest of the chain is dropped.
    void FalseCheckpoint();
    // Acts on the target she has reached.
    void Action();
    // Acts on one object with her hands, or in forecast on the forecast hands changing no
    // object (but the stations' Update(0)); true when she did something.
    bool ProcessObject(TLRObject* object, bool forecast);
    bool ProcessCustomer(TLRCustomerPlace* seat, bool forecast);
    // Offers both hands to the car at the window in one action (never in forecast).
    bool ProcessCarPlace(TLRCarPlace* window, bool forecast);
    bool ProcessStation(TLRStation* station, bool forecast);
    bool TakeFromStation(TLRStation* station, bool forecast);
    // Whether the chili shaker may spice the dish: not empty, not spiced, no drink, dessert,
    // snack or dirty item, and something spicy.
    bool CanTakeChili(const TLRDish& dish) const;
    // Keeps a single held dish in hand 0 (the forecast hands too) and redraws the hands.
    void UpdateDishes();
    // A hand holds exactly a dirty plate or a dirty glass.
    bool HaveDirtyItems() const;
    // Removes from the order every product her hands hold.
    void FilterProducts(TLROrder& order) const;
    // A seat (or, later, the drive-through window) whose guest may blink.
    void AddCustomerPlace(TLRObject* place);
    void SetTrashBin(TLRTrashbin* trashbin) { mTrashBin = trashbin; }
    // The handler of the orders-changed event: the guests whose order she holds or will hold
    // blink.
    void UpdateOrdersBlink();
    void ResetOrdersBlink();
    void Blink(const TLROrder& order);

    // ---- power-ups ----
    // Runs faster for "speed_bonus_time" seconds.
    void SpeedUp();
    // Every seated guest who is not leaving gains four hearts.
    void HeartUp();
    // Shows the "hands_full" hint above her for its display time.
    void ShowHint();

    // ---- what tests and the bot look at ----
    const TLRDish& GetHand(int hand) const { return mHands[hand & 1]; }
    const TLRDish& GetForecastHand(int hand) const { return mForecast[hand & 1]; }
    // Sets a hand directly (tests, and the tutorial's prepared hands).
    void SetHand(int hand, const TLRDish& dish);
    const std::shared_ptr<TSpriteText>& GetFullHandsText() const { return mFullHands.text; }
    const TLRDishVisual& GetHandVisual(int hand) const { return mHandVisuals[hand & 1]; }

private:
    // A visit failed with both hands full, at something that had a dish or product to give.
    bool FailedForFullHands(const TLRObject* target) const;
    // The hands being worked on: the real ones or the forecast's.
    std::array<TLRDish, 2>& Hands(bool forecast) { return forecast ? mForecast : mHands; }
    // Takes the product of a source, a product place, a blender or the minced meat.
    bool PickUp(TLRObject* object, eProduct product, bool forecast);
    bool ProcessHolder(TLRObject* object, bool forecast);
    bool ProcessDishOfTheDay(TLRObject* object, bool forecast);
    bool ProcessChili(TLRObject* object);
    void ClearDirtyTable(TLRCustomerPlace* seat, std::array<TLRDish, 2>& hands);
    void CompleteTutorialSteps();
    void PlayTakeSound();
    void ShowFlyText(const char* key);
    // The help caller's gauge is full: she runs faster.
    static bool ApprenticeGaugeFull();
    // Fast while the speed power-up runs or the apprentice's gauge is full.
    bool Accelerated() const;
    void PlaceHands();

    std::array<std::shared_ptr<CV50::TAnimatedTexture>, 15> mPoses;
    int mPose = kNoPose;

    std::list<TLRObject*> mOrderHolders;
    TLRTrashbin* mTrashBin = nullptr;
    std::array<TLRDish, 2> mHands;
    std::array<TLRDish, 2> mForecast;
    std::array<TLRDishVisual, 2> mHandVisuals;
    // While set, hand compaction waits: a hand-over that offers both hands in turn sets it.
    bool mHoldDishes = false;

    TFadingHint mFullHands;
};
