// The cutscene loop's Lua functions, globals of the window manager's script bound to the
// window; its destructor sets them to nil.
#include "framework/cutscene_loop.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace {

constexpr const char* kNext = "NextCutscene";
constexpr const char* kSkip = "SkipCutscene";

lua_State* ScriptState()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

} // namespace

void TCutsceneLoop::PublishLua()
{
    lua_State* L = ScriptState();
    if (!L)
        return;
    CV50::lua_pushdirectclosure(L, this, &TCutsceneLoop::Next);
    lua_setglobal(L, kNext);
    CV50::lua_pushdirectclosure(L, this, &TCutsceneLoop::Skip);
    lua_setglobal(L, kSkip);
}

void TCutsceneLoop::UnpublishLua()
{
    lua_State* L = ScriptState();
    if (!L)
        return;
    for (const char* name : {kNext, kSkip}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}
