// The steps of the hidden objects' tutorial, by number and by the names of its "tutorial.xml".
#pragma once
#include "core/str.h"
#include "framework/tag_table.h"

enum eHogTutorialStep : int {
    kHogIntroItems = 0,
    kHogCollectItem1 = 1,
    kHogCollectProgress = 2,
    kHogCollectItem2 = 3,
    kHogCollectComplete = 4,
    kHogCollectTimer = 5,
    kHogFinalTryMore = 6,
    kHogTutorialSteps = 7,
};

template <>
const TagTable<eHogTutorialStep> Tags<eHogTutorialStep>::ms_tag_table;

// The step of a name, -1 for a name outside the table.
int ParseHogTutorialStep(const CV50::str& name);
