// The non-template half of the method binding: number conversion, liveness check, finalizer.
#include "script/lua_bind.h"

#include "core/debug.h"

#include <climits>

namespace CV50::LPCD {

namespace {

const char kBindMemberBlockMeta[] = "qnBoundMemberMetatable";

int BindReleaseMemberBlock(lua_State* L)
{
    // The guard is the block's first member whatever the object's class.
    static_cast<TGuard*>(lua_touserdata(L, 1))->~TGuard();
    return 0;
}

} // namespace

int TruncateToInt(double value)
{
    if (!(value > double(INT_MIN) - 1.0 && value < double(INT_MAX) + 1.0))
        return INT_MIN;
    return static_cast<int>(value);
}

void SetBlockFinalizer(lua_State* L)
{
    if (luaL_newmetatable(L, kBindMemberBlockMeta)) {
        lua_pushcfunction(L, &BindReleaseMemberBlock);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}

bool CheckAlive(lua_State* L, TGuard const& guard)
{
    if (*guard.mAlive)
        return true;
    lua_Debug info{};
    const char* name = nullptr;
    if (lua_getstack(L, 0, &info) && lua_getinfo(L, "n", &info))
        name = info.name;
    qnWriteDbg(str::getFormatted("ERROR: Lua called %s after its object was destroyed", str(name ? name : "a method")));
    lua_pushnil(L);
    return false;
}

} // namespace CV50::LPCD

namespace CV50 {

void lua_unsetglobalof(lua_State* L, const char* name, TLuaBindable const& object)
{
    lua_getglobal(L, name);
    bool ours = false;
    // A published method is a C closure whose first upvalue is its member block.
    if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
        if (lua_getmetatable(L, -1)) {
            luaL_getmetatable(L, LPCD::kBindMemberBlockMeta);
            ours = lua_rawequal(L, -1, -2) &&
                   static_cast<LPCD::TGuard*>(lua_touserdata(L, -3))->mAlive == object.GetAliveFlag();
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (ours) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}

} // namespace CV50
