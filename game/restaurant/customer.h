// TLRCustomer: a guest of the restaurants of worlds 2 to 6, from appearing at the head of the
// waiting line to leaving its table. Its kind picks its timings, mood rules, offsets and
// pictures from "config/{world}/c_customers.xml" and its hit boxes from
// "config/c_customers_boxes.xml" (customer_config.cpp); its colour tints its clothes. It shows
// itself through a sprite tree (customer.cpp), lives through states 0 to 30 with a mood in
// hearts (customer_states.cpp) and orders, eats and pays (customer_orders.cpp).
// The queue builds a guest with SetCustomerType, SetColor, Init and SetState(0); its group and
// then its seat update it. Main thread only.
#pragma once
#include "core/vec.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"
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

// A guest's item power-up, left on its table.
enum eBonus : int { kBonusNone = 0, kBonusHearts = 1, kBonusSpeed = 2 };

class TLRCustomer : public TLRObject, public TGraphSyncObject {
public:
    // The states; the reserved numbers 7, 16, 18 and 24 are never entered.
    enum eState : int {
        kAppear = 0,
        kLeaveLine = 1,
        kWait = 2,
        kGreet = 3,
        kGreetEnd = 4,
        kLineGlad = 5,
        kDirectorNoise = 6,
        kPreview = 8,
        kGlad = 9,
        kReadMenu = 10,
        kWaitDish = 11,
        kWaitDessert = 12,
        kEatDessert = 13,
        kEatDish = 14,
        kEatChili = 15,
        kEatDonut = 17,
        kDrink = 19,
        kNoise = 20,
        kHearNoise = 21,
        kHearHappyNoise = 22,
        kPhoto = 23,
        kWaitPay = 25,
        kLeaveHappy = 26,
        kLeaveAngry = 27,
        kGoneDirty = 28,
        kGone = 29,
        kCreated = 30,
        kStates = 30 // rows of the picture tables
    };
    static constexpr int kMaxHearts = 10;
    // A fade in or out takes 1 / 5.1 s.
    static constexpr float kFadeSpeed = 5.1f;

    TLRCustomer();
    ~TLRCustomer() override;

