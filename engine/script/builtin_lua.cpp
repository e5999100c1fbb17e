// Look-up of the embedded Lua libraries.
#include "script/builtin_lua.h"

#include <cstring>
#include <lua.hpp>

namespace CV50 {

// Compares exactly, case included, and the first match wins; name must not be null, since strcmp
// reads it.
const TBuiltInLua* qnFindBuiltInLua(const char* name)
{
    for (const TBuiltInLua* entry = kBuiltInLuaFiles; entry->mName; ++entry)
        if (std::strcmp(entry->mName, name) == 0)
            return entry;
    return nullptr;
}

int qnLoadBuiltInLua(lua_State* L, const char* name, const char* chunkName)
{
    const TBuiltInLua* entry = qnFindBuiltInLua(name);
    if (!entry) {
        lua_pushfstring(L, "no built-in Lua library %s", name);
        return LUA_ERRFILE;
    }
    // This only compiles: success leaves the function on the stack, uncalled, and failure leaves
    // one message, as above.
    return luaL_loadbuffer(L, reinterpret_cast<const char*>(entry->mBytes), entry->mSize, chunkName);
}

} // namespace CV50
