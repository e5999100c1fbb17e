// The hiscores screen's Lua functions, globals of the window manager's script bound to the
// window. The privacy-policy page is the utilities' ("LaunchPrivacyPolicy").
#include "shell/frontend/hiscore.h"

#include "framework/script_state.h"

#include <lua.hpp>

namespace {

constexpr const char* kHiscoreLuaFunctions[] = {"HSGetState", "EligibleScoreAvailable", "ScoreAvailable", "UpdateText",
                                           "SubmissionDone"};

} // namespace

void THiscore::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, "HSGetState", &THiscore::HSGetState);
    PublishMethod(L, this, "EligibleScoreAvailable", &THiscore::EligibleScoreAvailable);
    PublishMethod(L, this, "ScoreAvailable", &THiscore::ScoreAvailable);
    PublishMethod(L, this, "UpdateText", &THiscore::UpdateText);
    PublishMethod(L, this, "SubmissionDone", &THiscore::SubmissionDone);
}

void THiscore::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : kHiscoreLuaFunctions) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
