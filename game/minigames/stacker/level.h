// TFHStackerLevel: the stacker's rules inside the shared run cycle. Products drop from above
// in two alternating lanes (even and odd spawn slots); the heroine follows the mouse's x and
// catches them on her tray. A good product goes on top of the stack; a bad one knocks its
// power's worth off the top (a bomb clears it) and tumbles away with them. An order completes
// when the stack reaches the order size (every product flies to the dish); a same-kind run
// of the top products completes a set too and gives bonus seconds. Fall speeds, the bad share
// and the spawn delays move from their start to their finish values as the time runs out.
// Products come in blocks of ten with a fixed number of bad ones; every draw comes from the
// game's one generator. Data that cannot run (fewer than two slots, a group without types,
// an order or run size of 0, no time) is reported and gives a run without products.
#pragma once
#include "framework/poly.h"
#include "minigames/level_cycle.h"
#include "minigames/stacker/product.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

class TBezierFunctionSet;
namespace CV50 {
class TSprite;
class TTextSprite;
} // namespace CV50

// The row of the stacker in the mini-games' table.
extern const sMgGameInfo kStacker;

class TFHStackerLevel : public TFHMgLevel {
public:
    static constexpr int kProductLayer = 1200;
    static constexpr unsigned kBlockSize = 10;
    static constexpr float kTrailInterval = 0.05f;
    static inline const CV50::TVec2 kTutorialDrop{768.0f, 250.0f};

    struct sSlot {
        std::pair<float, float> mXRange;
        std::pair<float, float> mYRange;
        float mDelay = 0.0f;
    };
    struct sProduct {
        const TiXmlElement* mElement = nullptr;
        bool mBad = false;
    };

    TFHStackerLevel();
    ~TFHStackerLevel() override;

    bool OnMouseDown(const CV50::TPoint&) override { return true; }
    bool OnMouseUp(const CV50::TPoint&) override { return true; }
    bool OnMouseMove(const CV50::TPoint& point) override;
    void CheatContinue(unsigned count) override;

    // The level file of the current world and level, else the default one; null when neither
    // can be read.
    static const TiXmlElement* GetLevelXml();

    const std::list<std::unique_ptr<TFHStackerProduct>>& GetFalling() const { return mFalling; }
    const std::vector<std::unique_ptr<TFHStackerProduct>>& GetStack() const { return mStack; }
    const std::list<sProduct>& GetQueue() const { return mQueue; }
    const std::vector<sSlot>& GetSlots() const { return mSlots; }
    const std::vector<const TiXmlElement*>& GetGoodTypes() const { return mGoodTypes; }
    const std::vector<const TiXmlElement*>& GetBadTypes() const { return mBadTypes; }
    const CV50::TVec2& GetHeroinePos() const { return mHeroinePos; }
    float GetCursorOffset() const { return mCursorOffset; }
    const Poly& GetHitPoly() const { return mHitPoly; }
    const CV50::TVec2& GetMinDistance() const { return mMinDistance; }
    const std::shared_ptr<CV50::TTextSprite>& GetCloudText() const { return mCloudText; }
    unsigned GetOrderSize() const { return mOrderSize; }
    unsigned GetSameRequired() const { return mSameRequired; }
    float GetBonusTime() const { return mBonusTime; }
    int GetSets() const { return mSets; }
    bool IsPlayable() const { return mPlayable; }

    // The spawn point of a slot, pushed up above falling products it would overlap.
    CV50::TVec2 GetNewProductPosition(const sSlot& slot);
    TFHStackerProduct* CreateProduct(const TiXmlElement* type, bool bad, CV50::TVec2 position);

protected:
    void PlayStarted() override;
    void UpdateObjects(float dt) override;
    void PumpGameEffects() override;
    bool GameEffectsIdle() const override;
    void DestroyGameEffects() override;

private:
    void InitLevelData();
    // Whether the common file and the level give a game that can be played; each rule broken is
    // one "ERROR: " line, unless only numbers its readers named already break it.
    bool CheckData(const TiXmlElement* common, const TiXmlElement* level, const CV50::str& fileName);
    void LoadProductTypes();
    void PopulateProductQueue();
    void ProcessProductsCreation(float dt);
    void ProcessProductsFalling(float dt);
    void ProcessProductsHighlight();
    void AddProductToPlate(std::unique_ptr<TFHStackerProduct> product);
    void RemoveProductFromPlate(unsigned long count);
    bool CheckSameProductStride();
    bool CheckOrderComplete();
    void CompleteSet();
    void CreateNewOrder();
    void CreateFlyProductEffect(const TFHStackerProduct& product);
    void CreateFallProductEffect(const TFHStackerProduct& product);
    void CreateTimeBonusEffect(CV50::TVec2 from, float seconds);
    void UpdateProductPositions();
    void UpdateHitPoly();
    void SetTansyPosition(CV50::TVec2 position);
    void ProcessTansy(float dt);
    void UpdateCloudText();
    void PlaceCloud();
    void RemoveFallingProducts();
    // The tutorial's current step; past the last one outside the tutorial run.
    unsigned TutorialStep() const;
    float Elapsed() const { return mTimeTotal > 0.0f ? 1.0f - mTimeLeft / mTimeTotal : 1.0f; }

    std::shared_ptr<CV50::TSprite> mHeroine;
    std::shared_ptr<CV50::TSprite> mCloud;
    std::shared_ptr<CV50::TTextSprite> mCloudText;
    std::shared_ptr<CV50::TSprite> mTray;
    std::shared_ptr<CV50::TSprite> mBackground;
    std::shared_ptr<CV50::TSprite> mBar;
    std::shared_ptr<CV50::TSprite> mCeiling;
    std::vector<const TiXmlElement*> mGoodTypes, mBadTypes;
    std::list<std::unique_ptr<TFHStackerProduct>> mFalling;
    std::vector<std::unique_ptr<TFHStackerProduct>> mStack;
    unsigned mSameRequired = 0;
    unsigned mOrderSize = 0;
    int mSets = 0;
    bool mPlayable = false;
    CV50::TVec2 mDishPos;
    float mCursorOffset = 0.0f;
    CV50::TVec2 mHeroinePos;
    float mHeroineY = 0.0f, mLimitLeft = 0.0f, mLimitRight = 0.0f;
    bool mRecoil = false;
    float mRecoilTime = 0.0f;
    float mRecoilStrength = 1.0f;
    CV50::TVec2 mCloudOffset, mCloudTextOffset, mTrayOffset, mFirstProductOffset;
    Poly mTrayBox;
    Poly mHitPoly;
    float mFinishY = 0.0f;
    std::pair<float, float> mDelayStart, mDelayFinish;
    float mGoodSpeedStart = 0.0f, mGoodSpeedFinish = 0.0f, mBadSpeedStart = 0.0f, mBadSpeedFinish = 0.0f;
    float mBadRatioStart = 0.0f, mBadRatioFinish = 0.0f;
    std::vector<unsigned> mGoodIndices, mBadIndices;
    std::list<unsigned> mGoodBag, mBadBag;
    std::vector<unsigned> mBadFlags;
    std::list<sProduct> mQueue;
    std::vector<sSlot> mSlots;
    CV50::TVec2 mMinDistance;
    TBezierFunctionSet* mCurves = nullptr;
    float mBonusTime = 0.0f;
};
