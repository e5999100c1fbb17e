// The effect sprite's Lua function "CreateFx" and the global "gParent", in the effect's own
// particle Lua state.
#include "framework/fx_sprite.h"

#include "script/script.h"

#include <lua.hpp>

using CV50::str;

namespace {

// Ties an effect's Lua state to its sprite: PublishLua sets the globals, and a script's CreateFx
// call arrives in LuaCreateFx, which reads the table argument and adds a new effect as this
// sprite's child. A missing or non-numeric field counts as 0.
double FxNumberField(lua_State* L, const char* field)
{
    lua_getfield(L, 1, field);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
    lua_pop(L, 1);
    return value;
}

} // namespace

void TFxSprite::PublishLua()
{
    CV50::TScript* script = mParticles.GetScript();
    if (!script)
        return;
    lua_State* L = script->GetState();
    CV50::lua_pushfunctorclosureex(L, this, &TFxSprite::LuaCreateFx);
    lua_setglobal(L, "CreateFx");
    lua_pushlightuserdata(L, this);
    lua_setglobal(L, "gParent");
}

int TFxSprite::LuaCreateFx(lua_State* L)
{
    if (!lua_istable(L, 1))
        return 0;
    const float x = float(FxNumberField(L, "x"));
    const float y = float(FxNumberField(L, "y"));
    const int layer = CV50::LPCD::TruncateToInt(FxNumberField(L, "layer"));
    lua_getfield(L, 1, "spec");
    const str spec = lua_isstring(L, -1) ? CV50::qnLuaText(L, -1) : str();
    lua_pop(L, 1);
    // Folder "smoke" and spec "puff" give "smoke/puff"; without a folder the spec is used as it
    // is.
    const str name = mScriptFolder.bytes() ? mScriptFolder + str("/") + spec : spec;
    std::shared_ptr<TFxSprite> child = Create(layer, name);
    // Relative to this sprite, since Draw combines the child's matrix with its parent's.
    child->GetDrawSpec().mMatrix.m[2][0] = x;
    child->GetDrawSpec().mMatrix.m[2][1] = y;
    AddChild(child);
    return 0;
}
