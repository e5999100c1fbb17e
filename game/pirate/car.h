// TPSCar: the guest who orders from a car at the pirate ship's drive-through window. The queue
// creates it from a car entry of the schedule (type, colour, up to three ordered items), runs it
// every frame and deletes it once it has driven away. It drives in along "config/curves/fx_car.xml",
// waits at the window with its order in a car bubble, loses a heart per patience step, takes
// the ordered items the heroine hands over at the window (paying for each, the last with a tip)
// and drives off happy, or angry once its hearts are gone. It is never clicked itself. The rules
// it shares with the restaurants' car are TCarGuest's (restaurant/car_guest.h); here are the
// ship's: item codes, its bubble and score system, and its own generator for the rising hearts.
// Main thread only.
#pragma once
#include "core/random.h"
#include "pirate/game_object.h"
#include "restaurant/car_guest.h"

#include <list>
#include <memory>

class TPSCarCloud;

class TPSCar : public TPSGameObject, public TCarGuest {
public:
    TPSCar();
    ~TPSCar() override;

    int GetObjectID() const override { return kPSCustomer; }
    void Init() override;
    // Reads what a car of the kind cannot do without (Init's faults of the kind) as the level is
    // built, before any car of the kind comes.
    static void JudgeKind(int kind);
    void Update(float dt) override { StepCar(dt); }
    bool HitTest(const CV50::TPoint&, const CV50::TDrawSpec&) override { return false; }
    void SetLayer(int layer) override;
    // An item handed over at the window; true when the car took it.
    bool SetItem(sPSItemInfo item) override;
    // The first ordered item while the car waits, else empty.
    sPSItemInfo GetItem() override;
    // Relative to the car's place at the window.
    void SetPosition(const CV50::TVec2& offset) override;
    void SetColor(int colour) override;

    void SetCustomerType(int type) { mType = type; }
    // Appends an ordered item; the bubble shows the first three.
    void AddOrder(int code) { mOrders.push_back(code); }
    sPSItemInfo GetItem2();
    sPSItemInfo GetItem3();
    void MakeOrder() override;
    void SetOrderBlink(bool on);
    bool FindItem(int code) const;
    const std::list<int>& GetOrders() const { return mOrders; }
    TPSCarCloud& GetCloud() const { return *mCloud; }

private:
    void DriveTo(const CV50::TVec2& offset) override { SetPosition(offset); }
    CV50::TVec2 CarPosition() override { return GetPosition(); }
    int TintColour() override { return GetColor(); }
    ICarBubble& Bubble() const override;
    void DropOrders() override;
    TLRScoreSys* Scores() override;
    float HeartDraw() override;

    std::unique_ptr<TPSCarCloud> mCloud;
    std::list<int> mOrders;
    CV50::TRandom mRandom;
    bool mOrderRegistered = false;
};
