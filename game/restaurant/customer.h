// TLRCustomer: a guest of the restaurants of worlds 2 to 6, from appearing at the head of the
// waiting line to leaving its table. Its kind picks its timings, mood rules, offsets and
// pictures from "config/{world}/c_customers.xml" and its hit boxes from
// "config/c_customers_boxes.xml" (customer_config.cpp); its colour tints its clothes. It shows
// itself through a sprite tree (customer.cpp), lives through states 0 to 30 with a mood in
// hearts by the rules both restaurants share (TCustomerBase, restaurant/customer_base.h) plus its
// own entries and photo (customer_states.cpp), and orders, eats and pays (customer_orders.cpp).
// The queue builds a guest with SetCustomerType, SetColor, Init and SetState(0); its group and
// then its seat update it. Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
#include "restaurant/customer_base.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <array>
#include <memory>

class TBezierFunctionUnion;
class TLRCloud;
class TLRCustomerItem;
class TLRDish;
class TLRDishVisual;
class TSynchroAnimatedSprite;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

// The kind, 0 to 8: element "customer%02d" (kind + 1) of both configuration files.
enum eCustomer : int {
    kCustomerPhone = 3,      // makes noise at its neighbours
    kCustomerReorders = 4,   // may order two more times, pays the smallest tip
    kCustomerPlain = 6,      // never tinted, may order once more, pays the best tip
    kCustomerCelebrity = 7,  // has its photo taken with a neighbour
    kCustomerCelebrityF = 8, // makes happy noise at its neighbours
    kCustomerKinds = 9
};

// The colour of the guest's clothes, shown by tinting the masks.
enum eCustomerColor : int {
    kColorGray = 0, // a VIP: leaving angry costs the VIP penalty
    kColorRed = 1,
    kColorGreen = 2,
    kColorBlue = 3,
    kColorYellow = 4,
    kColorPurple = 5,
    kColorTurquoise = 6
};

class TLRCustomer : public TLRObject, public TGraphSyncObject, public TCustomerBase {
public:
    // The one eating state of worlds 2 to 6 beside the common ones; 16 and 18 are never entered.
    static constexpr int kEatDonut = 17;

    TLRCustomer();
    ~TLRCustomer() override;

    eObjectID GetObjectID() const override { return kObjectCustomer; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point) override;
    // Whether the point lies within the figure's outline as the boxes file draws it (seated or
    // standing): where a press finds the guest when the drawn pixels cannot be read. Changes
    // nothing (HitTest also greets the pointer).
    bool InOutline(const CV50::TPoint& point) const;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void GraphicsSync() override {}

    // ---- configuration (customer_config.cpp) ----
    // Reads the kind's configuration once, after SetCustomerType and SetColor; a missing kind
    // element, interval or click area is a fault of the build (outside one it reads as 0).
    void Init();
    // Reads what a guest of the kind cannot do without (Init's faults) as the level is built,
    // before any guest of the kind comes.
    static void JudgeKind(int kind);
    // The kind's click areas in the boxes' file: standing, and seated.
    static constexpr const char* kBoxes[2] = {"bbox_stand", "bbox_sit"};
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // The tint of a colour as three channels; false for a value outside 0 to 6.
    static bool ColorTint(int colour, float rgb[3]);
    using TCustomerBase::ColorTint;

    // ---- appearance (customer.cpp) ----
    void SetScale(float scale);

    // ---- states and mood (customer_states.cpp) ----
    void JukeBoxIncMood();
    void StartCustomerPhoto(bool, CV50::TVec2);
    void StartCelebrityPhoto();
    // The heroine takes the photo of a guest in one.
    void PhotoShot();
    TLRCustomer* GetNeighbourUp() const { return static_cast<TLRCustomer*>(mNeighbourUp); }
    TLRCustomer* GetNeighbourDown() const { return static_cast<TLRCustomer*>(mNeighbourDown); }

    // ---- orders (customer_orders.cpp) ----
    const TLROrder& GetOrder() const;
    void SetOrderBlink(bool on);
    void ChangeOrder();
    void FreeDishDayOrder();
    void MakeOrder();
    // What the heroine hands over (possibly nothing); true when the guest took it or paid.
    bool PutCustomerOrder(const TLRDish& dish);
    // Whether the guest waits at the table for that dish (the one their bubble shows).
    bool WaitsFor(const TLRDish& dish) const;
    // The dirty plate or glass taken from the table in states 26 to 28, else the empty order.
    TLROrder GetDirtyItem();

    TLRCloud& GetCloud() const { return *mCloud; }
    TLRDishVisual& GetPlate() const { return *mPlate; }
    TLRCustomerItem& GetItem() const { return *mItem; }
    const CV50::TVec2& GetCloudOffset() const { return mCloudOff; }

    // Set by the queue, the group and the seats.
    TLROrder mOrder;
    TLROrder mSecondOrder;
    TLROrder mDayDishOrder;
    // True while this guest holds a reserved portion of the dish of the day: only that portion is
    // given back, never one for a guest whose own order merely is the same dish.
    bool mDishDayReserved = false;

private:
    // customer.cpp
    CV50::TVec2 CustomerPosition() override { return mPos; }
    int CustomerColor() const override { return mColor; }
    void PlaceBubble() override;
    TLRScoreSys* Scores() const override;
    bool EntersWhilePaused(int state) const override { return state == kAppear; }
    float HeartDraw() override;

    // customer_states.cpp
    void EnterOwnState(int state) override;
    void UpdateNeighbourLinks() override;
    void UpdateTable(float dt) override;
    void PlaceHandItem() override;
    bool DenyOrderStopsReading() const override { return true; }
    bool KeepsMood() const override;
    void EmitNoise() override;
    void StartPhotoWith(TCustomerBase& partner, bool partnerIsDown) override;
    void PlacePhotoStep();
    void LeavePhotoPlace() override;
    void OnPhotoTaken() override;
    void HideBubble() override;
    void ClearBubble() override;

    // customer_orders.cpp
    void EnterEating(int state, sTimeInterval& interval);
    void EndMeal() override;
    void DropOrder() override;
    bool HasDirtyDish() const override;
    bool TableCleared() override;
    void OrderAgain();
    void OnBonusOpening() override;

    // ---- configuration ----
    int mJukeboxPoints = 0, mPoweredJukeboxPoints = 0;
    Poly mBBoxStand, mBBoxSit;

    // ---- appearance ----
    std::unique_ptr<TLRCloud> mCloud;
    std::unique_ptr<TLRDishVisual> mPlate;
    std::unique_ptr<TLRCustomerItem> mItem;
    eCustomerColor mColor = kColorRed;

    // ---- orders ----
    bool mReordered = false;
    bool mLastOrder = false;
};
