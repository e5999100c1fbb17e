// The Lua state of the window manager's script, where the game's objects publish their Lua
// globals, and the publishing of a method bound to its object (the global answers nil once the
// object is gone); the state is null while there is no window manager or script.
#pragma once
#include "script/lua_bind.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

inline lua_State* GameScriptState()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

template <class T, class M>
void PublishMethod(lua_State* L, T* object, const char* name, M method)
{
    CV50::lua_pushdirectclosure(L, object, method);
    lua_setglobal(L, name);
}
