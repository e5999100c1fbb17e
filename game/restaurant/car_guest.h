// TCarGuest: the rules every drive-through car shares, the pirate ship's (TPSCar) and those of
// worlds 2 to 6 (TLRCar): the guest's sprite tree in the car, its pictures by state and mood
// case, the states and their entry actions, the drive curve, the patience and the gongs, the
// hearts (mood case, angry flash, ear steam, rising hearts), the coffee and fast-service hearts
// and the payment at the window, the car's place and layer with its bubble's. Each family derives
// from it beside its own object base and keeps its differences in the hooks below: its order type
// and bubble (an ICarBubble), its score system, how its rising hearts draw their random numbers
// and which state its mood guards look at. Main thread only.
#pragma once
#include "core/random.h"
#include "core/vec.h"
#include "framework/content_number.h"
#include "framework/sprite_holder.h"
#include "framework/time_interval.h"

#include <array>
#include <memory>

class TBezierFunctionUnion;
class TLRScoreSys;
class TSynchroAnimatedSprite;
class TiXmlElement;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
} // namespace CV50

// ICarBubble: what a car asks of its family's order bubble (TPSCarCloud, TLRCarCloud), which the
// car owns and moves along with it.
class ICarBubble {
public:
    virtual ~ICarBubble() = default;
    virtual void Show() = 0;
    // Fades out and stops the blinking.
    virtual void Hide() = 0;
    virtual void Update(float dt) = 0;
    virtual void SetPosition(const CV50::TVec2& position) = 0;
    virtual void SetLayer(int layer) = 0;
    virtual bool IsOrderBlinking() const = 0;
};

class TCarGuest : public TGraphSyncObject {
public:
    enum eState : int {
        kDriveIn = 0,
        kAtWindow = 1,
        kGlad = 2, // the happy reaction; the interrupted state comes back after it
        kLeaveHappy = 3,
        kLeaveAngry = 4,
        kGone = 5, // the queue deletes the car
        kCreated = 6
    };
    static constexpr int kPictureRows = 5;
    static constexpr int kMaxHearts = 10;

    TCarGuest();
    ~TCarGuest() override;

    int GetState() const { return mState; }
    int GetOldState() const { return mOldState; }
    // Ignored while the game is paused.
    void SetState(int state);
    // One step of the drive curve; true while it goes on.
    bool Appear(float dt);
    bool Disappear(float dt);
    void IncreaseMood(int points, bool quiet);
    void DecreaseMood(int points);
    void UpdateStateCase();
    void ChangeTexture();
    // Whether a gong (or the arrival, or an angry departure) rang since the last call.
    bool IsGongReady();
    // The window's frame with this car at it: a gong rings the window's bell (if it has one);
    // while the car waits there it loses no hearts as long as the window is pointed (the
    // heroine is bound for it) and its order blinks (she brings what it asks for).
    void WatchFromWindow(CV50::TAnimatedSprite* bell, bool windowPointed);
    // Shows the orders in the bubble; the kitchen learns them the first time.
    virtual void MakeOrder() = 0;
    bool IsOrderBlinking() const { return Bubble().IsOrderBlinking(); }
    // The mask shows the driver's frame.
    void GraphicsSync() override;

    int GetHearts() const { return mHearts; }
    int GetMoodCase() const { return mMoodCase; }
    int GetHeartsGained() const { return mHeartsGained; }
    bool IsAngryFlashPending() const { return mRestoreAfterAnger; }
    CV50::TSprite& GetCarSprite() const { return *mCar; }
    CV50::TAnimatedSprite& GetBody() const { return *mBody; }
    CV50::TAnimatedSprite& GetHeartsSprite() const { return *mMood; }

