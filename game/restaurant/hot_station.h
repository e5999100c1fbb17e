// TLRHotStation: the cooking state machine that the grannies' burners (TLRPrimus) and the
// heroine's stoves (TLRStove) share. A dish put on cooks, waits cooked ("cooking_delay"),
// over-cooks ("burning_time"), is about to burn ("burning_delay", with a warning sound
// "burn_sound_lead" seconds before) and burns unless it is taken in time. While it cooks or
// waits cooked, a quality request may rise after a random delay; answered within its window,
// the dish gets its quality mark; a request still open when the dish is taken or starts to
// over-cook closes without a mark, and its bubble fades out whatever the dish does next. Rings,
// steam, the safe-flame gauge, the burn icon and the product picture show all of it; sounds are
// chosen per product with the game's generator.
// The subclasses say how the request is answered (a button or a trigger), where the tutorial
// holds them, and add their own sprites. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/quality_request.h"
#include "restaurant/station.h"
#include "restaurant/tutorial_steps.h"

#include <map>
#include <memory>
#include <vector>

class TBezierFunctionUnion;
namespace CV50 {
class TTexture;
}

class TLRHotStation : public TLRStation {
public:
    enum eState { kEmpty = 0, kCooking = 1, kCooked = 2, kOverCooking = 3, kAboutToBurn = 4, kBurnt = 5, kNew = 6 };
    enum eRequestState { kRequestWaiting = 0, kRequesting = 1, kRequestFinished = 2 };

    ~TLRHotStation() override;

    void Update(float dt) override;
    // Its click area, and the dish, rings and steam rising above it where they are drawn.
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Empty again, whatever state the dish was in.
    eProduct Take() override;
    // Starts cooking when empty; on a busy one only the station's work starts again.
    void Run(eProduct raw) override;
    void Complete() override;
    void SetCurProduct(eProduct product) override;

    eState GetState() const { return mState; }
    // How long a cooked dish has waited (it over-cooks when the wait is over).
    const sTimeInterval& GetCookedWait() const { return mCookedWait; }
    eRequestState GetRequestState() const { return mRequestState; }
    TLRQualityRequest& GetRequest() { return *mRequest; }
    bool IsSafeFlame() const { return mSafeFlame; }
    const std::shared_ptr<CV50::TSprite>& GetBurnIcon() const { return mBurnIcon; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSafeFlame() const { return mSafeFlameSprite; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetCookProgress() const { return mCookProgress; }
    const std::shared_ptr<CV50::TSprite>& GetProductSprite() const { return mProductSprite; }

protected:
    // What the machine reports to the lesson when a request rises and when it closes.
    struct sReports {
        tutorialSteps::eKitchenReport rises;
        tutorialSteps::eKitchenReport closes;
    };

    // The safe flame and burn icon sit this many layers over the station.
    TLRHotStation(sReports reports, int flameLayer);

    // An effect's offset from the position, (0, 0) when absent.
    static CV50::TVec2 EffectOffset(const TiXmlElement* root, const char* name);
    // The sprites' animations and pictures named by the root (each can be done without), and the
    // offsets the burner and the stove share: those of the quality request and its answer needed.
    void ReadSprites(const TiXmlElement* root);
    // The products (work, and what each cooked one burns into, needed), their pictures and request
    // pictures, the timers from the level element (the request's delay may be left out, its answer
    // window may not) and the per-product sounds; then the empty state.
    void ReadCooking(const TiXmlElement* level, const TiXmlElement* root);
    void SetState(eState state);
    void SetQualityRequestState(eRequestState state);
    // An open or awaited request ends without a mark, its bubble fading out.
    void DropQualityRequest();
    // The request's delay and answer time, by the day's share of the frame.
    void UpdateQualityRequest(float day);
    void UpdateQualityObjectTexture();
    // The answering button or trigger is switched on while a request is up, and takes clicks
    // while the bubble is drawn at all.
    virtual void SetAnswerActive(bool active) = 0;
    virtual void SetAnswerShown(bool shown) = 0;
    // What a subclass adds to the entry of a state (after the shared actions).
    virtual void OnStateEntered(eState state) {}

    std::unique_ptr<TLRQualityRequest> mRequest;
    eRequestState mRequestState = kRequestFinished;
    sTimeInterval mQualityDelay;
    sTimeInterval mQualityWait;
    std::shared_ptr<CV50::TAnimatedSprite> mCookProgress;
    std::shared_ptr<CV50::TAnimatedSprite> mBadProgress;
    std::shared_ptr<CV50::TAnimatedSprite> mCookEffect;
    std::shared_ptr<CV50::TAnimatedSprite> mSteam;
    std::shared_ptr<CV50::TAnimatedSprite> mBadSteam;
    std::shared_ptr<CV50::TAnimatedSprite> mSafeFlameSprite;
    std::shared_ptr<CV50::TSprite> mBurnIcon;
    std::shared_ptr<CV50::TSprite> mProductSprite;
    std::set<eProduct> mProducts; // work products and what they burn into
    std::map<eProduct, std::shared_ptr<CV50::TTexture>> mProductTextures;
    std::map<eProduct, std::shared_ptr<CV50::TTexture>> mQualityTextures;
    std::map<eProduct, eProduct> mBurntProducts;
    // Offsets from the position.
    CV50::TVec2 mCookProgressOffset, mBadProgressOffset, mCookEffectOffset, mSteamOffset, mBadSteamOffset,
        mProductOffset, mSafeFlameOffset, mRequestOffset, mAnswerOffset;
    // Sprites placed per product by their state rather than with the position.
    bool mPlacedPerProduct = false;
    std::unique_ptr<TBezierFunctionUnion> mBlinkCurve;
    bool mSafeFlame = false;
    sTimeInterval mBurnWarning;
    std::map<eProduct, std::vector<CV50::str>> mCookingSounds;
    std::map<eProduct, std::vector<CV50::str>> mReadySounds;
    eState mState = kNew;
    sTimeInterval mCookedWait;
    sTimeInterval mOverCooking;
    sTimeInterval mBurning;

private:
    void AddSprite(const std::shared_ptr<CV50::TSprite>& sprite);
    void PlayProductSound(const std::map<eProduct, std::vector<CV50::str>>& sounds, eProduct product) const;
    // Visible with the safe-flame flag, showing the given share of its animation.
    void ShowSafeFlame(bool visible, float progress);

    sReports mReports;
    int mFlameLayer;
    std::vector<std::shared_ptr<CV50::TSprite>> mOwnSprites;
};
