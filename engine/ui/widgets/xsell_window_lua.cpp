// The Lua functions of the cross-sell window: "SetupXSell()" and "LaunchGameLink(index)", bound
// to the newest cross-sell window (a later one rebinds them; a destroyed one answers nothing).
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "ui/widgets/xsell_window.h"

#include <lua.hpp>

namespace CV50 {

void qnPublishXSellFunctions(lua_State* L, TXSellWindow* window)
{
    struct Verb {
        const char* name;
        void (*push)(lua_State*, TXSellWindow*);
    };
    static constexpr Verb kVerbs[] = {
        {"SetupXSell", [](lua_State* S, TXSellWindow* w) { lua_pushdirectclosure(S, w, &TXSellWindow::SetupXSell); }},
        {"LaunchGameLink",
         [](lua_State* S, TXSellWindow* w) { lua_pushdirectclosure(S, w, &TXSellWindow::LaunchGameLink); }},
    };
    lua_State* main = TLuaObjectWrapper::MainState(L);
    for (Verb const& verb : kVerbs) {
        verb.push(main, window);
        lua_setglobal(main, verb.name);
    }
}

} // namespace CV50
