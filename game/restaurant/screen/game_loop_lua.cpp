// The game-loop window's Lua functions, globals of the window manager's script bound to the
// window while it lives; its destructor sets them to nil.
#include "restaurant/screen/game_loop.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kNextLevel = "LR_NextLevel";
constexpr const char* kResetLevel = "LR_ResetLevel";
constexpr const char* kToMainMenu = "LR_ToMainMenu";
constexpr const char* kToMap = "LR_ToMap";
constexpr const char* kToHighscore = "LR_ToHighscore";

} // namespace

void TLRGameLoop::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, kNextLevel, &TLRGameLoop::NextLevel);
    PublishMethod(L, this, kResetLevel, &TLRGameLoop::ResetLevel);
    PublishMethod(L, this, kToMainMenu, &TLRGameLoop::ToMainMenu);
    PublishMethod(L, this, kToMap, &TLRGameLoop::ToMap);
    PublishMethod(L, this, kToHighscore, &TLRGameLoop::ToHighscore);
}

void TLRGameLoop::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : {kNextLevel, kResetLevel, kToMainMenu, kToMap, kToHighscore}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}
