// TCustomerBase: the rules every guest follows in both restaurants, the pirate ship's
// (TPSCustomer) and worlds 2 to 6's (TLRCustomer): the states 0 to 30 and what entering and
// living in them does, the mood in hearts, the short reactions that return to the state they
// interrupted, the noise of the noisy guest and of the female celebrity, the male celebrity's
// choice of a photo partner, the fades, the rising hearts and the ear steam. What differs
// between the two families (orders, meals, payments, the bubble and the plate, the photo's
// placing) each family supplies through the hooks at the end of the class. Main thread only.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/content_number.h"
#include "framework/time_interval.h"

#include <array>
#include <functional>
#include <memory>

class TiXmlElement;
class TBezierFunctionUnion;
class TLRScoreSys;
class TResourceManager;
class TSynchroAnimatedSprite;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

// How a family reads its guests' files: its numbers, its layers and its intervals (each with
// the family's own report of a missing element).
struct sCustomerReader {
    std::function<float(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)> mFloat;
    std::function<int(const TiXmlElement* element, const char* name, const contentNumber::sRange& range)> mInt;
    std::function<int(const TiXmlElement* element, const char* name)> mLayer;
    std::function<void(sTimeInterval& interval, const TiXmlElement* kind, const char* name)> mInterval;
};

// A guest's power-up, shown with the money and left on the table.
enum eBonus : int { kBonusNone = 0, kBonusHearts = 1, kBonusSpeed = 2 };

class TCustomerBase {
public:
    // The reserved numbers 7, 16, 18 and 24 belong to a family's own eating states or to none.
    enum eState : int {
        kAppear = 0,
        kLeaveLine = 1,
        kWait = 2,
        kGreet = 3,    // in line with the pointer over the group
        kGreetEnd = 4, // the pointer left: a short gesture, then back to kWait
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
        kStates = 30 // rows of the picture tables: states 0 to 29
    };
    // Kinds with their own behaviour (worlds 2 to 6 number them the same in eCustomer); every
    // other kind follows the common rules.
    enum eKind : int { kNoisy = 3, kBig = 6, kCelebrity = 7, kCelebrityF = 8 };
    static constexpr int kMaxHearts = 10;
    // A fade in or out takes 1 / 5.1 s.
    static constexpr float kFadeSpeed = 5.1f;

    TCustomerBase();
    virtual ~TCustomerBase();
    TCustomerBase(const TCustomerBase&) = delete;
    TCustomerBase& operator=(const TCustomerBase&) = delete;

    // ---- states and mood ----
    void SetState(int state);
    int GetState() const { return mState; }
    int GetOldState() const { return mOldState; }
    int GetMoodCase() const { return mMoodCase; }
    int GetHearts() const { return mHearts; }
    int GetCustomerType() const { return mType; }
    void SetCustomerType(int kind)
    {
        mType = kind;
        mIsHeartGuest = kind == kCelebrityF;
    }
    // Ends a reaction: the state it interrupted comes back.
    void RestoreOldState();
    void UpdateStateCase();
    // Pointer over the group: kWait becomes kGreet; leaving it: kGreet becomes kGreetEnd.
    void SetOver(bool over);
    void IncreaseMood(int hearts, bool quiet);
    void DecreaseMood(int hearts);
    void DirectorDecreaseMood();
    bool DirectorNoiseStarted() const { return mDirectorNoise; }
    void DirectorNoiseProcessed() { mDirectorNoise = false; }
    void ReceiveNoise();
    void ReceiveHappyNoise();
    // The state, or the one a reaction (a noise made or heard, a glad moment) interrupted: what the
    // guest waits for through it.
    int EffectiveState() const;
    // A male celebrity keeps only the neighbour it faces.
    void SetNeighbourUp(TCustomerBase* neighbour);
    void SetNeighbourDown(TCustomerBase* neighbour);
    void UpdateCellGuy(float dt);
    void UpdateCelebrityFemale(float dt);
    void UpdateCelebrityMale(float dt);
    void UpdateAnger();

    // ---- looks ----
    // One step of the fade in or out; true while it goes on.
    bool Appear(float dt);
    bool Disappear(float dt);
    void ShowMood(bool show);
    void UpdateHearts(float dt);
    // A gain of hearts sends up three rising hearts, 0.2 s apart.
    static constexpr int kRisingHearts = 3;
    static constexpr float kHeartPause = 0.2f;
    // A row of rising hearts over a head, guests' and cars' alike: while hearts are left, one
    // rises every kHeartPause seconds on a drawn curve, at a drawn offset (two draws, in this order).
    static void RiseHearts(int& left, float& timer, float dt, const CV50::TVec2& head, const std::function<float()>& draw);
    // The rising heart's curve (1 to 3) for an even draw in [0, 1].
    static int RisingHeartCurve(float draw);
    bool IsLeftDir() const { return mLeftDir; }
    CV50::TAnimatedSprite& GetBody() const { return *mBody; }
    // The row of hearts over the head that shows the mood.
    CV50::TAnimatedSprite& GetHeartsSprite() const { return *mMood; }
    int GetPrice() const { return mPrice; }
    int GetEatState() const { return mEatState; }
    int GetBonus() const { return mBonus; }
    bool IsBonusShown() const { return mBonusShown; }

