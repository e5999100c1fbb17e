// The audio manager's Lua functions, globals of the window manager's script bound to the
// instance; the destructor sets them to nil.
#include "framework/audio_manager.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kGlobals[] = {"PlaySound", "GamePauseSound", "GameResumeSound", "IsGameSoundPaused"};

} // namespace

void TAudioManager::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, kGlobals[0], &TAudioManager::PlaySoundW);
    PublishMethod(L, this, kGlobals[1], &TAudioManager::GamePauseSound);
    PublishMethod(L, this, kGlobals[2], &TAudioManager::GameResumeSound);
    PublishMethod(L, this, kGlobals[3], &TAudioManager::IsGameSoundPaused);
}

void TAudioManager::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : kGlobals) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
