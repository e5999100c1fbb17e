// kitchenTutorial: thin reports to the level's tutorial manager.
#include "restaurant/kitchen_tutorial.h"

#include "restaurant/tutorial_manager.h"

namespace kitchenTutorial {

namespace {

// Both Report overloads end here: each turns its own kind of report into a list of steps, which
// are completed one by one in that order. An empty list completes nothing.
void Complete(const std::vector<eTutorial>& steps)
{
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    if (!tutorial)
        return;
    for (eTutorial step : steps)
        tutorial->Complete(step);
}

} // namespace

void Report(tutorialSteps::eKitchenReport report)
{
    Complete(tutorialSteps::StepsEndedBy(report));
}

void Report(tutorialSteps::ePlayReport report)
{
    Complete(tutorialSteps::StepsEndedBy(report));
}

} // namespace kitchenTutorial
