// The step table of the hidden objects.
#include "minigames/hog/tutorial_steps.h"

// Turns step names into step numbers by a table with one row for each of the seven steps.
template <>
const TagTable<eHogTutorialStep> Tags<eHogTutorialStep>::ms_tag_table{
    {kHogIntroItems, "intro_items"},           {kHogCollectItem1, "collect_item_1"},
    {kHogCollectProgress, "collect_progress"}, {kHogCollectItem2, "collect_item_2"},
    {kHogCollectComplete, "collect_complete"}, {kHogCollectTimer, "collect_timer"},
    {kHogFinalTryMore, "final_try_more"},
};

int ParseHogTutorialStep(const CV50::str& name)
{
    const TagTable<eHogTutorialStep>& table = Tags<eHogTutorialStep>::ms_tag_table;
    // The test comes first, as -1 lies outside the steps: "intro_items" gives 0, an unlisted name
    // -1.
    return table.hasTag(name) ? int(table.parse(name)) : -1;
}