    eObjectID GetObjectID() const override { return kObjectCustomer; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void GraphicsSync() override {}

    // ---- configuration (customer_config.cpp) ----
    // Reads the kind's configuration once, after SetCustomerType and SetColor; a missing kind
    // element or interval is reported and reads as 0.
    void Init();
    void SetCustomerType(int kind);
    int GetCustomerType() const { return mKind; }
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // The tint of a colour; false for a value outside 0 to 6.
    static bool ColorTint(int colour, float rgb[3]);

    // ---- appearance (customer.cpp) ----
    void ChangeTexture();
    void SetScale(float scale);
    void SetLeftDir(bool left);
    bool IsLeftDir() const { return mLeft; }
    // One step of the fade in or out; true while it goes on.
    bool Appear(float dt);
    bool Disappear(float dt);
    void UpdateHearts(float dt);
    void ShowMood(bool show);
    void SetOver(bool over);
    // The rising heart's curve (1 to 3) for an even draw in [0, 1].
    static int RisingHeartCurve(float draw);

    // ---- states and mood (customer_states.cpp) ----
    int GetState() const { return mState; }
    int GetPrevState() const { return mPrevState; }
    void SetState(int state);
    void IncreaseMood(int hearts, bool quiet);
    void DecreaseMood(int hearts);
    int GetMood() const { return mHearts; }
    int GetMoodCase() const { return mMoodCase; }
    void JukeBoxIncMood();
    void DirectorDecreaseMood();
    bool DirectorNoiseStarted() const { return mDirectorNoise; }
    void DirectorNoiseProcessed() { mDirectorNoise = false; }
    void ReceiveNoise();
    void ReceiveHappyNoise();
    void RestoreOldState();
    void UpdateStateCase();
    void UpdateAnger();
    void StartCustomerPhoto(bool, CV50::TVec2);
    void StartCelebrityPhoto();
    void PhotoShot();
    void SetNeighbourUp(TLRCustomer* neighbour);
    void SetNeighbourDown(TLRCustomer* neighbour);
    TLRCustomer* GetNeighbourUp() const { return mNeighbourUp; }
    TLRCustomer* GetNeighbourDown() const { return mNeighbourDown; }
    // While in a photo the guest's mood does not fall; its seat clears it every frame.
    void SetInPhoto(bool inPhoto) { mInPhoto = inPhoto; }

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
    CV50::TAnimatedSprite& GetBody() const { return *mBody; }
    CV50::TAnimatedSprite& GetHearts() const { return *mHeartsSprite; }
    int GetPrice() const { return mPrice; }
    int GetEatState() const { return mEatState; }
    int GetBonus() const { return mBonus; }
    bool IsBonusShown() const { return mBonusShown; }
    const CV50::TVec2& GetCloudOffset() const { return mCloudOff; }

    // Set by the queue, the group and the seats.
    TLROrder mOrder;
    TLROrder mSecondOrder;
    TLROrder mDishDayOrder;
    // True while this guest holds a reserved portion of the dish of the day: only that portion is
    // given back, never one for a guest whose own order merely is the same dish.
    bool mDishDayReserved = false;
    bool mWantsDessert = false;
    int mBonus = kBonusNone;
    int mLine = 0;
    int mGroupSize = 0;
    bool mCountsForPenalty = true;
    bool mHappySound = true;
    bool mDenyMoodLoss = false;
    bool mDenyOrder = false;

private:
    using TPictures = std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kStates>;
    // A gain of hearts sends up three rising hearts, 0.2 s apart.
    static constexpr int kRisingHearts = 3;
    static constexpr float kHeartPause = 0.2f;
    struct sOffset {
        float x = 0, y = 0;
    };

    // customer_config.cpp
    void LoadPictures(const CV50::str& folder);
    void SetPictureRow(int state, const CV50::str& folder, const char* content, const char* angry,
                       const char* veryAngry, bool masks);

    // customer.cpp
    static void PlaySound(const char* name);
    CV50::TVec2 SeatOffset() const;
    void SetAlpha(float alpha, bool withSteam);
    std::shared_ptr<CV50::TAnimatedSprite> NewSprite(int blend);

    // customer_states.cpp
    void EnterState(int state);
    void StepState(float dt);
    void SavePrevState();
    // Leaves angry (the line or the table) once the hearts are gone.
    void LeaveWhenNoHearts();
    // The state, or the one a reaction interrupted.
    int EffectiveState() const;
    bool PatienceTick(sTimeInterval& interval, float dt);
    bool BodyPlaying() const;
    void AddTimes(float dt);
    void ExitRecord();
    void UpdateNoiseMaker(float dt);
    void UpdateCelebrityMale(float dt);
    void MakeNoise(float dt);
    void EndPhoto(float dt);
    void PlacePhotoStep();
    void PlaceItem();
    void Penalty();
    TLRCustomer* PhotoPartner() const;
    // Hides and empties the bubble, ends the reaction and gives back the layer of the photo.
    void LeavePhoto(int layer);
    void IncreaseMoodSilently(int hearts);

    // customer_orders.cpp
    void EnterEating(int state, sTimeInterval& interval);
    void EndMeal();
    void OrderAgain();
    void PutUpBonus(bool opening);
    void AnimateBonus(TBezierFunctionUnion& curve, float dt);

    // ---- configuration ----
    sTimeInterval mStandWait, mSitWait, mMenuRead, mDessertWait, mEatDessert, mEatDish, mEatChili, mEatSuperChili,
        mEatYoghurt, mEatDrink, mEatDonut, mNoiseDelay, mNoiseActive, mPhotoActive;
    TPictures mPictures;
    TPictures mMasks;
    sOffset mLegsOff, mStandMoodOff, mSitMoodOff, mChairOff, mSteamOff, mSitSteamOff, mStandHeadOff, mSitHeadOff,
        mMoneyOff;
    float mSteamRotation = 0;
    int mCoffeeMood1 = 0, mCoffeeMood2 = 0, mJukeboxMood = 0, mHeartMood = 0, mPoweredJukeboxMood = 0,
        mFastServiceMood = 0, mDessertMood = 0;
    float mDeliverWindow = 0, mPayWindow = 0;
    CV50::TVec2 mCloudOff, mPlateOff;
    int mItemLayerOff = 0;
    Poly mBoxStand, mBoxSit;
    float mAngrySoundDelay = 0;
    int mSitAngrySteam = 0, mSitVeryAngrySteam = 0, mStandAngrySteam = 0, mStandVeryAngrySteam = 0;
    int mNoiseReaction = 0, mHappyNoiseReaction = 0;
    float mMenuFactor = 1, mEatFactor = 1;
    int mDoubleOrder = 0;
    int mMoodForBonus = 0;
    int mDirectorReaction = 0;
    sOffset mPhotoStepRight, mPhotoStepLeft;
    int mPhotoLayer = 0;

    // ---- appearance ----
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<TSynchroAnimatedSprite> mBodyMask;
    std::shared_ptr<CV50::TAnimatedSprite> mLegs, mLegsMask, mSteamLeft, mSteamRight, mBonusSprite, mMoney, mHeartsSprite;
    bool mLeft = false;
    int mPendingHearts = 0;
    std::unique_ptr<TLRCloud> mCloud;
    std::unique_ptr<TLRDishVisual> mPlate;
    std::unique_ptr<TLRCustomerItem> mItem;
    float mHeartCountdown = 0;
    std::unique_ptr<TBezierFunctionUnion> mBonusOpen, mBonusClose;
    int mNormalLayer = 0;
    eCustomerColor mColor = kColorRed;

    // ---- state ----
    int mState = kCreated;
    int mPrevState = kCreated;
    int mMoodCase = 0;
    int mKind = 0;
    int mHearts = kMaxHearts;
    float mAngrySoundCountdown = 0;
    bool mInPhoto = false;
    int mSteamFrame = -1;
    TLRCustomer* mNeighbourUp = nullptr;
    TLRCustomer* mNeighbourDown = nullptr;
    bool mFemaleCelebrity = false;
    bool mVeryAngryFlash = false;
    int mPhotoSide = -1;
    bool mPhotoTaken = false;
    bool mDirectorNoise = false;
    CV50::TVec2 mPosBeforePhoto;
    // Time in total, in line, reading the menu, waiting for the dish, for a dessert, to pay.
    float mTimeTotal = 0, mTimeLine = 0, mTimeMenu = 0, mTimeDish = 0, mTimeDessert = 0, mTimePay = 0;
    int mHeartsGained = 0;

    // ---- orders ----
    sTimeInterval* mEating = nullptr;
    int mEatState = kEatDish;
    int mPrice = 0;
    bool mReordered = false;
    bool mLastOrder = false;
    bool mBonusShown = false;
};
