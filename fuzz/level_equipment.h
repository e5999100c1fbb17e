// The purchases a fuzz target plays a restaurant level with: none, as for a player who bought
// nothing (the level's grants alone), every purchase at its first step, or every purchase at its
// top. A station's variants follow its steps (the ship's cola tap: one tap on the barrel with
// none bought beyond the level's grant, a pair at the first step, the faster pair at the top), so
// that each variant stands in some level.
#pragma once
#include "shell/level_data.h"

#include <algorithm>

namespace levelequipment {

enum class eStage { kNone, kFirstStep, kTop };

inline void Equip(TLevelData& record, eStage stage)
{
    for (const TLevelData::TSavedField& field : TLevelData::SavedFields())
        if (field.mPurchase)
            record.*field.mField = stage == eStage::kNone        ? 0
                                   : stage == eStage::kFirstStep ? std::min(field.mMost, int32_t(1))
                                                                 : field.mMost;
}

} // namespace levelequipment
