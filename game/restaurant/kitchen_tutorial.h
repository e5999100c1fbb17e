// kitchenTutorial: what the kitchen objects ask of the level's tutorial: whether the running
// step is one that holds them, whether cooking clocks are frozen, and which steps they report
// done. Without a tutorial (an object outside a level) no step runs and nothing is frozen.
#pragma once
#include "restaurant/tutorial_steps.h"

#include <vector>

namespace kitchenTutorial {

bool StepIsOneOf(const std::vector<eTutorial>& steps);
bool CookingFrozen();
// Reports each step done, in the given order.
void Complete(const std::vector<eTutorial>& steps);

} // namespace kitchenTutorial
