// TPSTansy: the heroine of the pirate ship (world 1). The player's clicks queue objects for her
// (AddObject); she walks the world's walk grid to each in turn and exchanges items with it in
// her two hands: the object first takes what it can use, otherwise she takes its item into the
// hand that best suits the orders waiting at the seats and the car window. Every frame she
// replays her visits on copies of her hands and makes blink the orders she is about to serve.
// Her numbers, poses, hand offsets and depth layers come from "config/{world}/c_tansy.xml",
// her walkable cells from the current level's path element of the player data.
// tansy.cpp: set-up, queue, walking, poses; tansy_exchange.cpp: the hands and the exchange.
// One per level, built and owned by the level; main thread only.
#pragma once
#include "framework/time_interval.h"
#include "framework/walk_grid.h"
#include "pirate/game_object.h"
#include "pirate/item.h"
#include "restaurant/fading_hint.h"
#include "restaurant/heroine_walk.h"
#include "restaurant/level_sources.h"

#include <array>
#include <list>
#include <memory>

class TPSCarPlace;
class TSpriteText;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

class TPSTansy : public TPSGameObject, public THeroineWalk<TPSTansy, TPSGameObject> {
public:
    // Poses: standing and the four walks.
    enum ePose : int { kStand = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };
    static constexpr const char* kFile = levelSources::kShipHeroine.mFile;
    static constexpr const char* kRoot = levelSources::kShipHeroine.mRoot;
    // Where she starts.
    static constexpr CV50::TPoint kStartCell = TWalkGrid::HeroineStart(1);
    static constexpr const char* kTakeSound = "audio/sfx/game/tansy_take.ogg";
    static constexpr const char* kPowerUpSound = "audio/sfx/game/tansy_take_power_up.ogg";

    // The world's file with its element "tansy"; null, with an "ERROR: " line naming both, when
    // either is missing.
    static const TiXmlElement* Config();
    // Null when the configuration is missing (reported by Config).
    static std::unique_ptr<TPSTansy> Create();
    explicit TPSTansy(const TiXmlElement* config);
    ~TPSTansy() override;

    int GetObjectID() const override { return kPSTansy; }
    // Walks, or acts on the target she has reached, or starts the next visit of her queue.
    void Update(float dt) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetLayer(int layer) override;
    // Removes from the apprentice's wanted codes what her hands already carry.
    void FilterApprenticeList(std::list<int>& wanted) override;

    // The heroine's upgrade level of the working record: above 1 dirty dishes fly to the bin,
    // at 3 she walks at the upgraded speed.
    void Upgrade();

    // ---- the level's links ----
    // The seats, then the car place, whose orders she serves; null is ignored.
    void AddCustomerPlace(TPSGameObject* place);
    void SetCarPlace(TPSCarPlace* carPlace) { mCarPlace = carPlace; }
    void SetTrashBin(TPSGameObject* bin) { mTrashBin = bin; }

    // ---- click queue, path and actions (tansy.cpp) ----
    // A click on an unlocked object joins the queue (a null one only renumbers the marks). While
    // she is locked with a target (a tutorial's step), a click on what she is already bound for
    // is ignored, so a double click does not repeat the step's one action; a click ahead on
    // another object the step leaves usable is taken, as a person means it.
    void AddObject(TPSGameObject* object);
    // Empties the queue (the target stays) and its marks.
    void FalseCheckpoint();
    void Move(float dt);
    // Exchanges with the target she stands at; a failed exchange empties the queue.
    void Action();
    void SetState(int pose);
    int GetState() const { return mPose; }

