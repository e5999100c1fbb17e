// BuiltLevelProblem: the player data's current story level built as its start builds it, in its
// world's family (the pirate ship's level in world 1, the restaurant's in worlds 2 to 6), judged
// as built (buildRead::BuildJudged) and taken down again, before a mini-game leads to it: the
// refusal its start would give, or an empty text. The game installs it as TShellLinks::BuiltCheck.
#pragma once
#include "core/str.h"

CV50::str BuiltLevelProblem();
