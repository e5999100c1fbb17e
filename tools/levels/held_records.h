// The working records a player may hold as each story level of a world starts, before the level's
// own grants: the record every world starts from, raised by the grants of each level played
// before, with whatever the shop may have sold at each visit between them. A visit offers the
// next step of every line of the world's line table (config/shop_lines.xml, as the shop loads it)
// that the shop's rules reach with the record (TSHLine::IsReachable, the line's first level) and
// the mode's shop file sells, and a decoration's variants while it has none; any of them may be
// bought, each as TSHUpgradesList::ApplyPurchase buys it, or none.
// Lines whose purchases change no record field in common are bought apart, so they are walked in
// groups of lines that share fields, each group alone, and the groups' records are then laid side
// by side: a level's n-th record holds each group's n-th record there (its last, where it has
// fewer) in that group's fields. Every record a group's purchases can make is so held at every
// level it can be held at, in as many records as the longest group has, not one for each choice
// of every group (the records a purchase of each group can build, not every sum of them; a build
// that reads fields of two groups meets each group's variants, not their every pairing). Each
// distinct record is held once, the first of a level the one that bought nothing. Main thread
// only; needs the game's player data and resources (a level runner's).
#pragma once
#include "shell/level_data.h"

#include <array>
#include <vector>

// By level in the world, 1 to 10 (index 0 unused).
using THeldRecords = std::array<std::vector<TLevelData>, 11>;

// The records a player may hold at each level of the world (1 to 6) in the casual (mode 0) or
// expert (1) story.
THeldRecords HeldRecords(int world, int mode);
