// The Lua state of the window manager's script, where the game's objects publish their Lua
// globals; null while there is no window manager or script.
#pragma once
#include "ui/window_manager.h"
#include "ui/window_script.h"

inline lua_State* GameScriptState()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}
