// Publishing a game object's method as a global of the window manager's script, bound to the
// object (the global answers nil once the object is gone).
#pragma once
#include "script/lua_bind.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

// The window manager's script state; null while there is no script to publish to.
inline lua_State* WindowScriptState()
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
