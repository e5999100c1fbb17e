// TFHMgTutorial: the steps of a mini-game's tutorial run, read from the game's "tutorial.xml".
// A step is current until the game ends it (SkipStep); it becomes active by itself
// ("auto_start") or when the game resumes it, shows its hint after its delay, and may stop the
// game clock or the clicks on objects meanwhile ("lock_timer", "lock_objects": "never", "show"
// while the hint shows, "delay" from its activation, "wait" from the moment it is current).
// The hint's button ends the step, or with "button_hides" only puts the hint away (and with it
// the locks) for a step that waits for the player to do what it asks.
// Every step that ends writes a metrics record. Levels and panels reach the running tutorial
// through the singleton; the scripts through "MgSkipTutorialStep" and "MgSkipTutorial".
// Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "framework/game_tags.h"
#include "framework/singleton.h"
#include "framework/tag_table.h"
#include "script/lua_bind.h"

#include <vector>

class TFHMgTutorialPanel;
namespace CV50 {
class TWindow;
}

class TFHMgTutorial : public Singleton<TFHMgTutorial>, public CV50::TLuaBindable {
public:
    enum eLockCondition { kLockNever = 0, kLockShow = 1, kLockDelay = 2, kLockWait = 3 };
    // Step names to numbers, -1 for a name outside the game's table.
    using TParseStep = int (*)(const CV50::str&);

    struct sStepInfo {
        float mDelay = 0.0f;
        bool mActive = false;
        bool mShown = false;
        bool mSkipButton = true;
        bool mButtonHides = false;
        bool mPutAway = false; // the player's button hid the hint; the game ends the step
        bool mHasSkipTimer = false;
        float mSkipTimer = 0.0f;
        CV50::TPoint mHintPosition;
        CV50::str mText;
        bool mHasArrow = false;
        CV50::TPoint mArrowPosition;
        eDirection mArrowDirection = kDirectionLeft;
        eLockCondition mLockTimer = kLockNever;
        eLockCondition mLockObjects = kLockNever;
        int mClicks = 0;
        float mTime = 0.0f;
    };

    TFHMgTutorial(const CV50::str& fileName, unsigned stepCount, TParseStep parseStep);
    ~TFHMgTutorial() override;

    // The loop's tutorial panel child (null or another kind of window: no hints show).
    void SetPanel(CV50::TWindow* panel);
    void Update(float dt);
    // The current step is active.
    bool Active() const;
    bool LockedTimer() const;
    bool LockedObjects() const;
    // A click on the level while the hint shows.
    void AddClick();
    void Resume();
    void ResumeIf(unsigned step);
    // Ends the current step; skipped tells the metrics that the player skipped it. The
    // player's skip of a shown "button_hides" step only puts its hint away.
    void SkipStep(bool skipped);
    // Ends the tutorial at once; skipped writes the current step's record and counts the
    // result key as one set.
    void SkipAll(bool skipped);
    // All steps again from the first, the file read afresh.
    void Reset();

    unsigned GetCurrentStep() const { return mCurrentStep; }
    unsigned GetStepCount() const { return mStepCount; }
    bool IsOver() const { return mCurrentStep >= mStepCount; }
    const sStepInfo& GetStep(unsigned step) const { return mSteps[step]; }

    // The result key SkipAll(true) sets (the flip-the-plate rule counts a skipped tutorial as
    // one set); empty leaves the blackboard alone.
    void SetSkipResultKey(const CV50::str& key) { mSkipResultKey = key; }

private:
    void StartStep();
    void WriteStepMetrics(bool skipped);
    void LoadInfo();
    // 3 while the current step is inactive, 2 while its delay runs, 1 while its hint shows, 4
    // once it is put away (past every lock).
    int Phase() const;
    void ShowPanel(bool shown);
    // In tutorial_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    unsigned mCurrentStep = 0;
    unsigned mStepCount;
    std::vector<sStepInfo> mSteps;
    CV50::str mFileName;
    TParseStep mParseStep;
    TagTable<eLockCondition> mLockConditions;
    TFHMgTutorialPanel* mPanel = nullptr;
    CV50::str mSkipResultKey;
};
