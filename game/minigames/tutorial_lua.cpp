// The tutorial's Lua functions, globals of the window manager's script bound to the tutorial;
// its destructor sets them to nil.
#include "minigames/tutorial.h"

#include "framework/script_state.h"

namespace {
constexpr const char* kSkipStep = "MgSkipTutorialStep";
constexpr const char* kSkipAll = "MgSkipTutorial";
} // namespace

void TFHMgTutorial::PublishLua()
{
    if (lua_State* L = GameScriptState()) {
        PublishMethod(L, this, kSkipStep, &TFHMgTutorial::SkipStep);
        PublishMethod(L, this, kSkipAll, &TFHMgTutorial::SkipAll);
    }
}

void TFHMgTutorial::UnpublishLua()
{
    if (lua_State* L = GameScriptState())
        for (const char* name : {kSkipStep, kSkipAll}) {
            CV50::lua_unsetglobalof(L, name, *this);
        }
}
