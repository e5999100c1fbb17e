// The player data's Lua functions, published as globals of the window manager's script, each
// bound to the instance (a global left behind by a deleted instance answers nil).
#include "shell/user_data.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace {

template <class M>
void Publish(lua_State* L, TUserData* data, const char* name, M method)
{
    CV50::lua_pushdirectclosure(L, data, method);
    lua_setglobal(L, name);
}

} // namespace

void TUserData::PublishLua()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script)
        return;
    lua_State* L = script->GetState();
    Publish(L, this, "GetCurrGameMode", &TUserData::GetCurrGameMode);
    Publish(L, this, "GetCurrLevelNum", &TUserData::GetCurrLevelNum);
    Publish(L, this, "IsWorldShowed", &TUserData::IsWorldShowed);
    Publish(L, this, "IsWorldPassed", &TUserData::IsWorldPassed);
    Publish(L, this, "GetHighLevelNum", &TUserData::GetHighLevelNum);
    Publish(L, this, "GetCurrLevelNumStr", &TUserData::GetCurrLevelNumStr);
    Publish(L, this, "SetCurrLevelNum", &TUserData::SetCurrLevelNum);
    Publish(L, this, "GetHighScore", &TUserData::GetHighScore);
    Publish(L, this, "GetLevelTime", &TUserData::GetLevelTime);
    Publish(L, this, "GetLevelGoal", &TUserData::GetLevelGoal);
    Publish(L, this, "GetLevelGoalStr", &TUserData::GetLevelGoalStr);
    Publish(L, this, "GetLevelExpert", &TUserData::GetLevelExpert);
    Publish(L, this, "GetLevelExpertStr", &TUserData::GetLevelExpertStr);
    Publish(L, this, "GetLevelScore", &TUserData::GetLevelScore);
    Publish(L, this, "GetCustomersLost", &TUserData::GetCustomersLost);
    Publish(L, this, "GetCustomersLostStr", &TUserData::GetCustomersLostStr);
    Publish(L, this, "GetCarsLostStr", &TUserData::GetCarsLostStr);
    Publish(L, this, "GetCustomersServed", &TUserData::GetCustomersServed);
    Publish(L, this, "GetCustomersServedStr", &TUserData::GetCustomersServedStr);
    Publish(L, this, "GetExpertAchieved", &TUserData::GetExpertAchieved);
    Publish(L, this, "GetLevelWin", &TUserData::GetLevelWin);
    Publish(L, this, "IsIntroPictureRequired", &TUserData::IsIntroPictureRequired);
    Publish(L, this, "GetIntroPictureOffX", &TUserData::GetIntroPictureOffX);
    Publish(L, this, "GetIntroPictureOffY", &TUserData::GetIntroPictureOffY);
    Publish(L, this, "GetIntroPictureName", &TUserData::GetIntroPictureName);
    Publish(L, this, "StartApprentice", &TUserData::StartApprentice);
    Publish(L, this, "IsNeedShowComics", &TUserData::IsNeedShowComics);
    Publish(L, this, "ComicsShowed", &TUserData::ComicsShowed);
    Publish(L, this, "StartHelpScreenTimer", &TUserData::StartHelpScreenTimer);
    Publish(L, this, "StartComicsTimer", &TUserData::StartComicsTimer);
    Publish(L, this, "StopMetricTimers", &TUserData::StopMetricTimers);
    Publish(L, this, "StartMiniGameTimer", &TUserData::StartMiniGameTimer);
}
