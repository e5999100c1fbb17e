// The purchases a fuzz target plays a restaurant level with: every purchase at its top, so that
// every station, cook's button and helper an upgrade brings stands in the level, or none, as
// for a player who bought nothing.
#pragma once
#include "shell/level_data.h"

namespace levelequipment {

inline void Equip(TLevelData& record, bool full)
{
    for (const TLevelData::TSavedField& field : TLevelData::SavedFields())
        if (field.mCap >= 0)
            record.*field.mField = full ? field.mCap : 0;
}

} // namespace levelequipment