    // The state's picture for the mood case, the masks tinted in the guest's colour, the legs
    // while seated, and the clip the state plays.
    void ChangeTexture();
    // Mirrors the pictures and the seated offsets to face left or right.
    void SetLeftDir(bool left);
    // The tint of a colour 0 to 6; false for any other.
    static bool ColorTint(int colour, CV50::TColor& tint);
    virtual void SetLayer(int layer) = 0;

    // Written by the queue, the group, the seats and the level.
    int mLine = 0;
    int mGroupSize = 0;
    int mBonus = 0;
    bool mWantsDessert = false;
    bool mCountsPenalty = true;
    bool mHappySound = true;
    // Hearts cannot be lost: the photo raises it, the seat writes it every frame.
    bool mMoodFrozen = false;
    bool mDenyDecreaseMood = false;
    // The guest does not leave the menu and does not end a photo (tutorial locks).
    bool mDenyOrder = false;

protected:

    // The sprite tree, hidden, on the game's clock: the body with its mask, hearts and ear steam,
    // the legs with their mask, the power-up and the money; the family's constructor calls it.
    void MakeSprites();
    bool IsSeated() const { return mState > 7; }
    void SaveOldState();
    bool BodyPlaying() const;
    bool PatienceTick(sTimeInterval& interval, float dt);
    void AddTimes(float dt);
    // Leaves angry (the line or the table) once the hearts are gone.
    void LeaveWhenNoHearts();
    void Penalty();
    void ExitRecord(bool fromLine);
    void EnterState(int state);
    void StepState(float dt);
    void Update(float dt);
    void MakeNoise(float dt);
    void NoiseAtNeighbours(float dt, bool happy);
    void StepPhoto(float dt);
    void TakePhoto();
    void IncreaseMoodQuietly(int hearts);
    void SetAlpha(float alpha, bool withSteam);
    // Places the body, legs, ear steam and hearts at the position (seated: on the chair's
    // offset); withTable also the money and the power-up of a seated guest.
    void PlaceSprites(const CV50::TVec2& position, bool withTable);
    void AnimateBonus(TBezierFunctionUnion& curve, float dt);
    // Shows the power-up's picture over the money and starts its curve: the opening one when the
    // guest starts to pay, the big one when the payment uncovers it.
    void PutUpBonus(bool opening);
    TCustomerBase* PhotoPartner() const;

    // The values both families read from the guests' file: the timings and mood rules of the
    // root and of the kind's element. The noise or photo delay starts running.
    void ReadRules(const TiXmlElement* root, const TiXmlElement* kind, const sCustomerReader& read);
    // The intervals a guest of the kind reads (ReadRules), each with its element's name in the
    // kind's element: every kind's, and the noise's or the photo's of the kinds that make them.
    using TIntervalVisit = std::function<void(sTimeInterval TCustomerBase::*interval, const char* name)>;
    static void ForEachInterval(int kind, const TIntervalVisit& visit);
    // The pictures of a kind from its folder: the ear steam, the body and mask per state and mood
    // case, the legs and the hearts; a kind without masks leaves them out. The hearts show the
    // mood where a standing guest wears them.
    void LoadLooks(const CV50::str& folder, bool masks);
    void LoadPictures(TResourceManager& resources, const CV50::str& folder, bool masks);

