// The utilities' Lua functions, published as globals of the window manager's script, each
// bound to the instance (a global left behind by a deleted instance answers nil).
#include "framework/utils.h"

#include "framework/script_state.h"

#include <lua.hpp>

void TUtils::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, "SetPauseMenuCanShow", &TUtils::SetPauseMenuCanShow);
    PublishMethod(L, this, "SetConfirmExitCanShow", &TUtils::SetConfirmExitCanShow);
    PublishMethod(L, this, "SetLoadPart", &TUtils::SetLoadPart);
    PublishMethod(L, this, "SetGamePause", &TUtils::SetGamePause);
    PublishMethod(L, this, "SetPanelSpritePause", &TUtils::SetPanelSpritePause);
    PublishMethod(L, this, "LaunchPrivacyPolicy", &TUtils::LaunchPrivacyPolicy);
    PublishMethod(L, this, "PrepareLoadGame", &TUtils::PrepareLoadGame);
    PublishMethod(L, this, "IncreaseFadeCount", &TUtils::IncreaseFadeCount);
    PublishMethod(L, this, "DecreaseFadeCount", &TUtils::DecreaseFadeCount);
    PublishMethod(L, this, "GetFadeCount", &TUtils::GetFadeCount);
    PublishMethod(L, this, "HogActive", &TUtils::HogActive);
    CV50::lua_pushdirectclosure(L, &ShowCutscene);
    lua_setglobal(L, "ShowCutscene");
}
