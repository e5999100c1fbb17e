// TPSCarPlace: the pirate ship's drive-through window, the object the player clicks to serve the
// car outside. The heroine walks to it and hands over what the car ordered. It shows the gong
// that rings when a car arrives and the planks that board the window up until level 6, and
// takes the planks off with a fade when the level or a tutorial opens the window. The car
// belongs to the customer queue; every operation looks at the queue's car at that moment.
// Its layout is "c_car_window" of "config/{world}/c_car_window.xml". Main thread only.
#pragma once
#include "pirate/game_object.h"

#include <memory>

class TBezierFunctionUnion;
class TPSCar;
class TPSCustomerQueue;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TPSCarPlace : public TPSGameObject {
public:
    // The window is boarded up before this level.
    static constexpr unsigned kOpeningLevel = 6;

    explicit TPSCarPlace(TPSCustomerQueue* queue);
    ~TPSCarPlace() override;

    int GetObjectID() const override { return kPSCarPlace; }
    void Init() override;
    void Update(float dt) override;
    // Never before level 6, nor while locked.
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    bool SetItem(sPSItemInfo item) override;
    sPSItemInfo GetItem() override;
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;

    TPSCar* GetCar() const;
    sPSItemInfo GetItem2();
    sPSItemInfo GetItem3();
    bool FindItem(int code) const;
    void SetOrderBlink(bool on);
    void RemovePlanks();
    void UpdateBellPlanks(float dt);

    bool IsAnimating() const { return mAnimating; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetBell() const { return mBell; }
    const std::shared_ptr<CV50::TSprite>& GetPlanks() const { return mPlanks; }

private:
    TPSCustomerQueue* mQueue;
    sBounds mWindowArea;
    std::shared_ptr<CV50::TAnimatedSprite> mBell;
    std::shared_ptr<CV50::TSprite> mPlanks;
    bool mAnimating = false;
    bool mBoardsSoundPending = false;
    std::unique_ptr<TBezierFunctionUnion> mBellCurve;
    std::unique_ptr<TBezierFunctionUnion> mPlanksCurve;
};
