// The steps of flip the plate's tutorial, by number and by the names of its "tutorial.xml".
#pragma once
#include "core/str.h"
#include "framework/tag_table.h"

enum eFpTutorialStep : int {
    kFpCollectPlate1 = 0,
    kFpCollectPlate2 = 1,
    kFpCollectPlate3 = 2,
    kFpCollectComplete = 3,
    kFpCollectTimer = 4,
    kFpFinalTryMore = 5,
    kFpTutorialSteps = 6,
};

template <>
const TagTable<eFpTutorialStep> Tags<eFpTutorialStep>::ms_tag_table;

// The step of a name, -1 for a name outside the table (no error line: the tutorial reports it
// with its file).
int ParseFpTutorialStep(const CV50::str& name);
