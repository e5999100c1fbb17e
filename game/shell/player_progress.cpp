// TPlayerProgressLink: reads through to TUserData.
#include "shell/player_progress.h"

#include "shell/user_data.h"

// Each query looks the player data object up anew and answers 0, or false for its existence, while
// there is none, so the framework may ask before the data is created or after it is deleted.
bool TPlayerProgressLink::HasPlayerData() const
{
    return TUserData::GetInstance() != nullptr;
}

int TPlayerProgressLink::GetWorld() const
{
    return TUserData::GetInstance() ? TUserData::GetInstance()->mWorld : 0;
}

int TPlayerProgressLink::GetGameMode() const
{
    return TUserData::GetInstance() ? TUserData::GetInstance()->GetCurrGameMode() : 0;
}

unsigned TPlayerProgressLink::GetCurrentLevel() const
{
    return TUserData::GetInstance() ? TUserData::GetInstance()->GetCurrLevelNum() : 0;
}

unsigned TPlayerProgressLink::GetHighestLevel() const
{
    return TUserData::GetInstance() ? TUserData::GetInstance()->GetHighLevelNum() : 0;
}

unsigned TPlayerProgressLink::GetModeCurrentLevel(int mode) const
{
    const TUserData* data = TUserData::GetInstance();
    // Only modes 0 and 1 are looked up; any other mode answers 0, just as missing data does.
    return data && (mode == 0 || mode == 1) ? unsigned(data->mModes[mode].mCurLevel) : 0;
}

int TPlayerProgressLink::GetLevelInWorld() const
{
    return TUserData::GetInstance() ? TUserData::GetInstance()->mLevelInWorld : 0;
}
