// kitchenTutorial: what the kitchen objects, the guests and the heroine tell the level's tutorial:
// the work or move they report, which completes the step that waits on it. Without a tutorial (an object outside a level) nothing is
// reported.
#pragma once
#include "restaurant/tutorial_steps.h"

namespace kitchenTutorial {

// Reports the work, or the player's move, to the running step (tutorialSteps::StepsEndedBy names
// the steps it ends).
void Report(tutorialSteps::eKitchenReport report);
void Report(tutorialSteps::ePlayReport report);

} // namespace kitchenTutorial