    // Written by whoever hands over: 1 when this item follows one from the heroine's first hand,
    // so that the two score texts stand one above the other.
    int mBothHands = 0;
    // Written by the window (and the ship's tutorial): while set the car loses no hearts.
    bool mDenyDecreaseMood = false;

protected:
    using TFloatReader = float (*)(const TiXmlElement*, const char*, const contentNumber::sRange&);
    using TIntReader = int (*)(const TiXmlElement*, const char*, const contentNumber::sRange&);

    // ---- what each family does its own way ----
    // Moves the car to its window stop plus the offset (the family's object position).
    virtual void DriveTo(const CV50::TVec2& offset) = 0;
    virtual CV50::TVec2 CarPosition() = 0;
    // The colour index: the mask's tint, and 0 is a VIP.
    virtual int TintColour() = 0;
    virtual ICarBubble& Bubble() const = 0;
    // Leaving angry: takes the open orders back from the kitchen.
    virtual void DropOrders() = 0;
    virtual TLRScoreSys* Scores() = 0;
    // A uniform draw in [0, 1) for the rising hearts.
    virtual float HeartDraw() = 0;
    // The state the mood and the leaving rules look at.
    virtual int GuardState() const { return mState; }
    virtual void ShowSprites(bool show);

    // ---- set up by the family ----
    // Adds the car to the sprite holder; after the bubble, so the bubble's sprites come first.
    void AttachSprites();
    // The kind's timings are loaded: one heart per eleventh of the patience, the first gong after
    // a fifth of an interval.
    void StartTimers();
    // The kind's steam frames, fast-service time and the root's coffee and fast-service hearts.
    void ReadKind(const TiXmlElement* kind, const TiXmlElement* root, TIntReader readInt, TFloatReader readFloat);
    // The window file's offsets, steam, window stop and scale, and places the sprites by them.
    void ReadWindow(const TiXmlElement* window, TFloatReader readFloat);
    // Where the car stops at its window (the window file's root): without it the car would stand
    // off its window, unserved.
    static CV50::TVec2 CarPlace(const TiXmlElement* window);
    // The steam, the driver's pictures of the kind (masks when tinted) and the hearts.
    void LoadPictures(bool masks);
    // The per-frame step of both families.
    void StepCar(float dt);
    // The car's sprite at the position (the family's object position), its bubble at the window
    // file's offset from it.
    void PlaceCar(const CV50::TVec2& position);
    // The car's sprite on the layer, its bubble five above.
    void LayCar(int layer);
    // Coffee: taken in any state, a happy reaction without the happy sound.
    void TakeCoffee();
    // A delivered order: the fast-service hearts.
    void FastServiceBonus();
    // A delivered order, already off the list: money (the last one tips), delivery, quality hearts.
    void PayAtWindow(int cost, int quality, int qualityHearts, bool last);

    sTimeInterval mSitWait;
    sTimeInterval mGong;
    std::unique_ptr<TBezierFunctionUnion> mCurve;
    std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kPictureRows> mBodyTextures;
    std::array<std::array<std::shared_ptr<CV50::TAnimatedTexture>, 3>, kPictureRows> mMaskTextures;
    // mCar is the root, in the sprite holder; mMood and mBody (the driver) are its children, the
    // mask and the steam the driver's.
    std::shared_ptr<CV50::TSprite> mCar;
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::shared_ptr<TSynchroAnimatedSprite> mMask;
    std::shared_ptr<CV50::TAnimatedSprite> mSteamLeft, mSteamRight, mMood;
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
    float mDeliverIncTime = 0;
    bool mHappySound = true;

private:
    void ShowCloud(bool show);
    void EnterState(int state);
    bool Drive(const char* xCurve, const char* yCurve, float dt);
    void UpdateAnger();
    void UpdateHearts(float dt);
    void ExitRecord();

    int mHeartEffects = 0;
    float mEffectTimer = 0;
    bool mGongReady = false;
    int mSitAngrySteamFrame = 0, mSitVeryAngrySteamFrame = 0;
    bool mRestoreAfterAnger = false;
    float mTimeTotal = 0, mTimeDish = 0;
    int mHeartsGained = 0;
};
