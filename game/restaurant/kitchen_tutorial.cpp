// kitchenTutorial: thin reports to the level's tutorial manager.
#include "restaurant/kitchen_tutorial.h"

#include "restaurant/tutorial_manager.h"

namespace kitchenTutorial {

void Report(tutorialSteps::eKitchenReport report)
{
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (!tutorial)
        return;
    for (eTutorial step : tutorialSteps::StepsEndedBy(report))
        tutorial->Complete(step);
}

} // namespace kitchenTutorial
