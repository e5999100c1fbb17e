// The engine's chunk loader and the package searcher on the qn_* file functions.
#include "script/lua_loader.h"

#include "fs/qn_file.h"
#include "script/builtin_lua.h"

#include <cerrno>
#include <cstring>
#include <lua.hpp>
#include <string>

namespace CV50 {

namespace {

struct TLoaderFile {
    qn_file* mFile = nullptr;
    bool mExtraLine = false;
    char mBuffer[1024];
};

const char* LoaderRead(lua_State*, void* data, size_t* size)
{
    auto* loader = static_cast<TLoaderFile*>(data);
    if (loader->mExtraLine) {
        loader->mExtraLine = false;
        *size = 1;
        return "\n";
    }
    if (qn_eof(loader->mFile))
        return nullptr;
    *size = qn_read(loader->mFile, loader->mBuffer, sizeof(loader->mBuffer));
    return *size > 0 ? loader->mBuffer : nullptr;
}

// "cannot <what> <name>: <reason>" in place of the chunk name at nameIndex: why the file was
// refused, or the system's word for a missing one.
int LoaderFail(lua_State* L, const char* what, int nameIndex, std::string const& refusal = {})
{
    const char* reason = qnOpenFault(refusal, std::strerror(errno ? errno : ENOENT));
    const char* name = lua_tostring(L, nameIndex) + 1;
    lua_pushfstring(L, "cannot %s %s: %s", what, name, reason);
    lua_remove(L, nameIndex);
    return LUA_ERRFILE;
}

// loadfile's half in C: the chunk, or nil and the message.
int LoaderLoadFileFunction(lua_State* L)
{
    if (qnLuaLoadFile(L, lua_tostring(L, 1)) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// The file name for a module from the package field's templates, or null with the list of
// misses on the stack.
const char* LoaderFindFile(lua_State* L, const char* name, const char* pathField)
{
    name = luaL_gsub(L, name, ".", "/");
    lua_getglobal(L, "package");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, pathField);
    else
        lua_pushnil(L);
    if (lua_type(L, -1) != LUA_TSTRING)
        luaL_error(L, "'package.%s' must be a string", pathField);
    const char* path = lua_tostring(L, -1);
    lua_pushliteral(L, "");
    while (*path) {
        if (*path == ';') {
            ++path;
            continue;
        }
        const char* end = std::strchr(path, ';');
        if (!end)
            end = path + std::strlen(path);
        lua_pushlstring(L, path, size_t(end - path));
        path = end;
        const char* fileName = luaL_gsub(L, lua_tostring(L, -1), "?", name);
        lua_remove(L, -2);
        if (qn_exists(fileName))
            return fileName;
        lua_pushfstring(L, "\n\tno file '%s'", fileName);
        lua_remove(L, -2);
        lua_concat(L, 2);
    }
    return nullptr;
}

// package.loaders[2]: finds a module's file on package.path and loads it.
int LoaderSearchModule(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* fileName = LoaderFindFile(L, name, "path");
    if (!fileName)
        return 1;
    if (qnLuaLoadFile(L, fileName) != 0)
        luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), fileName,
                   lua_tostring(L, -1));
    return 1;
}

} // namespace

int qnLuaLoadFile(lua_State* L, const char* name)
{
    if (!name) {
        lua_pushliteral(L, "can't open NULL filename");
        return LUA_ERRFILE;
    }
    const int nameIndex = lua_gettop(L) + 1;
    lua_pushfstring(L, "@%s", name);
    TLoaderFile loader;
    errno = 0;
    std::string refusal;
    loader.mFile = qn_open(str(name), kFileRead, &refusal);
    if (!loader.mFile)
        return LoaderFail(L, "open", nameIndex, refusal);
    int c = qn_getc(loader.mFile);
    if (c == '#') {
        // A "#!" line: skipped, with a line end fed to the parser so line numbers stay right.
        loader.mExtraLine = true;
        while ((c = qn_getc(loader.mFile)) != -1 && c != '\n') {
        }
        if (c == '\n')
            c = qn_getc(loader.mFile);
    }
    if (c == LUA_SIGNATURE[0]) {
        // A compiled chunk: read it from its signature on.
        qn_close(loader.mFile);
        loader.mFile = qn_open(str(name), kFileRead, &refusal);
        if (!loader.mFile)
            return LoaderFail(L, "reopen", nameIndex, refusal);
        while ((c = qn_getc(loader.mFile)) != -1 && c != LUA_SIGNATURE[0]) {
        }
        loader.mExtraLine = false;
    }
    if (c != -1)
        qn_ungetc(loader.mFile);
    const int status = lua_load(L, &LoaderRead, &loader, lua_tostring(L, -1));
    const bool readFailed = qn_error(loader.mFile) != 0;
    qn_close(loader.mFile);
    if (readFailed) {
        lua_settop(L, nameIndex);
        return LoaderFail(L, "read", nameIndex);
    }
    lua_remove(L, nameIndex);
    return status;
}

void qnInstallLuaFileLoaders(lua_State* L)
{
    if (qnLoadBuiltInLua(L, "fileloader", "FileLoader") != 0) {
        lua_pop(L, 1);
    } else {
        lua_pushcfunction(L, &LoaderLoadFileFunction);
        if (lua_pcall(L, 1, 0, 0) != 0)
            lua_pop(L, 1);
    }

    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, &LoaderSearchModule);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

} // namespace CV50
