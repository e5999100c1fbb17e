// Chunks through the engine's files: the loader (a "#" first line, compiled chunks, failures),
// the package searcher, dofile and loadfile, and compiling scripts to shared bytecode.
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "fs/fs_test_support.h"
#include "platform/platform_data.h"
#include "script/lua_loader.h"
#include "script/script.h"
#include "script/script_code.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

using namespace CV50;

namespace {

// Gives each test a scratch folder and its own bare Lua state with the engine's file loaders
// installed, with no script host in between. Files written with Asset are read back through
// qnLuaLoadFile, dofile, loadfile, require or TScriptCode.
class ScriptCodeTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        mState = luaL_newstate();
        luaL_openlibs(mState);
        // Must follow luaL_openlibs, which sets the stock dofile and loadfile globals and would
        // overwrite the engine's versions if it ran later.
        qnInstallLuaFileLoaders(mState);
    }

    void TearDown() override
    {
        lua_close(mState);
        fstest::ScratchFolderTest::TearDown();
    }

    // Only writes the bytes to disk. The tests call TFile::ScanForResources after their last Asset
    // call and before the first load.
    void Asset(const char* name, std::string const& bytes) { fstest::WriteBytes(mRoot / "assets" / name, bytes); }

    // Loads through the engine loader and runs; the first result or the error as text.
    std::string LoadAndRun(const char* name)
    {
        std::string out;
        // A failed load, a failed run and a successful run each leave one value on top, so the
        // single lua_pop below fits all three. Asking lua_pcall for one result turns a chunk that
        // returns nothing into nil. The result must be a string or a number, because
        // luaL_checkstring raises an error for other types and no protected call is active here.
        if (qnLuaLoadFile(mState, name) == 0 && lua_pcall(mState, 0, 1, 0) == 0)
            out = lua_isnil(mState, -1) ? "nil" : luaL_checkstring(mState, -1);
        else
            out = std::string("error: ") + lua_tostring(mState, -1);
        lua_pop(mState, 1);
        return out;
    }

    std::string Run(const char* code)
    {
        std::string out;
        // luaL_dostring keeps all results, so index -1 is the last one the code returns, and
        // clearing the whole stack afterwards removes the rest. Snippets here therefore return a
        // single value.
        if (luaL_dostring(mState, code) == 0)
            out = lua_isnil(mState, -1) ? "nil" : luaL_checkstring(mState, -1);
        else
            out = std::string("error: ") + lua_tostring(mState, -1);
        lua_settop(mState, 0);
        return out;
    }

    std::string Bytecode(const char* source)
    {
        // Calls string.dump on the compiled but never executed chunk. The stack then holds the
        // chunk, the string table and dump, so index -3 is the chunk.
        luaL_loadstring(mState, source);
        lua_getglobal(mState, "string");
        lua_getfield(mState, -1, "dump");
        lua_pushvalue(mState, -3);
        lua_call(mState, 1, 1);
        size_t length = 0;
        const char* bytes = lua_tolstring(mState, -1, &length);
        // The length is passed because bytecode can contain zero bytes, and the copy is made
        // before the stack is cleared, since Lua may then collect the string.
        std::string out(bytes, length);
        lua_settop(mState, 0);
        return out;
    }

    lua_State* mState = nullptr;
};

TEST_F(ScriptCodeTest, AHashLineIsSkippedAndKeepsLineNumbers)
{
    Asset("plain.lua", "local x = 1\n\nerror('third')\n");
    Asset("hashed.lua", "#!/usr/bin/lua\n\nerror('third')\n");
    Asset("Mixed/Case.lua", "return 'found'");
    TFile::ScanForResources();
    EXPECT_EQ(LoadAndRun("plain.lua"), "error: plain.lua:3: third");
    EXPECT_EQ(LoadAndRun("hashed.lua"), "error: hashed.lua:3: third");
    // The file was written as Mixed/Case.lua, so the lookup must ignore case.
    EXPECT_EQ(LoadAndRun("mixed/case.lua"), "found");
}

TEST_F(ScriptCodeTest, CompiledChunksLoadAlsoAfterAHashLine)
{
    const std::string code = Bytecode("return 'from bytecode'");
    // Lua's binary chunks start with the escape byte. This makes sure the files below hold
    // bytecode and not source text.
    ASSERT_EQ(code[0], '\x1b');
    Asset("compiled.lua", code);
    // The escape byte is no longer the first byte of the file, so the loader has to recognise
    // bytecode after it has dropped the "#" line.
    Asset("hashcompiled.lua", "#!/usr/bin/luajit\n" + code);
    TFile::ScanForResources();
    EXPECT_EQ(LoadAndRun("compiled.lua"), "from bytecode");
    EXPECT_EQ(LoadAndRun("hashcompiled.lua"), "from bytecode");
}

TEST_F(ScriptCodeTest, FailuresGiveTheFileStatusAndReason)
{
    Asset("empty.lua", "");
    TFile::ScanForResources();
    // On failure the loader returns a status and leaves one message on the stack, which the caller
    // must pop. The stack check at the end would show a leftover.
    EXPECT_EQ(qnLuaLoadFile(mState, "nothing.lua"), LUA_ERRFILE);
    EXPECT_STREQ(lua_tostring(mState, -1), "cannot open nothing.lua: No such file or directory");
    lua_pop(mState, 1);
    EXPECT_EQ(qnLuaLoadFile(mState, nullptr), LUA_ERRFILE);
    EXPECT_STREQ(lua_tostring(mState, -1), "can't open NULL filename");
    lua_pop(mState, 1);
    // An empty file is a valid chunk without results, hence "nil" and not an error.
    EXPECT_EQ(LoadAndRun("empty.lua"), "nil");
    EXPECT_EQ(lua_gettop(mState), 0);
}

