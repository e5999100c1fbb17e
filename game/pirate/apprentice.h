// TPSTansyApprentice: the heroine's apprentice on the pirate ship. Nobody clicks him: while the
// level record's apprentice is working he plans his own work from the components that orders
// still need (the kitchen processor's list, less what the stations, warmers, cook and heroine
// already have), fetches raw items for the fryers and grills, fills drinks at the cola taps and
// answers the stations' tool requests; when his time is up he finishes his round and walks off
// the deck. He walks and exchanges with twins of the heroine's rules (four slots, the first two
// his hands), reads "tansy" of "config/{world}/c_tansy.xml" and the level's walk grid.
// His working day and walk are TApprenticeErrands (restaurant/apprentice_errands.h). The level
// builds him, gives him his kitchen (SetKitchen), registers the seats and the car place, and
// updates him before every other object. Main thread only.
#pragma once
#include "pirate/game_object.h"
#include "pirate/item.h"
#include "restaurant/apprentice_errands.h"
#include "restaurant/depth_layers.h"

#include <array>
#include <list>
#include <memory>

class TPSMainSt;
class TPSTansy;

class TPSTansyApprentice : public TPSGameObject, public TApprenticeErrands<TPSTansyApprentice, TPSGameObject> {
public:
    // Where he waits for work, and where he goes off duty.
    static constexpr CV50::TPoint kHomeCell{61, 36};
    static constexpr CV50::TPoint kInactiveCell{69, 36};

    // The kitchen objects he works with; any may be null.
    struct sKitchen {
        TPSGameObject* leftCola = nullptr; // the only tap when there is one
        TPSGameObject* rightCola = nullptr;
        std::array<TPSMainSt*, 2> left{};
        std::array<TPSMainSt*, 3> right{};
        std::array<TPSGameObject*, 2> holders{};
        TPSGameObject* rawLeft = nullptr;  // "raw_left_1"
        TPSGameObject* rawRight = nullptr; // "raw_right_1"
        TPSGameObject* batter = nullptr;   // "batter_1"
        TPSGameObject* cook = nullptr;
        TPSTansy* tansy = nullptr;
    };

    // Null when the heroine's configuration is missing (reported by TPSTansy::Config).
    static std::unique_ptr<TPSTansyApprentice> Create();
    explicit TPSTansyApprentice(const TiXmlElement* config);
    ~TPSTansyApprentice() override;

    int GetObjectID() const override { return kPSApprentice; }
    void Update(float dt) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetLayer(int layer) override;

    void SetKitchen(const sKitchen& kitchen) { mKitchen = kitchen; }
    void AddCustomerPlace(TPSGameObject* place);
    // The level's upgrade ("upgapprentice" 1): he works "upg_apprentice_time" from now on.
    void UseUpgradedDuration() { mWorkTime = mUpgradedDuration; }

    // ---- planning and walking ----
    // Appends a non-null object to the work queue (not while locked with a target).
    void AddObject(TPSGameObject* object);
    // Not null, not planned yet, not the target, and ready for him.
    bool CanBeQueued(TPSGameObject* object) const;
    void PrepareQueue();
    void Action();
    // Something in either hand.
    bool Holding() const;

    // ---- exchange: the heroine's rules over four slots A, B (his hands), C, D ----
    bool ProcessObject(TPSGameObject* object, sPSItemInfo& a, sPSItemInfo& b, sPSItemInfo& c, sPSItemInfo& d,
                       bool checkOnly);
    bool TakeItem(sPSItemInfo& a, sPSItemInfo& b, sPSItemInfo& c, sPSItemInfo& d, sPSItemInfo offered);
    static bool Stackable(const sPSItemInfo& base, const sPSItemInfo& offered);
    // Only each holder's first order counts; an order of 0 is not passed over first.
    bool ItemIsOrdered(int sum);
    sPSItemInfo GetItem(int hand) const;

    // ---- what tests and the level look at ----
    void SetHand(int hand, const sPSItemInfo& item);

private:
    static bool Ready(TPSGameObject* object);
    static bool IsActive();
    void SyncHands(const sPSItemInfo& a, const sPSItemInfo& b);
    void PlaceHands();

    sKitchen mKitchen;
    std::array<std::unique_ptr<TPSItem>, 2> mHands;
    std::list<TPSGameObject*> mOrderHolders;
    float mUpgradedDuration = 0;

    CV50::TVec2 mBodyOffset;
    std::array<std::array<CV50::TVec2, 2>, 5> mHandOffsets{}; // as TPSTansy::tHandOffsets
    TDepthLayers mLayers;
};
