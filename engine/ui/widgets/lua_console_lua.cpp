// The Lua functions of the console: "print" (in place of Lua's own) and its short name "p",
// bound to the console; once the console is gone they print nothing.
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "ui/widgets/lua_console.h"

#include <lua.hpp>

namespace CV50 {

void qnPublishConsoleFunctions(lua_State* L, TLuaConsole* console)
{
    static constexpr const char* kNames[] = {"print", "p"};
    lua_State* main = TLuaObjectWrapper::MainState(L);
    for (const char* name : kNames) {
        lua_pushfunctorclosureex(main, console, &TLuaConsole::Print);
        lua_setglobal(main, name);
    }
}

} // namespace CV50
