// Style look-ups through the window's table, the default style and its parents.
#include "ui/window_style.h"

#include "core/debug.h"
#include "script/lua_bind.h"
#include "script/lua_value.h"
#include "script/script.h"

#include <lua.hpp>

namespace CV50 {

namespace {

// A parent chain longer than this is taken to loop back on itself.
constexpr int kStyleMaxChain = 64;

// Restores the stack height on scope exit.
class TStyleStackGuard {
public:
    explicit TStyleStackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)) {}
    ~TStyleStackGuard() { lua_settop(mState, mTop); }

private:
    lua_State* mState;
    int mTop;
};

} // namespace

bool TWindowStyle::_GetTag(const char* key, bool useDefault) const
{
    lua_State* L = mTable->GetState();
    for (int pass = 0; pass < kStyleMaxChain; ++pass) {
        if (lua_istable(L, -1))
            lua_getfield(L, -1, key);
        else
            lua_getglobal(L, key); // only the window's own value can be no table
        if (!lua_isnil(L, -1)) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
        if (pass == 0 && useDefault) {
            lua_getglobal(L, "gCurrentDefaultStyle");
        } else if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "parent");
        } else {
            lua_pushnil(L);
        }
        lua_remove(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return false;
        }
    }
    qnWriteDbg(str::getFormatted("ERROR: the style parents of %s loop; the key is not found", str(key)));
    lua_pop(L, 1);
    return false;
}

bool TWindowStyle::Find(str const& key) const
{
    mTable->Push();
    return _GetTag(key.get_utf8(), true);
}

double TWindowStyle::GetNumber(str const& key, double defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    return Find(key) ? TScript::PopNumber(L) : defaultValue;
}

int TWindowStyle::GetInt(str const& key, int defaultValue) const
{
    return LPCD::TruncateToInt(GetNumber(key, defaultValue));
}

str TWindowStyle::GetString(str const& key, str const& defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    return Find(key) ? TScript::PopString(L) : defaultValue;
}

bool TWindowStyle::GetBool(str const& key, bool defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    return Find(key) ? TScript::PopBool(L) : defaultValue;
}

TColor TWindowStyle::GetColor(str const& key, TColor const& defaultValue) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return defaultValue;
    return TScript::PopColor(L);
}

std::unique_ptr<TLuaTable> TWindowStyle::GetTable(str const& key) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key) || !lua_istable(L, -1))
        return nullptr;
    return std::make_unique<TLuaTable>(L);
}

std::unique_ptr<TLuaFunction> TWindowStyle::GetFunction(str const& key) const
{
    lua_State* L = mTable->GetState();
    TStyleStackGuard guard(L);
    if (!Find(key))
        return nullptr;
    return std::make_unique<TLuaFunction>(L);
}

} // namespace CV50
