// TOptions' Lua function: SaveVolumes, a global of the screens' script bound to the window
// that published it last.
#include "shell/frontend/options.h"

#include "framework/script_state.h"

TOptions::TOptions()
{
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, "SaveVolumes", &TOptions::SaveVolumes);
}
