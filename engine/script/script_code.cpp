// Compiling script files to bytecode through the engine's files, and sharing the result.
#include "script/script_code.h"

#include "assets/asset_manager.h"
#include "script/lua_loader.h"
#include "script/lua_quote.h"
#include "script/script.h"

#include <lua.hpp>

namespace CV50 {

// Turns a script file into stripped bytecode and shares it through the asset manager under the
// file's bare name. Get asks the manager first; failing that, it compiles in a temporary Lua
// state, copies the dumped bytes into a new object and registers the result. The factory leads the
// manager's own script requests into the same Get.
TScriptCode::TScriptCode(const char* bytes, int32_t length) : mCode(bytes, static_cast<unsigned long>(length)), mCodeLength(length)
{
    SetLoadState(kLoaded);
}

TClassId TScriptCode::ClassId()
{
    // The function's own address serves as the id, so no table of ids is needed.
    return reinterpret_cast<TClassId>(&TScriptCode::ClassId);
}

std::shared_ptr<TScriptCode> TScriptCode::Get(str const& fullName, str const& path, str* errorOut)
{
    if (fullName.bytes() == 0)
        return {};
    // Options after "?" are not part of the file: the code is shared under the bare name.
    const int query = fullName.find('?');
    // "menu.lua?x=1" has its "?" at 8 and becomes "menu.lua".
    const str name = query < 0 ? fullName : fullName.substr(0, query);
    TAssetManager* manager = TAssetManager::GetInstance();
    if (manager) {
        if (std::shared_ptr<TAsset> asset = manager->GetAsset(name))
            if (std::shared_ptr<TScriptCode> code = asset->GetCast<TScriptCode>())
                return code;
    }

    // The chunk is dumped, never run, so a bare state with two libraries is enough.
    lua_State* L = luaL_newstate();
    lua_pushcfunction(L, luaopen_package);
    lua_pushstring(L, LUA_LOADLIBNAME);
    lua_call(L, 1, 0);
    lua_pushcfunction(L, luaopen_string); // for string.dump, which can strip debug information
    lua_pushstring(L, LUA_STRLIBNAME);
    lua_call(L, 1, 0);
    const str packagePath = "package.path=" + qnLuaQuote(path.bytes() ? path : TScript::mDefaultLuaPath) + " ;";
    // A failure of either step leaves one message, popped here; compiling then goes on with the
    // path luaopen_package set.
    if (luaL_loadbuffer(L, packagePath.get_utf8(), size_t(packagePath.bytes()), "package.path") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);

    std::shared_ptr<TScriptCode> code;
    if (qnLuaLoadFile(L, name.get_utf8()) != 0) {
        if (errorOut)
            *errorOut = qnLuaText(L, -1);
    } else {
        // string.dump(chunk, true): bytecode without line numbers, local or upvalue names.
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "dump");
        // The stack holds chunk, string table, dump, so -3 is the chunk.
        lua_pushvalue(L, -3);
        lua_pushboolean(L, 1);
        if (lua_pcall(L, 2, 1, 0) == 0) {
            // Bytecode contains zero bytes, so its length must be carried along.
            size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            code = std::make_shared<TScriptCode>(bytes, static_cast<int32_t>(length));
        } else if (errorOut) {
            *errorOut = qnLuaText(L, -1);
        }
    }
    // Closing frees the dumped string; the code object needs its copy before this.
    lua_close(L);
    if (manager)
        manager->AddAsset(name, code, false);
    return code;
}

void TScriptCode::InstallFactory(TAssetManager& manager)
{
    manager.SetFactory(TAssetManager::EKind::kScript,
                       [](str const& name) -> std::shared_ptr<TAsset> { return Get(name, str(), nullptr); });
}

} // namespace CV50
