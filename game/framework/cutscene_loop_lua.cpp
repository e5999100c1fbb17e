// The cutscene loop's Lua functions, globals of the window manager's script bound to the
// window; its destructor sets them to nil.
#include "framework/cutscene_loop.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kNext = "NextCutscene";
constexpr const char* kSkip = "SkipCutscene";

} // namespace

void TCutsceneLoop::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, kNext, &TCutsceneLoop::Next);
    PublishMethod(L, this, kSkip, &TCutsceneLoop::Skip);
}

void TCutsceneLoop::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : {kNext, kSkip}) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