    // ---- what each family does its own way ----
    virtual CV50::TVec2 CustomerPosition() = 0;
    // The colour of the clothes, 0 to 6; 0 is a VIP, whose angry leaving costs more.
    virtual int CustomerColor() const = 0;
    // The bubble's puffs lead down to the head, on whichever side of it the bubble stands.
    virtual void PlaceBubble() = 0;
    // Where the row of hearts over the head begins, on the screen: a bubble over the head stands above it.
    float HeartsTop() const;
    virtual TLRScoreSys* Scores() const = 0;
    // Whether a state may be entered while the game clock is paused.
    virtual bool EntersWhilePaused(int state) const = 0;
    // The entry actions of the family's own states, after the common ones.
    virtual void EnterOwnState(int state) = 0;
    virtual void UpdateNeighbourLinks() = 0;
    virtual void UpdateTable(float dt) = 0;
    virtual void PlaceHandItem() = 0;
    virtual bool HasDirtyDish() const = 0;
    // Nothing is left to clear on the table.
    virtual bool TableCleared() = 0;
    virtual void HideBubble() = 0;
    virtual void ClearBubble() = 0;
    // The guest leaves angry: what it ordered is not cooked any more.
    virtual void DropOrder() = 0;
    virtual void EndMeal() = 0;
    // Whether a tutorial lock on ordering also stops the reading of the menu.
    virtual bool DenyOrderStopsReading() const = 0;
    virtual bool DessertWaitRuns() const { return true; }
    // Tutorial locks beyond the deny flag.
    virtual bool KeepsMood() const { return false; }
    virtual void EmitNoise() = 0;
    virtual float HeartDraw() = 0;
    // The celebrity and its partner step into the photo.
    virtual void StartPhotoWith(TCustomerBase& partner, bool partnerIsDown) = 0;
    virtual void LeavePhotoPlace() = 0;
    virtual void OnPhotoTaken() {}
    // The power-up opens as the guest starts to pay.
    virtual void OnBonusOpening() {}

    // ---- configuration ----
    using TPictures = std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kStates>;
    sTimeInterval mStandWait, mSitWait, mSitRead, mDessertWait, mNoiseDelay, mNoiseActive, mPhotoActive;
    sTimeInterval mEatDessertTime, mEatDishTime, mEatYoghurtTime, mEatDrinkTime, mEatDonutTime, mEatChiliTime,
        mEatSuperChiliTime;
    TPictures mBodyAnims;
    TPictures mMaskAnims;
    int mNoiseReaction = 0, mHappyNoiseReaction = 0, mDirectorNoiseReaction = 0;
    int mFastServicePoints = 0, mCoffeePoints1 = 0, mCoffeePoints2 = 0, mHeartPoints = 0;
    int mMoodForBonus = 0, mMoodToOrderDessert = 0;
    float mSoundAngryDelay = 0;
    float mDeliverIncMoodTime = 0, mPayIncMoodTime = 0;
    // How fast the guest reads and eats while the apprentice works.
    float mApprenticeReadMenu = 1, mApprenticeEat = 1;
    int mSitAngrySteamFrame = 0, mSitVeryAngrySteamFrame = 0, mStandAngrySteamFrame = 0, mStandVeryAngrySteamFrame = 0;
    // A kind without masks is never tinted.
    bool mHasMasks = true;
    CV50::TVec2 mStandHeadOff, mSitHeadOff, mStandMoodOff, mSitMoodOff, mCloudOff, mPlateOff, mMoneyOff, mLegsOff,
        mSeatOff, mSteamOff, mSitSteamOff;
    float mSteamRotation = 0;
    int mPhotoLayer = 0;
    // The photo's offsets: the left one places the guest on the left, who faces right, the right
    // one the guest on the right, who faces left.
    CV50::TVec2 mPhotoLeftOff, mPhotoRightOff;
    // Above 0, the hand item is drawn over the body.
    int mDonutLayerOff = 0;
    // The hearts above which a guest orders again.
    int mDoubleOrder = 0;

    // ---- pictures (made by the family's constructor) ----
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<TSynchroAnimatedSprite> mMask;
    std::shared_ptr<CV50::TAnimatedSprite> mLegs, mLegsMask, mSteamLeft, mSteamRight, mMood, mBonusPicture, mMoney;
    std::unique_ptr<TBezierFunctionUnion> mBonusCurve, mBonusBigCurve;

    // ---- state ----
    int mState = kCreated;
    int mOldState = kCreated;
    int mMoodCase = 0;
    int mType = 0;
    // The female celebrity: her noise is made of hearts.
    bool mIsHeartGuest = false;
    int mHearts = kMaxHearts;
    bool mLeftDir = false;
    int mEatState = kEatDish;
    int mPrice = 0;
    bool mBonusShown = false;
    int mHeartEffects = 0;
    float mEffectTimer = 0;
    float mAngrySoundTimer = 0;
    // A paying guest plays its very angry clip, then shows the paying picture again.
    bool mRestoreAfterAnger = false;
    bool mPhotoDone = false;
    // 1: the photo partner is the down neighbour, 0: the up one, any other: none.
    int mPhotoPartnerDown = -1;
    CV50::TVec2 mSavedPosition;
    int mNormalLayer = 0;
    bool mDirectorNoise = false;
    TCustomerBase* mNeighbourUp = nullptr;
    TCustomerBase* mNeighbourDown = nullptr;
    sTimeInterval* mCurEat = nullptr;
    // Time in total, in line, reading the menu, waiting for the dish, for a dessert, to pay.
    float mTimeTotal = 0, mTimeQueue = 0, mTimeMenu = 0, mTimeDish = 0, mTimeDessert = 0, mTimePay = 0;
    int mHeartsGained = 0;
};
