// TPSCar: the guest who orders from a car at the pirate ship's drive-through window. The queue
// creates it from a car entry of the schedule (type, colour, up to three ordered items), runs it
// every frame and deletes it once it has driven away. It drives in along "config/curves/fx_car.xml",
// waits at the window with its order in a car bubble, loses a heart per patience step, takes
// the ordered items the heroine hands over at the window (paying for each, the last with a tip)
// and drives off happy, or angry once its hearts are gone. It is never clicked itself.
// Main thread only.
#pragma once
#include "core/random.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
#include "pirate/game_object.h"

#include <array>
#include <list>
#include <memory>

class TBezierFunctionUnion;
class TPSCarCloud;
class TSynchroAnimatedSprite;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
} // namespace CV50

class TPSCar : public TPSGameObject, public TGraphSyncObject {
public:
    enum eState : int { kArrive = 0, kWait = 1, kGlad = 2, kLeaveHappy = 3, kLeaveAngry = 4, kGone = 5, kCreated = 6 };
    static constexpr int kPictureRows = 6;
    static constexpr int kMaxHearts = 10;

    TPSCar();
    ~TPSCar() override;

    int GetObjectID() const override { return kPSCustomer; }
    void Init() override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint&, const CV50::TDrawSpec&) override { return false; }
    void SetLayer(int layer) override;
    // An item handed over at the window; true when the car took it.
    bool SetItem(sPSItemInfo item) override;
    // The first ordered item while the car waits, else empty.
    sPSItemInfo GetItem() override;
    // Relative to the car's place at the window.
    void SetPosition(const CV50::TVec2& offset) override;
    void SetColor(int colour) override;
    void GraphicsSync() override;

    void SetCustomerType(int type) { mType = type; }
    // Appends an ordered item; the bubble shows the first three.
    void AddOrder(int code) { mOrders.push_back(code); }
    sPSItemInfo GetItem2();
    sPSItemInfo GetItem3();
    void MakeOrder();
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const;
    bool IsGongReady();
    void SetState(int state);
    int GetState() const { return mState; }
    int GetOldState() const { return mOldState; }
    void IncreaseMood(int points, bool quiet);
    void DecreaseMood(int points);
    void UpdateStateCase();
    void ChangeTexture();
    int GetHearts() const { return mHearts; }
    int GetMoodCase() const { return mMoodCase; }
    bool FindItem(int code) const;
    const std::list<int>& GetOrders() const { return mOrders; }
    TPSCarCloud& GetCloud() const { return *mCloud; }
    CV50::TSprite& GetCarSprite() const { return *mCar; }
    CV50::TAnimatedSprite& GetBody() const { return *mBody; }

    // Set by the window: 1 when this item follows one from the heroine's first hand.
    int mBothHands = 0;
    bool mDenyDecreaseMood = false;

private:
    void UpdateAnger();
    void UpdateHearts(float dt);
    bool Drive(const char* xCurve, const char* yCurve, float dt);
    void ExitRecord();

    sTimeInterval mSitWait;
    sTimeInterval mGong;
    std::unique_ptr<TBezierFunctionUnion> mCurve;
    std::array<std::shared_ptr<CV50::TAnimatedTexture>, kPictureRows * 3> mBodyTextures;
    std::array<std::shared_ptr<CV50::TAnimatedTexture>, kPictureRows * 3> mMaskTextures;
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<TSynchroAnimatedSprite> mMask;
    std::shared_ptr<CV50::TAnimatedSprite> mSteamLeft, mSteamRight, mMood;
    std::shared_ptr<CV50::TSprite> mCar;
    CV50::TVec2 mScoreOffsets[2] = {CV50::TVec2(10, 40), CV50::TVec2(10, 110)};
    int mState = kCreated;
    int mOldState = kCreated;
    int mMoodCase = 0;
    int mType = 0;
    CV50::TVec2 mMoodOffset, mCustomerOffset, mCloudOffset, mSteamOffset;
    float mSteamRotation = 0;
    CV50::TVec2 mCarPos;
    int mHearts = kMaxHearts;
    int mCoffeePoints1 = 0, mCoffeePoints2 = 0, mFastServicePoints = 0;
    int mHeartEffects = 0;
    float mEffectTimer = 0;
    float mDeliverIncTime = 0;
    std::unique_ptr<TPSCarCloud> mCloud;
    std::list<int> mOrders;
    bool mGongReady = false;
    bool mHappySound = true;
    int mSitAngrySteamFrame = 0, mSitVeryAngrySteamFrame = 0;
    bool mRestoreAfterAnger = false;
    CV50::TRandom mRandom;
    bool mOrderRegistered = false;
    float mTimeTotal = 0, mTimeQueue = 0, mTimeMenu = 0, mTimeDish = 0, mTimeDessert = 0, mTimePay = 0;
    int mHeartsGained = 0;
};
