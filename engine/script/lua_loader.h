// Lua source reaches the Lua library through the engine's file system only: qnLuaLoadFile is
// the engine's luaL_loadfile (resource names, archives and memory files through the qn_* C file
// API), the package library's file searcher tests candidates with qn_exists, and dofile and
// loadfile are Lua functions (engine/lua/fileloader.lua) over qnLuaLoadFile.
#pragma once

struct lua_State;

namespace CV50 {

// luaL_loadfile through the engine's files: the chunk (named "@" + name) or an error message
// on the stack; 0 or the Lua status (LUA_ERRFILE for "cannot open/reopen/read" failures).
// A first line starting with "#" is skipped, keeping line numbers; compiled chunks load too.
int qnLuaLoadFile(lua_State* L, const char* name);

// Replaces dofile, loadfile and the package library's Lua file searcher in L's globals.
void qnInstallLuaFileLoaders(lua_State* L);

} // namespace CV50
