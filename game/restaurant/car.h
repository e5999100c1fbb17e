// TLRCar: a guest who comes by car to the drive-through window. The customer queue builds it
// from the schedule's car line (SetCustomerType, SetColor, SetOrder per order, Init,
// SetState(kDriveIn)), updates it every frame and deletes it once it is gone. It drives in along
// the window file's curve, shows its orders in its own bubble (TLRCarCloud), loses a heart per
// slice of its kind's patience while it waits, takes the dishes and coffee the heroine hands
// over, pays per dish, and drives off happy when all is served or angry when its hearts run
// out. The guest sits in the car with its kind's seated pictures, tinted with its colour. The
// window (TLRCarPlace) rings the bell for its gongs and sets its mood guard. Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
#include "restaurant/customer.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <array>
#include <memory>
#include <vector>

class TBezierFunctionUnion;
class TLRCarCloud;
class TLRDish;
class TSynchroAnimatedSprite;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
} // namespace CV50

class TLRCar : public TLRObject, public TGraphSyncObject {
public:
    enum eState : int {
        kDriveIn = 0,
        kAtWindow = 1,
        kGlad = 2, // the happy reaction; the interrupted state comes back after it
        kLeaveHappy = 3,
        kLeaveAngry = 4,
        kGone = 5, // the queue deletes the car
        kCreated = 6,
        kPictureRows = 5
    };
    static constexpr int kMaxHearts = 10;
    // Where the money and delivery texts of a hand-over start, and the offsets of the two rows.
    static constexpr float kFlyTextX = 630.0f, kFlyTextY = 140.0f;
    // Where the penalty of a car leaving angry shows.
    static constexpr float kPenaltyX = 660.0f, kPenaltyY = 140.0f;

    TLRCar();
    ~TLRCar() override;

    eObjectID GetObjectID() const override { return kObjectCar; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    // Only at the window and unlocked; the point against the window file's "bbox".
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    // The offset from the window stop.
    void SetPosition(const CV50::TVec2& offset) override;
    // The mask shows the guest's frame.
    void GraphicsSync() override;

    // ---- set up by the queue ----
    void SetCustomerType(int kind);
    int GetCustomerType() const { return mKind; }
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // An empty order is dropped.
    void SetOrder(const TLROrder& order);
    // Reads the kind's timings and values, the window file and the pictures; a missing kind
    // element is reported and its values read as 0.
    void Init();

    // ---- states and mood ----
    int GetState() const { return mState; }
    // Ignored while the game is paused.
    void SetState(int state);
    // One step of the drive curve; true while it goes on.
    bool Appear(float dt);
    bool Disappear(float dt);
    // Shows the orders in the bubble; the cooking manager learns them the first time.
    void MakeOrder();
    // The heroine offers a dish; true when the car takes it (and pays for it).
    bool PutCustomerOrder(const TLRDish& dish);
    void IncreaseMood(int hearts, bool quiet);
    void DecreaseMood(int hearts);
    void JukeBoxIncMood();
    void UpdateStateCase();
    void ChangeTexture();
    void UpdateAnger();
    void UpdateHearts(float dt);
    void SetOrderBlink(bool on);
    bool IsOrderBlinking() const;
    // Whether a gong (or the arrival, or an angry departure) rang since the last call.
    bool IsGongReady();

    int GetMood() const { return mHearts; }
    int GetMoodCase() const { return mMoodCase; }
    int GetHeartsGained() const { return mHeartsGained; }
    float GetServiceTime() const { return mServiceTime; }
    float GetWindowTime() const { return mWindowTime; }
    const std::vector<TLROrder>& GetOrders() const { return mOrders; }
    TLRCarCloud& GetCloud() const { return *mCloud; }
    const std::shared_ptr<CV50::TSprite>& GetBodySprite() const { return mBody; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetGuestSprite() const { return mGuest; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetHeartsSprite() const { return mHeartsSprite; }
    bool IsAngryFlashPending() const { return mAngryFlash; }

    // Written by the heroine: 0 before she offers her first hand's dish, 1 once it was taken.
    int mFlyTextRow = 0;
    // Written by the window: while set the car loses no hearts.
    bool mMoodGuard = false;

private:
    using TPictures = std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kPictureRows>;
    static constexpr int kRisingHearts = 3;
    static constexpr float kHeartPause = 0.2f;

    void EnterState(int state);
    // The state, or the one the happy reaction interrupted.
    int EffectiveState() const { return mState == kGlad ? mPrevState : mState; }
    bool GuestPlaying() const;
    void LeaveRecord();
    void ShowSprites(bool show);
    static void PlaySound(const char* name);

    sTimeInterval mPatience;
    sTimeInterval mGongInterval;
    std::unique_ptr<TBezierFunctionUnion> mDrive;
    TPictures mPictures;
    TPictures mMasks;
    std::shared_ptr<CV50::TAnimatedSprite> mGuest;
    std::shared_ptr<TSynchroAnimatedSprite> mMask;
    std::shared_ptr<CV50::TAnimatedSprite> mSteamLeft, mSteamRight;
    std::shared_ptr<CV50::TSprite> mBody;
    std::shared_ptr<CV50::TSprite> mBack;
    CV50::TVec2 mFlyTextOffsets[2] = {CV50::TVec2(10, 40), CV50::TVec2(10, 110)};
    int mState = kCreated;
    int mPrevState = kCreated;
    int mMoodCase = 0;
    int mKind = 0;
    CV50::TVec2 mMoodOff, mGuestOff, mBackOff, mCloudOff, mSteamOff;
    float mSteamRotation = 0;
    CV50::TVec2 mWindowStop;
    std::shared_ptr<CV50::TAnimatedSprite> mHeartsSprite;
    int mHearts = kMaxHearts;
    int mCoffeeMood1 = 0, mCoffeeMood2 = 0, mJukeboxMood = 0, mPoweredJukeboxMood = 0, mFastServiceMood = 0;
    int mPendingHearts = 0;
    float mHeartDelay = 0;
    float mDeliverWindow = 0;
    std::unique_ptr<TLRCarCloud> mCloud;
    std::vector<TLROrder> mOrders;
    Poly mHitBox;
    bool mReactionSound = true;
    bool mGongPending = false;
    int mSteamFrame = -1;
    int mAngrySteamFrame = 0, mVeryAngrySteamFrame = 0;
    bool mAngryFlash = false;
    bool mOrdersRegistered = false;
    eCustomerColor mColor = kColorRed;
    float mServiceTime = 0;
    float mWindowTime = 0;
    int mHeartsGained = 0;
};
