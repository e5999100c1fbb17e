// The main menu's Lua functions, globals of the window manager's script bound to the newest
// menu; the menu that published them sets them to nil when it goes.
#include "shell/frontend/main_menu.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kGlobals[] = {"SetWelcomeName", "SetGameMode", "CreateScenes"};
// The menu the globals are bound to: an older menu deleted after a newer one was made leaves them.
const TMainMenu* gLuaOwner = nullptr;

} // namespace

void TMainMenu::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    gLuaOwner = this;
    PublishMethod(L, this, "SetWelcomeName", &TMainMenu::SetWelcomeName);
    PublishMethod(L, this, "SetGameMode", &TMainMenu::SetGameMode);
    PublishMethod(L, this, "CreateScenes", &TMainMenu::CreateScenes);
}

void TMainMenu::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (gLuaOwner != this || !L)
        return;
    gLuaOwner = nullptr;
    for (const char* name : kGlobals) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
