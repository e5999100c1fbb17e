// TFHFpLevel: flip the plate's rules inside the shared run cycle. The plates of the level file
// lie face down; at each swap some flip over for a while, at least one of them showing the
// wanted picture. Clicking a shown wanted plate locks it; when the right clicks reach the
// level's points for a set, the locked plates fly to the status panel and the set counts (a
// set made without breaking the combo gives bonus time). A wrong click flips the shown plates
// back but keeps the set's right clicks. The tutorial run points at plates 9, 2 and 15 first.
// Level data is checked when read: swaps that could never be completed are clamped.
#pragma once
#include "minigames/flip_plate/object.h"
#include "minigames/level_cycle.h"

#include <memory>
#include <vector>

// The row of flip the plate in the mini-games' table.
extern const sMgGameInfo kFlipThePlate;

class TFHFpLevel : public TFHMgLevel {
public:
    enum eClickResult { kClickRight = 0, kClickNothing = 1, kClickWrong = 2, kClickNone = 3 };
    // The plates the tutorial's first three steps point at, in step order.
    static constexpr int kTutorialPlates[3] = {9, 2, 15};

    TFHFpLevel();
    ~TFHFpLevel() override;

    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint&) override { return true; }
    bool OnMouseMove(const CV50::TPoint& point) override;
    void CheatContinue(unsigned count) override;

    void Swap();
    TFHFpObject* GetRandomObject(bool first);
    void HitObjects(const CV50::TPoint& point);
    void UpdateTutorialStep();

    const std::vector<std::unique_ptr<TFHFpObject>>& GetPlates() const { return mPlates; }
    int GetNeedType() const { return mNeedType; }
    int GetMaxType() const { return mMaxType; }
    int GetPoints() const { return mPoints; }
    int GetPointsForSub() const { return mPointsForSub; }
    int GetSubs() const { return mSubs; }
    float GetQuantity() const { return mQuantity; }
    float GetShowTime() const { return mShowTime; }
    int GetSwapNumber() const { return mSwapNumber; }
    int GetClickResult() const { return mClickResult; }

protected:
    void PlayBeforeClock(float dt) override;
    void PlayAfterClock(float dt) override;
    void UpdateObjects(float dt) override;
    void PumpGameEffects() override;
    bool GameEffectsIdle() const override;
    void DestroyGameEffects() override;

private:
    void InitLevelData();
    // Keeps the level's numbers (its "minigame" element's) inside what a swap can always complete;
    // each rule broken is one "ERROR: " line, unless only numbers its readers named already
    // break it.
    void CheckLimits(const TiXmlElement* minigame, const CV50::str& fileName);
    bool AnyFlipping() const;
    void CompleteSet();
    bool TutorialPointing() const;

    std::vector<std::unique_ptr<TFHFpObject>> mPlates;
    TFHFpObject* mHoverPlate = nullptr;
    bool mSwapDone = false;
    TFHFpObject* mTutorialPlate = nullptr;
    TFHFpObject* mLastLocked = nullptr;
    int mPointsForSub = 0;
    int mPoints = 0;
    int mSubs = 0;
    int mNeedType = 0;
    int mMaxType = 0;
    float mQuantity = 0.0f;
    float mShowTime = 0.0f;
    float mQuantityRange = 0.0f, mShowTimeRange = 0.0f;
    float mQuantityStart = 0.0f, mShowTimeStart = 0.0f;
    float mComboTimerCoef = 0.0f;
    float mComboBonusCoef = 0.0f;
    float mNeedQuantityCoeff = 0.0f;
    bool mSwapStarted = false;
    bool mWaitShown = false;
    int mClickResult = kClickNone;
    int mReactionTime = 0;
    int mSwapNumber = 0;
    // The last "fp_mg_update_subs" written (the blackboard is a database: written on change).
    int mUpdateSubs = -1;
};
