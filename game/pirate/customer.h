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
// customer_states.cpp (states, mood, reactions), customer_orders.cpp (orders, meals, items).
// Main thread only.
#pragma once
#include "core/random.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
#include "pirate/game_object.h"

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

class TPSCustomer : public TPSGameObject, public TGraphSyncObject {
public:
    enum eState : int {
        kAppear = 0,
        kLeaveLine = 1,
        kWait = 2,
        kOver = 3,
        kOverEnd = 4,
        kStandGlad = 5,
        kDirectorNoise = 6,
        kPreview = 8,
        kGlad = 9,
        kReadMenu = 10,
        kWaitOrder = 11,
        kWaitDessert = 12,
        kEatDessert = 13,
        kEatDish = 14,
        kEatChili = 15,
        kEatSuperChili = 16,
        kEatSnack = 17,
        kEatYoghurt = 18,
        kDrink = 19,
        kNoise = 20,
        kHearNoise = 21,
        kHearHearts = 22,
        kPhoto = 23,
        kPay = 25,
        kLeaveHappy = 26,
        kLeaveAngry = 27,
        kGoneDirty = 28,
        kGone = 29,
        kCreated = 30,
        kPictureRows = 30 // states with pictures: 0 to 29
    };
    // Kinds with their own behaviour.
    enum eKind : int { kNoisy = 3, kBig = 6, kCelebrity = 7, kCelebrityF = 8 };
    static constexpr int kMaxHearts = 10;
    static constexpr float kFadeSpeed = 5.1f;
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

    // ---- kind and looks (customer.cpp, customer_config.cpp) ----
    void SetCustomerType(int kind);
    int GetCustomerType() const { return mType; }
    void ChangeTexture();
    void SetCustomerPictureLayer(int layer);
    void SetLeftDir(bool left);
    bool IsLeftDir() const { return mLeftDir; }
    bool Appear(float dt);
    bool Disappear(float dt);
    void ShowMood(bool show);
    void UpdateHearts(float dt);
    void UpdateAnger();
    // The tint of a colour 0 to 6; false for any other.
    static bool ColorTint(int colour, CV50::TColor& tint);
    // The picture folder and configuration element of a kind.
    static CV50::str Folder(int kind);
    static CV50::str ElementName(int kind);

    // ---- states and mood (customer_states.cpp) ----
    void SetState(int state);
    int GetState() const { return mState; }
    int GetOldState() const { return mOldState; }
    void RestoreOldState();
    void UpdateStateCase();
    int GetMoodCase() const { return mMoodCase; }
    // Pointer over the group: 2 becomes 3; leaving it: 3 becomes 4.
    void SetOver(bool over);
    void IncreaseMood(int points, bool quiet);
    void DecreaseMood(int points);
    void DirectorDecreaseMood();
    bool DirectorNoiseStarted() const { return mDirectorNoise; }
    void DirectorNoiseProcessed() { mDirectorNoise = false; }
    int GetHearts() const { return mHearts; }
    void SetNeighbourUp(TPSCustomer* neighbour);
    void SetNeighbourDown(TPSCustomer* neighbour);
    TPSCustomer* GetNeighbourUp() const { return mNeighbourUp; }
    TPSCustomer* GetNeighbourDown() const { return mNeighbourDown; }
    void ReceiveNoise();
    void ReceiveHappyNoise();
    void UpdateCellGuy(float dt);
    void UpdateCelebrityFemale(float dt);
    void UpdateCelebrityMale(float dt);
    void StartCustomerPhoto(bool partnerIsDown, CV50::TVec2 celebrityPosition);
    void StartCelebrityPhoto();

    // ---- orders (customer_orders.cpp) ----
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
    CV50::TAnimatedSprite& GetBody() const { return *mBody; }
    CV50::TAnimatedSprite& GetMoodSprite() const { return *mMood; }
    CV50::TAnimatedSprite& GetMoneySprite() const { return *mMoney; }
    CV50::TAnimatedSprite& GetBonusSprite() const { return *mBonusPicture; }
    int GetPrice() const { return mPrice; }
    int GetEatState() const { return mEatState; }
    bool IsBonusShown() const { return mBonusShown; }
    const sTimeInterval& GetStandWait() const { return mStandWait; }
    const CV50::TVec2& GetSeatOffset() const { return mSeatOff; }
    const CV50::TVec2& GetCloudOffset() const { return mCloudOff; }

    // Written by the queue, the group, the seat and the level.
    int mLine = 0;
    int mOrder = 0;
    int mDayDishOrder = 0;
    bool mWantsDessert = false;
    bool mCountsPenalty = true;
    bool mHappySound = true;
    bool mMoodFrozen = false;
    bool mDenyDecreaseMood = false;
    bool mDenyOrder = false;
    bool mDessertWaitFrozen = false;
    int mBonus = 0;
    int mGroupSize = 0;

private:
    using TPictures = std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kPictureRows>;

