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
