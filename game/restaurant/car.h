// TLRCar: a guest who comes by car to the drive-through window. The customer queue builds it
// from the schedule's car line (SetCustomerType, SetColor, SetOrder per order, Init,
// SetState(kDriveIn)), updates it every frame and deletes it once it is gone. It drives in along
// the window file's curve, shows its orders in its own bubble (TLRCarCloud), loses a heart per
// slice of its kind's patience while it waits, takes the dishes and coffee the heroine hands
// over, pays per dish, and drives off happy when all is served or angry when its hearts run
// out. The window (TLRCarPlace) rings the bell for its gongs and sets its mood guard. The rules
// it shares with the pirate ship's car are TCarGuest's (car_guest.h); here are the restaurants':
// orders of products, the car's back and hit polygon, the jukebox, the shared generator for the
// rising hearts, and mood rules that look through a happy reaction at the state it interrupted.
// Main thread only.
#pragma once
#include "core/vec.h"
#include "restaurant/car_guest.h"
#include "restaurant/customer.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <memory>
#include <vector>

class TLRCarCloud;
class TLRDish;

class TLRCar : public TLRObject, public TCarGuest {
public:
    TLRCar();
    ~TLRCar() override;

    eObjectID GetObjectID() const override { return kObjectCar; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override { StepCar(dt); }
    // Only at the window and unlocked; the point against the window file's "bbox".
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    // The offset from the window stop.
    void SetPosition(const CV50::TVec2& offset) override;

    // ---- set up by the queue ----
    void SetCustomerType(int kind);
    int GetCustomerType() const { return mType; }
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // An empty order is dropped.
    void SetOrder(const TLROrder& order);
    // Reads the kind's timings and values, the window file and the pictures; a missing kind
    // element or interval is a fault of the build (outside one it reads as 0).
    void Init();
    // Reads what a car of the kind cannot do without (Init's faults of the kind) as the level is
    // built, before any car of the kind comes.
    static void JudgeKind(int kind);

    void MakeOrder() override;
    // The heroine offers a dish; true when the car takes it (and pays for it).
    bool PutCustomerOrder(const TLRDish& dish);
    void JukeBoxIncMood();
    void SetOrderBlink(bool on);

    const std::vector<TLROrder>& GetOrders() const { return mOrders; }
    TLRCarCloud& GetCloud() const { return *mCloud; }

private:
    void DriveTo(const CV50::TVec2& offset) override { SetPosition(offset); }
    CV50::TVec2 CarPosition() override { return mPos; }
    int TintColour() override { return mColor; }
    ICarBubble& Bubble() const override;
    void DropOrders() override;
    TLRScoreSys* Scores() override;
    float HeartDraw() override;
    // Through a happy reaction, the state it interrupted.
    int GuardState() const override { return mState == kGlad ? mOldState : mState; }
    void ShowSprites(bool show) override;

    std::shared_ptr<CV50::TSprite> mBack;
    CV50::TVec2 mBackOffset;
    int mJukeboxPoints = 0, mPoweredJukeboxPoints = 0;
    std::unique_ptr<TLRCarCloud> mCloud;
    std::vector<TLROrder> mOrders;
    Poly mHitBox;
    bool mOrderRegistered = false;
    eCustomerColor mColor = kColorRed;
};
