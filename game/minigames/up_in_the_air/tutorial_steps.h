// The steps of up in the air's tutorial, by number and by the names of its "tutorial.xml".
#pragma once
#include "core/str.h"
#include "framework/tag_table.h"

enum eUaTutorialStep : int {
    kUaIntroIngredients = 0,
    kUaCollectPlate1 = 1,
    kUaCollectPlate2 = 2,
    kUaCollectComplete = 3,
    kUaCollectTimer = 4,
    kUaFinalTryMore = 5,
    kUaTutorialSteps = 6,
};

template <>
const TagTable<eUaTutorialStep> Tags<eUaTutorialStep>::ms_tag_table;

// The step of a name, -1 for a name outside the table (no error line: the tutorial reports it
// with its file).
int ParseUaTutorialStep(const CV50::str& name);
