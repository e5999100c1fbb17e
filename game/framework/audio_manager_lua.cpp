// The audio manager's Lua functions, globals of the window manager's script bound to the
// instance; the destructor sets them to nil.
#include "framework/audio_manager.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace {

constexpr const char* kGlobals[] = {"PlaySound", "GamePauseSound", "GameResumeSound", "IsGameSoundPaused"};

lua_State* ScriptState()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

template <class M>
void Publish(lua_State* L, TAudioManager* manager, const char* name, M method)
{
    CV50::lua_pushdirectclosure(L, manager, method);
    lua_setglobal(L, name);
}

} // namespace

void TAudioManager::PublishLua()
{
    lua_State* L = ScriptState();
    if (!L)
        return;
    Publish(L, this, kGlobals[0], &TAudioManager::PlaySoundW);
    Publish(L, this, kGlobals[1], &TAudioManager::GamePauseSound);
    Publish(L, this, kGlobals[2], &TAudioManager::GameResumeSound);
    Publish(L, this, kGlobals[3], &TAudioManager::IsGameSoundPaused);
}

void TAudioManager::UnpublishLua()
{
    lua_State* L = ScriptState();
    if (!L)
        return;
    for (const char* name : kGlobals) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}