    // customer.cpp
    void SetAlpha(float alpha, bool withSteam);
    bool IsSeated() const { return mState > 7; }
    void PlaceHandItem();
    void ShowBonusPicture();
    void AnimateBonus(TBezierFunctionUnion& curve, float dt);

    // customer_config.cpp
    void LoadPictures(const CV50::str& folder);
    void SetPictureRow(int state, const CV50::str& folder, const char* content, const char* angry, const char* veryAngry);

    // customer_states.cpp
    void EnterState(int state);
    void StepState(float dt);
    void SaveOldState();
    int EffectiveState() const;
    void PatienceTick(sTimeInterval& interval, float dt);
    bool BodyPlaying() const;
    void AddTimes(float dt);
    void LeaveWhenNoHearts();
    void Penalty();
    void ExitRecord(bool fromLine);
    void MakeNoise(float dt);
    void StepPhoto(float dt);
    TPSCustomer* PhotoPartner() const;
    void ClearBubble();
    void IncreaseMoodQuietly(int points);

    // customer_orders.cpp
    void EnterEating(sTimeInterval& interval);
    void EndMeal();
    bool TakePayment();
    bool TakeClearing(const sPSItemInfo& item);
    void TakePhoto();
    bool HasDirtyDish() const;

    // ---- configuration ----
    sTimeInterval mStandWait, mSitWait, mSitRead, mDessertWait, mEatDessertTime, mEatDishTime, mEatYoghurtTime,
        mEatDrinkTime, mEatDonutTime, mEatChiliTime, mEatSuperChiliTime, mNoiseDelay, mNoiseActive, mPhotoActive;
    TPictures mBodyAnims;
    TPictures mMaskAnims;
    float mApprenticeReadMenu = 0, mApprenticeEat = 0;
    CV50::TVec2 mPhotoLeftOff, mPhotoRightOff;
    int mPhotoLayer = 0;
    int mMoodForBonus = 0, mMoodToOrderDessert = 0;
    int mCoffeePoints1 = 0, mCoffeePoints2 = 0, mHeartPoints = 0, mFastServicePoints = 0;
    float mSoundAngryDelay = 0;
    int mDonutLayerOff = -1;
    CV50::TVec2 mStandHeadOff, mSitHeadOff, mStandMoodOff, mSitMoodOff, mCloudOff, mPlateOff, mMoneyOff, mLegsOff,
        mSeatOff, mSteamOff, mSitSteamOff;
    float mSteamRotation = 0;
    int mNoiseReaction = 0, mHappyNoiseReaction = 0;
    int mSitAngrySteamFrame = 0, mSitVeryAngrySteamFrame = 0, mStandAngrySteamFrame = 0, mStandVeryAngrySteamFrame = 0;
    float mDeliverIncMoodTime = 0, mPayIncMoodTime = 0;
    int mDirectorNoiseReaction = 0;
    int mDoubleOrder = 10;
    TPSGameObject::sBounds mBBoxStand, mBBoxSit;

    // ---- pictures ----
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<TSynchroAnimatedSprite> mMask;
    std::shared_ptr<CV50::TAnimatedSprite> mLegs, mLegsMask, mSteamLeft, mSteamRight, mMood, mBonusPicture, mMoney;
    std::unique_ptr<TBezierFunctionUnion> mBonusCurve, mBonusBigCurve;
    std::unique_ptr<TPSCloud> mCloud;
    std::unique_ptr<TPSPlate> mPlate;
    std::unique_ptr<TPSCustomerItem> mItem;

    // ---- state ----
    int mState = kCreated;
    int mOldState = kCreated;
    int mMoodCase = 0;
    int mType = 0;
    bool mIsHeartGuest = false;
    int mHearts = kMaxHearts;
    bool mLeftDir = false;
    int mEatState = kEatDish;
    int mPrice = 0;
    bool mOrderRegistered = false;
    // A portion of the dish of the day is promised to this guest.
    bool mDishDayReserved = false;
    bool mBonusShown = false;
    int mHeartEffects = 0;
    float mEffectTimer = 0;
    float mAngrySoundTimer = 0;
    bool mRestoreAfterAnger = false;
    bool mDoubleOrderDone = false;
    bool mPhotoDone = false;
    int mPhotoPartnerDown = 0;
    CV50::TVec2 mSavedPosition;
    int mNormalLayer = 0;
    bool mDirectorNoise = false;
    TPSCustomer* mNeighbourUp = nullptr;
    TPSCustomer* mNeighbourDown = nullptr;
    sTimeInterval* mCurEat = nullptr;
    CV50::TRandom mRandom;
    float mTimeTotal = 0, mTimeQueue = 0, mTimeMenu = 0, mTimeDish = 0, mTimeDessert = 0, mTimePay = 0;
    int mHeartsGained = 0;
};
