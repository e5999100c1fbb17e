// The step table of up in the air.
#include "minigames/up_in_the_air/tutorial_steps.h"

// Maps the tutorial's step names to their numbers, and looks names up for ParseUaTutorialStep.
template <>
const TagTable<eUaTutorialStep> Tags<eUaTutorialStep>::ms_tag_table{
    {kUaIntroIngredients, "intro_ingredients"}, {kUaCollectPlate1, "collect_plate_1"},
    {kUaCollectPlate2, "collect_plate_2"},      {kUaCollectComplete, "collect_complete"},
    {kUaCollectTimer, "collect_timer"},         {kUaFinalTryMore, "final_try_more"},
};

int ParseUaTutorialStep(const CV50::str& name)
{
    const TagTable<eUaTutorialStep>& table = Tags<eUaTutorialStep>::ms_tag_table;
    // Asking hasTag first keeps unknown names away from parse; -1 matches no step.
    return table.hasTag(name) ? int(table.parse(name)) : -1;
}
