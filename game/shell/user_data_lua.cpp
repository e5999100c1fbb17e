// The player data's Lua functions, published as globals of the window manager's script, each
// bound to the instance (a global left behind by a deleted instance answers nil).
#include "shell/user_data.h"

#include "framework/script_state.h"

// Pairs each script name with the method of this object that answers it. Most entries are queries;
// SetCurrLevelNum, IsIntroPictureRequired, StartApprentice, ComicsShowed and the timer calls
// change state instead. Scripts look the functions up by the quoted names, so renaming a method
// must leave its string as it is.
void TUserData::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, "GetCurrGameMode", &TUserData::GetCurrGameMode);
    PublishMethod(L, this, "GetCurrLevelNum", &TUserData::GetCurrLevelNum);
    PublishMethod(L, this, "IsWorldShowed", &TUserData::IsWorldShowed);
    PublishMethod(L, this, "IsWorldPassed", &TUserData::IsWorldPassed);
    PublishMethod(L, this, "GetHighLevelNum", &TUserData::GetHighLevelNum);
    PublishMethod(L, this, "GetCurrLevelNumStr", &TUserData::GetCurrLevelNumStr);
    PublishMethod(L, this, "SetCurrLevelNum", &TUserData::SetCurrLevelNum);
    // Despite the name, this gives the current mode's total score, not an entry of the hiscore
    // table.
    PublishMethod(L, this, "GetHighScore", &TUserData::GetHighScore);
    PublishMethod(L, this, "GetLevelTime", &TUserData::GetLevelTime);
    PublishMethod(L, this, "GetLevelGoal", &TUserData::GetLevelGoal);
    PublishMethod(L, this, "GetLevelGoalStr", &TUserData::GetLevelGoalStr);
    PublishMethod(L, this, "GetLevelExpert", &TUserData::GetLevelExpert);
    PublishMethod(L, this, "GetLevelExpertStr", &TUserData::GetLevelExpertStr);
    PublishMethod(L, this, "GetLevelScore", &TUserData::GetLevelScore);
    PublishMethod(L, this, "GetCustomersLost", &TUserData::GetCustomersLost);
    PublishMethod(L, this, "GetCustomersLostStr", &TUserData::GetCustomersLostStr);
    PublishMethod(L, this, "GetCarsLostStr", &TUserData::GetCarsLostStr);
    PublishMethod(L, this, "GetCustomersServed", &TUserData::GetCustomersServed);
    PublishMethod(L, this, "GetCustomersServedStr", &TUserData::GetCustomersServedStr);
    // This and GetLevelWin return the number 1 or 0, and Lua treats 0 as true, so a script has to
    // compare the result with 1.
    PublishMethod(L, this, "GetExpertAchieved", &TUserData::GetExpertAchieved);
    PublishMethod(L, this, "GetLevelWin", &TUserData::GetLevelWin);
    // Call this before the three getters below, as it fills the fields they read. After a result
    // of 0 they still give the values of an earlier picture.
    PublishMethod(L, this, "IsIntroPictureRequired", &TUserData::IsIntroPictureRequired);
    PublishMethod(L, this, "GetIntroPictureOffX", &TUserData::GetIntroPictureOffX);
    PublishMethod(L, this, "GetIntroPictureOffY", &TUserData::GetIntroPictureOffY);
    PublishMethod(L, this, "GetIntroPictureName", &TUserData::GetIntroPictureName);
    PublishMethod(L, this, "StartApprentice", &TUserData::StartApprentice);
    // Stays true for a comic until ComicsShowed is called with the same index.
    PublishMethod(L, this, "IsNeedShowComics", &TUserData::IsNeedShowComics);
    PublishMethod(L, this, "ComicsShowed", &TUserData::ComicsShowed);
    PublishMethod(L, this, "StartHelpScreenTimer", &TUserData::StartHelpScreenTimer);
    PublishMethod(L, this, "StartComicsTimer", &TUserData::StartComicsTimer);
    PublishMethod(L, this, "StopMetricTimers", &TUserData::StopMetricTimers);
    PublishMethod(L, this, "StartMiniGameTimer", &TUserData::StartMiniGameTimer);
}
