// The step table of the stacker.
#include "minigames/stacker/tutorial_steps.h"

// Maps the stacker's tutorial steps to their names and back to numbers.
template <>
const TagTable<eStTutorialStep> Tags<eStTutorialStep>::ms_tag_table{
    {kStCollectDiffFood, "collect_diff_food"}, {kStCollectDish1, "collect_dish_1"},
    {kStCollectSameFood, "collect_same_food"}, {kStCollectDish2, "collect_dish_2"},
    {kStCollectTimer, "collect_timer"},        {kStCollectBadFood, "collect_bad_food"},
    {kStFinalTryMore, "final_try_more"},
};

int ParseStTutorialStep(const CV50::str& name)
{
    const TagTable<eStTutorialStep>& table = Tags<eStTutorialStep>::ms_tag_table;
    // hasTag is asked first so that an unknown name gives -1, which TFHMgTutorial::LoadInfo
    // reports and skips.
    return table.hasTag(name) ? int(table.parse(name)) : -1;
}
