// The loop window's seven Lua functions, named with the game's prefix ("FpAllowSkip",
// "FpNextLevel", "FpResetLevel", "FpToMainMenu", "FpToMainGame", "FpSkip", "FpBoardInt"),
// globals of the window manager's script bound to the window; its destructor sets them to nil.
#include "minigames/loop.h"

#include "framework/script_state.h"

#include <string>

namespace {
constexpr const char* kSuffixes[] = {"AllowSkip", "NextLevel", "ResetLevel", "ToMainMenu", "ToMainGame", "Skip", "BoardInt"};
}

void TFHMgLoop::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    const std::string prefix(mInfo.mLuaPrefix);
    PublishMethod(L, this, (prefix + kSuffixes[0]).c_str(), &TFHMgLoop::AllowSkip);
    PublishMethod(L, this, (prefix + kSuffixes[1]).c_str(), &TFHMgLoop::NextLevel);
    PublishMethod(L, this, (prefix + kSuffixes[2]).c_str(), &TFHMgLoop::ResetLevel);
    PublishMethod(L, this, (prefix + kSuffixes[3]).c_str(), &TFHMgLoop::ToMainMenu);
    PublishMethod(L, this, (prefix + kSuffixes[4]).c_str(), &TFHMgLoop::ToMainGame);
    PublishMethod(L, this, (prefix + kSuffixes[5]).c_str(), &TFHMgLoop::Skip);
    PublishMethod(L, this, (prefix + kSuffixes[6]).c_str(), &TFHMgLoop::BoardInt);
}

void TFHMgLoop::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* suffix : kSuffixes) {
        CV50::lua_unsetglobalof(L, (std::string(mInfo.mLuaPrefix) + suffix).c_str(), *this);
    }
}
