// kitchenTutorial: thin questions to the level's tutorial manager.
#include "restaurant/kitchen_tutorial.h"

#include "restaurant/tutorial_manager.h"

namespace kitchenTutorial {

bool StepIsOneOf(const std::vector<eTutorial>& steps)
{
    const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (!tutorial)
        return false;
    for (eTutorial step : steps)
        if (tutorial->GetCurrentStep() == step)
            return true;
    return false;
}

bool CookingFrozen()
{
    const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    return tutorial && tutorial->IsCookingFrozen();
}

void Complete(const std::vector<eTutorial>& steps)
{
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (!tutorial)
        return;
    for (eTutorial step : steps)
        tutorial->Complete(step);
}

} // namespace kitchenTutorial
