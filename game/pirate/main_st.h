// TPSMainSt: a main cooking station of the pirate ship's kitchen. Left stations are deep fryers
// (raw 12 cooks to 1000, battered 16 to 20000), right stations grills (raw 15 to 10000). A raw
// item dropped on an empty station cooks, turns ready, overcooks when nobody takes it and burns
// into waste. While cooking the station may ask once for a tool (a bubble with a timer); a click
// in time gives the dish a heart of quality. Tutorials may forbid overcooking and make a request
// wait for the click; the fast-cook power-up speeds cooking for a while.
// The level places up to two left and three right stations by layout id (stations on the side ×
// 100 + slot: 101; 201, 202; 301 to 303), each from "config/pirate_ship/o_main_left.xml" or
// "o_main_right.xml". main_st.cpp: set-up and display; main_st_cooking.cpp: cooking and requests.
#pragma once
#include "core/random.h"
#include "framework/time_interval.h"
#include "pirate/game_object.h"
#include "restaurant/level_sources.h"
#include "shell/level_data.h"

#include <map>
#include <memory>
#include <vector>

class TBezierFunctionUnion;
class TPSCloud;
class cFxQuality;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

class TPSMainSt : public TPSGameObject {
public:
    enum eState : int { kEmpty = 0, kCooking = 1, kReady = 2, kOvercooking = 3, kBad = 4 };
    static constexpr const char* kLeftFile = levelSources::kShipLeft.mFile;
    static constexpr const char* kRightFile = levelSources::kShipRight.mFile;
    // A ready station with the safe-flames upgrade waits this long before it overcooks.
    static constexpr float kSafeReadyTime = 60.0f;

    // The layout ids of a side's stations from the record's purchases (0 for a missing one):
    // left from "upggarnishst1/2", right from "upgmeatst1/2/3".
    static std::vector<int> LayoutIds(const TLevelData& record, bool left);
    // Null, with an "ERROR: " line naming the file and the element, when the file, its root,
    // "common", "bbox_station" or the station's placement element is missing.
    static std::unique_ptr<TPSMainSt> Create(int layoutId, bool left);
    // Only through Create, which checks the configuration first.
    TPSMainSt(int layoutId, bool left, const TiXmlElement* root);
    ~TPSMainSt() override;

    int GetObjectID() const override { return kPSMainStation; }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(CV50::TColor color) override;
    // Code 0 empties the station in any state; a raw code of the side starts cooking on an
    // empty station; anything else is refused.
    bool SetItem(sPSItemInfo item) override;
    // Cooking: true, and a click answers a pending request in time. Empty: takes the first hand
    // holding a raw item of the side. Otherwise false: the heroine takes the station's item.
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    bool IsAIReady() override { return mState == kEmpty; }
    // Cooking, ready or overcooking: the cooked code is already on its way.
    void FilterApprenticeList(std::list<int>& wanted) override;
    // What the station cooks of the raw code: its side's product, or 0 for a code it refuses.
    int Cooks(int raw) const;

    // The speed upgrade of the cooking times (an upgraded station calls it at set-up).
    void Upgrade();
    // The bakeware upgrade: requests wait "upg_operation_wait_time".
    void UpgradeBakeware();
    void SetDenyOverCook(bool deny) { mDenyOverCook = deny; }
    void SetDenyLoseHeart(bool deny) { mDenyLoseHeart = deny; }
    // Cooking and its requests run "fast_cook_modifier" times faster for "fast_cook_time".
    void ApplyFastCook();
    void SetFlameModifier(float modifier);
    void SetState(int state);

