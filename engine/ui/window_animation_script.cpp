// TWindowAnimationScript: key-frame Lua through the window manager's script.
#include "ui/window_animation_script.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace CV50 {

namespace {

// Reads the field of the table on top and sets it to nil when it was set.
str AnimationTakeString(lua_State* L, const char* key)
{
    lua_getfield(L, -1, key);
    str value;
    // Only real strings and numbers count as set; nil, tables and booleans give an empty result.
    // lua_tolstring turns a number into text on the stack copy alone, so the field itself keeps
    // its type.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        value = str(text, length);
    }
    lua_pop(L, 1);
    // Clearing the field consumes the command, so a later key frame that sets nothing does not
    // repeat it.
    if (value.bytes()) {
        lua_pushnil(L);
        lua_setfield(L, -2, key);
    }
    return value;
}

// Returns kNone when the field is not a number; the exact type check also turns away numeric
// strings such as "5".
double AnimationTakeNumber(lua_State* L, const char* key)
{
    lua_getfield(L, -1, key);
    double value = TAnimationCommands::kNone;
    if (lua_type(L, -1) == LUA_TNUMBER)
        value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    if (value != TAnimationCommands::kNone) {
        lua_pushnil(L);
        lua_setfield(L, -2, key);
    }
    return value;
}

} // namespace

TScript* TWindowAnimationScript::Script() const
{
    return mManager->GetScript();
}

bool TWindowAnimationScript::Run(const str& text)
{
    TScript* script = Script();
    if (!script)
        return false;
    script->DoLuaString(text);
    return true;
}

TAnimationCommands TWindowAnimationScript::RunKeyFrame(const str& text)
{
    TAnimationCommands commands;
    TScript* script = Script();
    // Without a script the default commands go back unchanged.
    if (!script)
        return commands;
    script->DoLuaString(text);
    lua_State* L = script->GetState();
    lua_getglobal(L, "thisAnim");
    if (lua_istable(L, -1)) {
        commands.mJumpTo = AnimationTakeString(L, "jumpto");
        commands.mSwitchToTimeline = AnimationTakeString(L, "switchtotimeline");
        commands.mDelay = AnimationTakeNumber(L, "delay");
        commands.mTextureFrame = AnimationTakeNumber(L, "textureframe");
        commands.mDefaultTime = AnimationTakeNumber(L, "defaulttime");
    }
    // Pops whatever lua_getglobal pushed, table or not, to keep the Lua stack balanced.
    lua_pop(L, 1);
    return commands;
}

} // namespace CV50
