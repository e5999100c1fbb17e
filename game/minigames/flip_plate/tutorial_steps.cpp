// The step table of flip the plate.
#include "minigames/flip_plate/tutorial_steps.h"

// Ties the step names to their numbers. A step added to the enum needs a row here, or its name
// gives -1.
template <>
const TagTable<eFpTutorialStep> Tags<eFpTutorialStep>::ms_tag_table{
    {kFpCollectPlate1, "collect_plate_1"}, {kFpCollectPlate2, "collect_plate_2"},
    {kFpCollectPlate3, "collect_plate_3"}, {kFpCollectComplete, "collect_complete"},
    {kFpCollectTimer, "collect_timer"},    {kFpFinalTryMore, "final_try_more"},
};

int ParseFpTutorialStep(const CV50::str& name)
{
    const TagTable<eFpTutorialStep>& table = Tags<eFpTutorialStep>::ms_tag_table;
    // Asking hasTag first keeps unknown names away from parse; "collect_timer" gives 4.
    return table.hasTag(name) ? int(table.parse(name)) : -1;
}
