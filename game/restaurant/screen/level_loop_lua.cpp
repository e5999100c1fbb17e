// The game-loop window's Lua functions, globals of the window manager's script named after the
// family ("LR_NextLevel", "PS_NextLevel" ...) and bound to the window while it lives; its
// destructor sets them to nil.
#include "restaurant/screen/level_loop.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kFunctions[] = {"_NextLevel", "_ResetLevel", "_ToMainMenu", "_ToMap", "_ToHighscore"};

} // namespace

void TLevelLoop::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    const auto name = [this](int i) { return mLuaPrefix + kFunctions[i]; };
    PublishMethod(L, this, name(0).c_str(), &TLevelLoop::NextLevel);
    PublishMethod(L, this, name(1).c_str(), &TLevelLoop::ResetLevel);
    PublishMethod(L, this, name(2).c_str(), &TLevelLoop::ToMainMenu);
    PublishMethod(L, this, name(3).c_str(), &TLevelLoop::ToMap);
    PublishMethod(L, this, name(4).c_str(), &TLevelLoop::ToHighscore);
}

void TLevelLoop::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* function : kFunctions) {
        CV50::lua_unsetglobalof(L, (mLuaPrefix + function).c_str(), *this);
    }
}