TEST_F(ScriptCodeTest, DofileAndLoadfileReadTheEngineFiles)
{
    Asset("scripts/values.lua", "return 1, 2, 3");
    TFile::ScanForResources();
    // select('#') counts what dofile returned, so 3 shows that no result of the file was cut off.
    EXPECT_EQ(Run("return select('#', dofile('scripts/values.lua'))"), "3");
    EXPECT_EQ(Run("local f = loadfile('SCRIPTS/values.lua'); return tostring(f())"), "1");
    // loadfile reports a missing file by returning nil and the message, while dofile raises the
    // same message as an error, which is why the next check needs pcall.
    EXPECT_EQ(Run("local f, message = loadfile('missing.lua'); return tostring(f) .. ' ' .. message"),
              "nil cannot open missing.lua: No such file or directory");
    EXPECT_EQ(Run("local ok, message = pcall(function() dofile('missing.lua') end); return message"),
              "cannot open missing.lua: No such file or directory");
}

TEST_F(ScriptCodeTest, RequireSearchesThePackagePathThroughTheEngineFiles)
{
    Asset("scripts/ui/menu.lua", "return { name = 'menu' }");
    TFile::ScanForResources();
    // The path is pasted into a quoted Lua literal, which works only while the default path
    // contains no quote or backslash.
    Run(("package.path = '" + std::string(TScript::mDefaultLuaPath.get_utf8()) + "'").c_str());
    // The dot becomes a slash. The first template gives ui/menu.lua, which does not exist, and the
    // second gives scripts/ui/menu.lua, which does.
    EXPECT_EQ(Run("return require('ui.menu').name"), "menu");
    const std::string missing = Run("local ok, message = pcall(require, 'ui.other'); return message");
    EXPECT_NE(missing.find("\n\tno file 'ui/other.lua'"
                           "\n\tno file 'scripts/ui/other.lua'"
                           "\n\tno file '../ui/other.lua'"
                           "\n\tno file '../../ui/other.lua'"),
              std::string::npos)
        << missing;
    // A number is refused although lua_tostring would convert it. The broken path stays set in
    // this state, so this check comes last.
    EXPECT_NE(Run("package.path = 1; local ok, m = pcall(require, 'x'); return m").find("'package.path' must be a string"),
              std::string::npos);
}

TEST_F(ScriptCodeTest, GetCompilesStrippedBytecodeUnderTheNameWithoutOptions)
{
    Asset("scripts/a.lua", "local value = 40\nreturn value + 2\n");
    Asset("scripts/bad.lua", "return = 1\n");
    TFile::ScanForResources();
    str error;
    std::shared_ptr<TScriptCode> code = TScriptCode::Get("scripts/a.lua?x", "", &error);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->GetLoadState(), TAsset::kLoaded);
    EXPECT_TRUE(code->IsKindOf(TAsset::ClassId()));
    EXPECT_STREQ(code->GetTypeName(), "TScriptCode");
    ASSERT_GT(code->GetCodeLength(), 0);
    EXPECT_EQ(code->GetCode()[0], '\x1b');
    // The bytecode must run in a state other code created, here the fixture's: 40 + 2 gives 42.
    ASSERT_EQ(luaL_loadbuffer(mState, code->GetCode(), size_t(code->GetCodeLength()), "a"), 0);
    ASSERT_EQ(lua_pcall(mState, 0, 1, 0), 0);
    EXPECT_EQ(lua_tonumber(mState, -1), 42);
    lua_pop(mState, 1);
    // Stripped: no local names in the bytecode.
    EXPECT_EQ(std::string(code->GetCode(), size_t(code->GetCodeLength())).find("value"), std::string::npos);

    // A syntax error gives a null pointer and fills the error text, which names the file and line
    // without Lua's [string "..."] wrapping.
    EXPECT_FALSE(TScriptCode::Get("scripts/bad.lua", "", &error));
    EXPECT_EQ(error, str("scripts/bad.lua:1: unexpected symbol near '='"));
    EXPECT_FALSE(TScriptCode::Get("", "", nullptr));
}

TEST_F(ScriptCodeTest, TheAssetManagerSharesCompiledCodeWhileItIsHeld)
{
    Asset("scripts/menu.lua", "return 1\n");
    TFile::ScanForResources();
    auto* manager = new TAssetManager;
    TScriptCode::InstallFactory(*manager);
    TPlatformData::SetResourcesFolder(mRoot.string());
    setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
    TPlatform platform(new TPlatformData("fhtest", "script"), manager);

    // Loaded without an extension, yet the checks below find the same object under
    // scripts/menu.lua.
    std::shared_ptr<TAsset> asset = manager->LoadAsset("scripts/menu", true, false);
    ASSERT_TRUE(asset);
    std::shared_ptr<TScriptCode> code = asset->GetCast<TScriptCode>();
    ASSERT_TRUE(code);
    // Registered under the name without options, so every form of the name shares it.
    EXPECT_EQ(TScriptCode::Get("scripts/menu.lua?again", "", nullptr), code);
    EXPECT_EQ(TScriptCode::Get("scripts/menu.lua", "", nullptr), code);
    // Both pointers share ownership of the one object, so both must be released before the
    // registry entry can lapse.
    asset.reset();
    code.reset();
    EXPECT_FALSE(manager->GetAsset("scripts/menu.lua")) << "the registry does not keep it alive";
    code = TScriptCode::Get("scripts/menu.lua", "", nullptr);
    ASSERT_TRUE(code) << "compiled again once nobody held it";
    EXPECT_GT(code->GetCodeLength(), 0);
}

} // namespace
