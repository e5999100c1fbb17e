// The files a restaurant level is played from, checked before the loader opens the level: the
// world's level pack of the mode ("config/levels/pack<w>.xml" or "pack_expert<w>.xml") must
// parse and hold the level's element, the world's walk grid ("config/levels/path<w>.xml") must
// parse and hold walkable cells, and the level element must keep the rules the game leans on:
// a time above 0, 0 < goal < expert, "apprentice_points" written, guests of colour 1 to 5 in
// groups of 1 or 2, cars of 1 to 3 orders, every seat on a walkable cell. The build's level
// validator checks the rest (what the kitchen makes, the walks between objects, seat kinds).
#pragma once
#include "core/str.h"

namespace levelFiles {

// The first fault as one "ERROR: <file>: level <n>: <element>: <problem>" line, or an empty
// text when the level can be played. levelInWorld counts from 1; mode 1 is the expert pack.
CV50::str Problem(int world, int mode, int levelInWorld);

} // namespace levelFiles
