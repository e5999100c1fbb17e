// The built-in Lua libraries of engine/lua/, embedded into the binary at build time (the build
// turns each .lua file into a byte array named after the file without its extension).
#pragma once
#include <cstddef>

struct lua_State;

namespace CV50 {

struct TBuiltInLua {
    const char* mName;
    const unsigned char* mBytes;
    size_t mSize;
};

// The table of every built-in file, ended by an entry with a null name (generated).
extern const TBuiltInLua kBuiltInLuaFiles[];

// The built-in file of that name, or null.
const TBuiltInLua* qnFindBuiltInLua(const char* name);

// Loads the built-in file onto the stack as a function under the chunk name; the Lua status
// (with the error message on the stack), or LUA_ERRFILE when no such file is built in.
int qnLoadBuiltInLua(lua_State* L, const char* name, const char* chunkName);

} // namespace CV50
