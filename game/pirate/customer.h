// TPSCustomer: one guest of the pirate ship's restaurant (world 1), from fading in at the
// waiting line until its seat deletes it. It keeps a state (0 to 30), a mood of 0 to 10 hearts
// that patience ticks lower and good service raises, an order as an item code of the pirate
// kitchen, its meal, its payment with an optional power-up, and its reactions to noisy and
// famous neighbours. Its kind ("customer%02d" of "config/{world}/c_customers.xml" and
// "config/c_customers_boxes.xml") gives its timings, offsets and pictures; its colour tints its
// clothes.
// The queue builds it (SetCustomerType, order fields, SetColor, the group's AddCustomer, Init,
// SetState(0)); its group updates it while it waits, its seat once it sits. Files:
// customer.cpp (pictures and placement), customer_config.cpp (configuration),
// customer_states.cpp (the ship's own entries, reactions and photo), customer_orders.cpp (orders,
// meals, items); the rules both restaurants share are TCustomerBase's (restaurant/customer_base.h).
// Main thread only.
#pragma once
#include "core/random.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
#include "pirate/game_object.h"
#include "restaurant/customer_base.h"

#include <array>
#include <memory>

class TBezierFunctionUnion;
class TPSCloud;
class TPSCustomerItem;
class TPSPlate;
class TSynchroAnimatedSprite;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

class TPSCustomer : public TPSGameObject, public TGraphSyncObject, public TCustomerBase {
public:
    // The ship's own eating states beside the common ones.
    static constexpr int kEatSuperChili = 16, kEatSnack = 17, kEatYoghurt = 18;
    static constexpr float kBigScale = 1.28f;
    // Delivered codes match an order modulo this (higher places carry no meaning for orders).
    static constexpr int kOrderModulo = 10000000;

    TPSCustomer();
    ~TPSCustomer() override;

    int GetObjectID() const override { return kPSCustomer; }
    void Init() override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    // What the heroine hands over, through the seat; true when the guest acted on it.
    bool SetItem(sPSItemInfo item) override;
    // What the guest shows or offers: its order, money or its dirty dish.
    sPSItemInfo GetItem() override;
    void SetScale(float scale) override;
    void SetColor(int colour) override;
    // Places every picture; withTable also places the plate, the money and the power-up.
    virtual void SetPosition(const CV50::TVec2& position, bool withTable);
    void GraphicsSync() override;
    using TPSGameObject::SetPosition;
    using TPSGameObject::GetPosition;

    // ---- kind and looks (customer.cpp, customer_config.cpp) ----
    void SetCustomerPictureLayer(int layer);
    // The picture folder and configuration element of a kind.
    static CV50::str Folder(int kind);
    static CV50::str ElementName(int kind);
    // Reads what a guest of the kind cannot do without (Init's faults of the kind: its element,
    // its intervals, its click areas) as the level is built, before any guest of the kind comes.
    static void JudgeKind(int kind);

    // ---- neighbours and the photo (customer_states.cpp) ----
    TPSCustomer* GetNeighbourUp() const { return static_cast<TPSCustomer*>(mNeighbourUp); }
    TPSCustomer* GetNeighbourDown() const { return static_cast<TPSCustomer*>(mNeighbourDown); }
    void StartCustomerPhoto(bool partnerIsDown, CV50::TVec2 celebrityPosition);
    void StartCelebrityPhoto();

    // ---- orders (customer_orders.cpp) ----
    // A big guest in a good mood orders once more after its meal: the draw (0 to kSecondOrders -
    // 1) gives the item.
    static constexpr int kSecondOrders = 3;
    static int SecondOrder(int draw);
    void MakeOrder();
    // Swaps the order for the dish of the day while the level can still promise a portion.
    void ChangeOrder();
    // Gives the promised portion back (the dish was served, or the guest left without it).
    void FreeDishDayOrder();
    void MakePlate();
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const;

    TPSCloud& GetCloud() const { return *mCloud; }
    TPSPlate& GetPlate() const { return *mPlate; }
    TPSCustomerItem& GetHandItem() const { return *mItem; }
    CV50::TAnimatedSprite& GetMoodSprite() const { return *mMood; }
    CV50::TAnimatedSprite& GetMoneySprite() const { return *mMoney; }
    CV50::TAnimatedSprite& GetBonusSprite() const { return *mBonusPicture; }
    const sTimeInterval& GetStandWait() const { return mStandWait; }
    const CV50::TVec2& GetSeatOffset() const { return mSeatOff; }
    const CV50::TVec2& GetCloudOffset() const { return mCloudOff; }

    // Written by the queue, the group, the seat and the level.
    int mOrder = 0;
    int mDayDishOrder = 0;
    bool mDessertWaitFrozen = false;

private:
    // customer.cpp
    CV50::TVec2 CustomerPosition() override { return GetPosition(); }
    int CustomerColor() const override { return mColor; }
    void PlaceBubble() override;
    TLRScoreSys* Scores() const override;
    bool EntersWhilePaused(int) const override { return false; }
    float HeartDraw() override;
    void PlaceHandItem() override;

    // customer_states.cpp
    void EnterOwnState(int state) override;
    void UpdateNeighbourLinks() override;
    void UpdateTable(float dt) override;
    bool DenyOrderStopsReading() const override { return false; }
    bool DessertWaitRuns() const override { return !mDessertWaitFrozen; }
    void EmitNoise() override;
    void StartPhotoWith(TCustomerBase& partner, bool partnerIsDown) override;
    void LeavePhotoPlace() override;
    void HideBubble() override;
    void ClearBubble() override;

    // customer_orders.cpp
    void EnterEating(sTimeInterval& interval);
    void EndMeal() override;
    void DropOrder() override;
    bool TakePayment();
    bool TakeClearing(const sPSItemInfo& item);
    bool HasDirtyDish() const override;
    bool TableCleared() override { return GetItem().code == 0; }

    // ---- configuration ----
    TPSGameObject::sBounds mBBoxStand, mBBoxSit;

    // ---- owned parts ----
    std::unique_ptr<TPSCloud> mCloud;
    std::unique_ptr<TPSPlate> mPlate;
    std::unique_ptr<TPSCustomerItem> mItem;

    // ---- state ----
    bool mOrderRegistered = false;
    // A portion of the dish of the day is promised to this guest.
    bool mDishDayReserved = false;
    bool mDoubleOrderDone = false;
    CV50::TRandom mRandom;
};
