// The submission dialog's Lua functions: "GetLuaServerSubmitSetupVars" from the registration
// on, "SubmitToServer" bound to the window while it lives.
#include "shell/frontend/server_submit.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {
constexpr const char* kSubmitFunction = "SubmitToServer";
}

void TServerSubmit::PublishSetupVars(CV50::TWindowManager& windows)
{
    lua_State* L = windows.GetScript() ? windows.GetScript()->GetState() : nullptr;
    if (!L)
        return;
    CV50::lua_pushdirectclosure(L, &TServerSubmit::GetLuaSetupVars);
    lua_setglobal(L, "GetLuaServerSubmitSetupVars");
}

void TServerSubmit::PublishLua()
{
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, kSubmitFunction, &TServerSubmit::SubmitToServer);
}

void TServerSubmit::UnpublishLua()
{
    if (lua_State* L = GameScriptState()) {
        CV50::lua_unsetglobalof(L, kSubmitFunction, *this);
    }
}
