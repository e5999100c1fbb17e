// The steps of the stacker's tutorial, by number and by the names of its "tutorial.xml".
#pragma once
#include "core/str.h"
#include "framework/tag_table.h"

enum eStTutorialStep : int {
    kStCollectDiffFood = 0,
    kStCollectDish1 = 1,
    kStCollectSameFood = 2,
    kStCollectDish2 = 3,
    kStCollectTimer = 4,
    kStCollectBadFood = 5,
    kStFinalTryMore = 6,
    kStTutorialSteps = 7,
};

template <>
const TagTable<eStTutorialStep> Tags<eStTutorialStep>::ms_tag_table;

// The step of a name, -1 for a name outside the table.
int ParseStTutorialStep(const CV50::str& name);
