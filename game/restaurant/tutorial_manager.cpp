// TLRTutorialManager: the level without tutorial steps.
#include "restaurant/tutorial_manager.h"

#include "restaurant/level.h"

void TLRTutorialManager::StartTutorial(int)
{
    mCurrentStep = kTutorialNone;
    mCookingFrozen = false;
    mStepTime = 0.0f;
    if (TLRLevel* level = TLRLevel::GetInstance())
        level->UnlockAll();
}

