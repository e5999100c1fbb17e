// The map's Lua functions, globals of the window manager's script bound to the map; its
// destructor sets them to nil.
#include "shell/frontend/map.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kChooseRestaurant = "ChooseRestaurant";
constexpr const char* kSetDifficulty = "SetDifficulty";

} // namespace

void TMap::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, kChooseRestaurant, &TMap::ChooseRestaurant);
    PublishMethod(L, this, kSetDifficulty, &TMap::SetDifficulty);
}

void TMap::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : {kChooseRestaurant, kSetDifficulty}) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
