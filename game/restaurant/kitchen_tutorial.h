// kitchenTutorial: what the kitchen objects tell the level's tutorial: the work they report, which
// completes the step that waits on it. Without a tutorial (an object outside a level) nothing is
// reported.
#pragma once
#include "restaurant/tutorial_steps.h"

namespace kitchenTutorial {

// Reports the work to the running step (tutorialSteps::StepsEndedBy names the steps it ends).
void Report(tutorialSteps::eKitchenReport report);

} // namespace kitchenTutorial
