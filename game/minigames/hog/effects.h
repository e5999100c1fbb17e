// The hidden objects' effects. Each counts its arrival on the blackboard, which is how the
// status panel learns of found objects and finished dishes; an effect deleted before it
// arrives counts nothing. All run on the game timer and live in their TStorage registries.
// - TFHHogFxCollectImage: a found object's picture flying to the dish frame in two legs
//   (start to via, via to end), each played from its curve file ("pos_x", "pos_y" in percent
//   of the leg, "scale" in percent); it adds 1 to "hog_mg_item_collected" on arrival.
// - TFHHogFxFlyImage: a finished dish flying on an arc that bows down the screen to the reward
//   picture; it adds 1 to "hog_mg_dish_collected" on arrival.
// - TFHHogFxBonusDish: the bonus dish for finding everything: after its delay it shows in
//   place with a flash (alphas from its curve file), then flies off as a TFHHogFxFlyImage.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"
#include "minigames/flight.h"
#include "minigames/fx_stars.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TSprite;
}

class TFHHogFxCollectImage {
public:
    static constexpr int kLayer = 6000;
    static constexpr float kTrailInterval = 0.04f;
    enum ePhase { kFirstLeg = 0, kSecondLegStart = 1, kSecondLeg = 2, kArrived = 3 };

    TFHHogFxCollectImage(const CV50::str& texture, CV50::TVec2 start, CV50::TVec2 via, CV50::TVec2 end);
    virtual ~TFHHogFxCollectImage();
    TFHHogFxCollectImage(const TFHHogFxCollectImage&) = delete;
    TFHHogFxCollectImage& operator=(const TFHHogFxCollectImage&) = delete;

    virtual void Update();

    int GetPhase() const { return mPhase; }
    const CV50::TVec2& GetPosition() const { return mPos; }
    float GetScale() const { return mScale; }

private:
    void StartLeg(TBezierFunctionUnion* curve);
    // True when the leg's curve has run out.
    bool FlyLeg(const CV50::TVec2& from, const CV50::TVec2& to, TBezierFunctionUnion* curve, float dt);
    void UpdateDrawspec();

    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::str mTexture;
    int mPhase = kFirstLeg;
    CV50::TVec2 mPos;
    float mScale = 1.0f;
    CV50::TVec2 mStart, mVia, mEnd;
    std::unique_ptr<TBezierFunctionUnion> mStartCurve, mFinishCurve;
    float mTrailTimer = kTrailInterval;
    TFHMgStarTrail mStars;
};

class TFHHogFxFlyImage {
public:
    static constexpr int kLayer = 6000;
    static constexpr float kSpeed = 800.0f;
    static constexpr float kSpin = 10.0f;

    TFHHogFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval, float startScale,
                     float endScale, float delay);
    virtual ~TFHHogFxFlyImage() = default;
    TFHHogFxFlyImage(const TFHHogFxFlyImage&) = delete;
    TFHHogFxFlyImage& operator=(const TFHHogFxFlyImage&) = delete;

    virtual void Update();

    const CV50::TVec2& GetPosition() const { return mFlight.GetPosition(); }
    const CV50::TVec2& GetControl() const { return mFlight.GetControl(); }

private:
    TFHMgFlight mFlight;
    TFHMgStarTrail mStars;
};

class TFHHogFxBonusDish {
public:
    static constexpr int kLayer = 5998;
    enum ePhase { kWaiting = 0, kShowing = 1, kGone = 2 };

    TFHHogFxBonusDish(const CV50::str& texture, CV50::TVec2 position, CV50::TVec2 target, float delay);
    virtual ~TFHHogFxBonusDish();
    TFHHogFxBonusDish(const TFHHogFxBonusDish&) = delete;
    TFHHogFxBonusDish& operator=(const TFHHogFxBonusDish&) = delete;

    virtual void Update();

    int GetPhase() const { return mPhase; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetFlash() const { return mFlashSprite; }

private:
    std::shared_ptr<CV50::TSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mFlashSprite;
    CV50::str mTexture;
    int mPhase = kWaiting;
    float mDelay;
    CV50::TVec2 mPos, mTarget;
    std::unique_ptr<TBezierFunctionUnion> mCurve;
    std::weak_ptr<TFHMgFxStars> mStars;
};
