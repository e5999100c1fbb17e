// The utilities' Lua functions, published as globals of the window manager's script, each
// bound to the instance (a global left behind by a deleted instance answers nil).
#include "framework/utils.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace {

template <class M>
void PublishUtil(lua_State* L, TUtils* utils, const char* name, M method)
{
    CV50::lua_pushdirectclosure(L, utils, method);
    lua_setglobal(L, name);
}

} // namespace

void TUtils::PublishLua()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script)
        return;
    lua_State* L = script->GetState();
    PublishUtil(L, this, "SetPauseMenuCanShow", &TUtils::SetPauseMenuCanShow);
    PublishUtil(L, this, "SetConfirmExitCanShow", &TUtils::SetConfirmExitCanShow);
    PublishUtil(L, this, "SetLoadPart", &TUtils::SetLoadPart);
    PublishUtil(L, this, "SetGamePause", &TUtils::SetGamePause);
    PublishUtil(L, this, "SetPanelSpritePause", &TUtils::SetPanelSpritePause);
    PublishUtil(L, this, "LaunchPrivacyPolicy", &TUtils::LaunchPrivacyPolicy);
    PublishUtil(L, this, "PrepareLoadGame", &TUtils::PrepareLoadGame);
    PublishUtil(L, this, "IncreaseFadeCount", &TUtils::IncreaseFadeCount);
    PublishUtil(L, this, "DecreaseFadeCount", &TUtils::DecreaseFadeCount);
    PublishUtil(L, this, "GetFadeCount", &TUtils::GetFadeCount);
    PublishUtil(L, this, "HogActive", &TUtils::HogActive);
    CV50::lua_pushdirectclosure(L, &ShowCutscene);
    lua_setglobal(L, "ShowCutscene");
}