    // ---- what the apprentice, the level and tests look at ----
    int GetState() const { return mState; }
    int GetLayoutId() const { return mLayoutId; }
    bool IsLeft() const { return mLeft; }
    bool IsRequestPending() const { return mRequestPending; }
    bool IsFastCook() const { return mFastCook; }
    bool HasSafeFlames() const { return mSafeFlames; }
    float GetRemaining() const { return mRemaining; }
    float GetCookTime(int raw) const;
    const TPSCloud& GetCloud() const { return *mCloud; }
    const cFxQuality& GetQuality() const { return *mQuality; }
    const std::shared_ptr<CV50::TSprite>& GetStationSprite() const { return mStation; }
    const std::shared_ptr<CV50::TSprite>& GetBakewareSprite() const { return mBakeware; }
    const std::shared_ptr<CV50::TSprite>& GetLidSprite() const { return mLid; }
    const std::shared_ptr<CV50::TSprite>& GetItemSprite() const { return mItemSprite; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetCookBar() const { return mCookBar; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetBadBar() const { return mBadBar; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetOilBubbles() const { return mOilBubbles; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetPreBurnTimer() const { return mPreBurn; }
    CV50::str GetStationName() const;

private:
    struct sTimes {
        float cook = 0;
        float bad = 0;
        float ready = 0;
    };
    void Init(const TiXmlElement* root);
    void DeriveFrames();
    void SetSelfItem(sPSItemInfo item);
    void UpdateQuality();
    bool Accepts(int code) const;
    void UpdateCooking(float dt);
    void UpdateReady(float dt);
    void UpdateOvercooking(float dt);
    void Pulse(CV50::TAnimatedSprite& bar, float dt);
    static void SetProgressScale(float scale, CV50::TSprite& sprite);
    std::vector<std::shared_ptr<CV50::TSprite>> HandedSprites() const;

    bool mLeft;
    int mLayoutId;
    int mState = kCooking;
    std::map<int, sTimes> mTimes;
    std::map<int, float> mCookFrame;
    std::map<int, float> mBadFrame;
    float mRemaining = 0;
    float mFrameDuration = 0;
    float mFrameTimer = 0;
    int mFrameIndex = 0;
    int mBurntCode = 0;
    int mCookedCode = 0;
    int mRawCode = 0;
    float mSoundToBadDelay = 0;
    float mSoundToBadCountdown = 0;
    bool mDenyOverCook = false;
    bool mDenyLoseHeart = false;
    float mFastCookTime = 0;
    float mFastCookLeft = 0;
    float mFastCookModifier = 1;
    bool mFastCook = false;
    bool mRequestPending = false;
    bool mRequestAllowed = true;
    sTimeInterval mRequestDelay;
    sTimeInterval mRequestWait;
    float mUpgradedWaitTime = 0;
    float mUpgradeTimeDecrease = 0;
    bool mSafeFlames = false;
    CV50::TRandom mRandom;

    std::unique_ptr<TPSCloud> mCloud;
    cFxQuality* mQuality = nullptr;
    std::unique_ptr<TBezierFunctionUnion> mBlinkCurve;
    std::unique_ptr<TBezierFunctionUnion> mGlowCurve;
    std::unique_ptr<TBezierFunctionUnion> mFlameCurve;
    sBounds mBounds;

    std::shared_ptr<CV50::TSprite> mStation;
    std::shared_ptr<CV50::TSprite> mFlame;
    std::shared_ptr<CV50::TSprite> mBakeware;
    std::shared_ptr<CV50::TSprite> mGlow;
    std::shared_ptr<CV50::TAnimatedSprite> mOilBubbles;
    std::shared_ptr<CV50::TSprite> mOil;
    std::shared_ptr<CV50::TSprite> mItemSprite;
    std::shared_ptr<CV50::TAnimatedSprite> mCookEffect;
    std::shared_ptr<CV50::TAnimatedSprite> mPreBurn;
    std::shared_ptr<CV50::TSprite> mBurnIcon;
    std::shared_ptr<CV50::TAnimatedSprite> mCookBar;
    std::shared_ptr<CV50::TAnimatedSprite> mBadBar;
    std::shared_ptr<CV50::TSprite> mLid;
    std::shared_ptr<CV50::TAnimatedSprite> mSteam;
    std::shared_ptr<CV50::TAnimatedSprite> mBadSteam;
    std::map<int, std::shared_ptr<CV50::TTexture>> mItemTextures;
    CV50::str mFolder;

    CV50::TVec2 mBakewareOff, mItemOff, mProgressOff, mCookEffectOff, mSteamOff, mBadSteamOff, mLidOff,
        mFlameOff, mQualityOff, mCloudOff, mSafeFlameOff, mStoveOff;
};
