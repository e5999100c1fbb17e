// PSRecord.
#include "pirate/record.h"

#include "shell/user_data.h"

namespace PSRecord {

TLevelData* Working()
{
    // The pointer leads into the player data, which keeps ownership.
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

bool ApprenticeOnDuty()
{
    const TLevelData* record = Working();
    // Without the first test, 0 of 0 points would count as full.
    return record && record->mApprenticeMax > 0 && record->mApprenticeProgress >= record->mApprenticeMax;
}

} // namespace PSRecord
