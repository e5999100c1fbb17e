// TLRTutorialManager: the level's tutorial. The level makes one per level start and updates it
// before its objects; customers, the heroine and the kitchen objects report the steps they
// complete, and kitchen objects read the current step and whether cooking is frozen. Until the
// steps are read from their file no step ever runs: the level stays unlocked and Complete does
// nothing. Main thread only.
#pragma once
#include "framework/singleton.h"
#include "restaurant/tutorial_steps.h"

class TLRTutorialManager : public Singleton<TLRTutorialManager> {
public:
    TLRTutorialManager() = default;
    ~TLRTutorialManager() override = default;

    // Chooses the tutorial of the level (0 when the level is only being built): no step, and
    // the whole level unlocked.
    void StartTutorial(int level);
    // The step is done; ignored unless it is the running step, and no step runs yet.
    void Complete(eTutorial step) {}
    // Counts the running step's time on the level's frame time.
    void Update(float dt) { mStepTime += dt; }

    eTutorial GetCurrentStep() const { return mCurrentStep; }
    bool IsCookingFrozen() const { return mCookingFrozen; }
    // The step that runs and whether it freezes the kitchen's clocks, as the steps set them.
    void SetCurrentStep(eTutorial step) { mCurrentStep = step; }
    void SetCookingFrozen(bool frozen) { mCookingFrozen = frozen; }

private:
    eTutorial mCurrentStep = kTutorialNone;
    float mStepTime = 0.0f;
    bool mCookingFrozen = false;
};
