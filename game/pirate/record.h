// The working level record of the level being played, as world 1's kitchen reads it.
#pragma once

class TLevelData;

namespace PSRecord {
// Null without player data.
TLevelData* Working();
// The apprentice gauge is full: the heroine runs faster and the cook works faster. A level
// without apprentice points has no gauge, which never counts as full.
bool ApprenticeOnDuty();
} // namespace PSRecord