    // ---- hands and exchange (tansy_exchange.cpp) ----
    bool HasItem(int code) const;
    // A hand holds a dirty plate or a dirty glass.
    bool HaveDirtyItems() const;
    // Hand 0 or 1; any other hand gives the empty record.
    sPSItemInfo GetItem(int hand) const;
    // Hands holding something; with noDirty a dirty glass or plate is not counted.
    int ItemCount(bool noDirty) const;
    // The order test: the order is the sum, or each of the sum's sauce, centre, ten-thousands
    // and thousands digits is 0 or the order's.
    static bool DoCheckItemIsOrdered(int order, int sum);
    // Whether some seat or the car waits for a dish the sum can still become (never the plate).
    bool ItemIsOrdered(int sum);
    // Whether the offered record may join the base record in one hand.
    static bool Stackable(const sPSItemInfo& base, const sPSItemInfo& offered);
    // The record as a hand display holds it: a dish always carries its plate.
    static void WithPlate(sPSItemInfo& item);
    // Takes the offered record into the hand that suits the orders best; false when refused.
    bool TakeItem(sPSItemInfo& first, sPSItemInfo& second, sPSItemInfo offered);
    // Whether some order still needs the raw item (12, 15 or 16) cooked.
    bool OrdersContainRawItem(int raw) { return OrdersNeedRaw(mOrderHolders, raw); }
    // The same over any list of order holders (the apprentice keeps its own).
    static bool OrdersNeedRaw(const std::list<TPSGameObject*>& holders, int raw);
    // The exchange with an object on the two hand records. With checkOnly only the records
    // change: no object, display, sound or effect is touched.
    bool ProcessObject(TPSGameObject* object, sPSItemInfo& first, sPSItemInfo& second, bool checkOnly);
    // The seats (and the car) whose orders she holds or will hold after her visits blink.
    void SetOrdersBlink();
    void BlinkOn(int code);
    void BlinkOff(int code);
    // Every seated guest gains the hearts.
    void IncreaseMood(int hearts);
    // "hands_full" above her head for its display time.
    void ShowFullHandsFeedback();

    // ---- what tests and the level look at ----
    // Sets a hand directly (tests, and the tutorials' prepared hands).
    void SetHand(int hand, const sPSItemInfo& item);
    TPSItem& GetHandDisplay(int hand) const { return *mHands[size_t(hand & 1)]; }
    const std::shared_ptr<TSpriteText>& GetFullHandsText() const { return mFullHands.text; }

    // Her fast-cook power-up asks the level to speed up every fryer and grill; the level
    // clears it once it has done so.
    bool mFastCookRequest = false;

private:
    // What an exchange does beyond the two records, done only when not checking.
    struct sEffects {
        bool clearObject = false;     // the object's item was taken
        int bonus = 0;                // power-up of the taken item
        int flyToBin = 0;             // dirty code thrown to the bin from afar
        const char* sound = nullptr;
        bool holderSwap = false;      // the holder takes hand 1's record in exchange
        sPSItemInfo holderTakes;
    };
    bool Exchange(TPSGameObject* object, sPSItemInfo& first, sPSItemInfo& second, bool checkOnly, sEffects& effects);
    // The food holder's item when the holder refused her hands; true when an item moved.
    bool ExchangeWithHolder(const sPSItemInfo& held, sPSItemInfo& first, sPSItemInfo& second, sEffects& effects);
    void Apply(TPSGameObject* object, const sEffects& effects);
    void ShowFlyText(const char* key);
    // The hand displays take the records that differ from theirs.
    void SyncHands(const sPSItemInfo& first, const sPSItemInfo& second);
    // The wanted codes of an order holder (seat or car place).
    void WantedCodes(TPSGameObject* holder, std::list<int>& codes);
    static void SetHolderBlink(TPSGameObject* holder, bool on);
    bool Accelerated() const;
    void PlaceHands();

    std::array<std::unique_ptr<TPSItem>, 2> mHands;
    std::list<TPSGameObject*> mOrderHolders;
    TPSCarPlace* mCarPlace = nullptr;
    TPSGameObject* mTrashBin = nullptr;

    TFadingHint mFullHands;

    std::array<std::shared_ptr<CV50::TAnimatedTexture>, 15> mPoses;
    int mPose = kStand;

};
