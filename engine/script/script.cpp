// The script host: state set-up, running chunks and functions, coroutines.
#include "script/script.h"

#include "core/debug.h"
#include "core/platform.h"
#include "core/thread_id.h"
#include "fs/file.h"
#include "script/builtin_lua.h"
#include "script/lua_loader.h"
#include "script/lua_quote.h"
#include "script/lua_value.h"
#include "script/script_code.h"

#include <lua.hpp>

#include <cstdlib>
#include <optional>

namespace CV50 {

const str TScript::mDefaultLuaPath = "?.lua;scripts/?.lua;../?.lua;../../?.lua";

namespace {

// The native stack size a coroutine asked for when it could have had one of its own; LuaJIT
// 2.1 coroutines are plain Lua threads, so only its sign (negative: JIT off) matters.
constexpr int kScriptCoroutineStack = 50000;

std::optional<bool> gScriptJitDisabled;

// A state's memory comes from the C heap, which keeps what a closed state gave back for the
// next one: the game makes and closes a state for every particle effect (a mini-game's trail of
// stars), and LuaJIT's own allocator maps each state's arena anew and unmaps it on close, which
// stops every thread of the program to flush its address translations.
void* HeapAllocate(void*, void* block, size_t, size_t size)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

// An error outside any protected call: said before Lua ends the program, as luaL_newstate's does.
int UnprotectedError(lua_State* L)
{
    qnWriteDbg("ERROR: Lua error outside a protected call: " + str(lua_isstring(L, -1) ? lua_tostring(L, -1) : "?"));
    return 0;
}

// A new state on the C heap; LuaJIT builds that must place their memory themselves (64-bit
// without GC64) refuse a custom allocator, and get their own.
lua_State* NewState()
{
    lua_State* L = lua_newstate(&HeapAllocate, nullptr);
    if (!L)
        return luaL_newstate();
    lua_atpanic(L, &UnprotectedError);
    return L;
}

// An error line like every other: a missing or broken screen script is found by its prefix.
void ScriptAlertText(str const& text)
{
    qnWriteDbg("ERROR: Lua error: " + text);
}

// _ALERT: the error handler of every call; writes the error and returns nothing, so the
// failed call's value is nil.
int ScriptLuaError(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER)
        ScriptAlertText(qnLuaText(L, 1));
    else
        ScriptAlertText(str::getFormatted("(error object is a %s value)", str(luaL_typename(L, 1))));
    return 0;
}

// Pushes the error handler: the global _ALERT (which the Lua console wraps), or the
// engine's own when a script has replaced it with something else.
void ScriptPushAlert(lua_State* L)
{
    lua_getglobal(L, "_ALERT");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, &ScriptLuaError);
    }
}

// Calls _ALERT with the text; a failure is ignored.
void ScriptAlert(lua_State* L, str const& text)
{
    ScriptPushAlert(L);
    lua_pushlstring(L, text.get_utf8(), size_t(text.bytes()));
    if (lua_pcall(L, 1, 0, 0) != 0)
        lua_pop(L, 1);
}

// DebugOut: silent unless the Lua console replaces it.
int ScriptLuaDebugOut(lua_State*)
{
    return 0;
}

// toparams(t): t[1] .. t[#t] as separate values.
int ScriptParamsFromTable(lua_State* L)
{
    if (!lua_istable(L, 1))
        return 0;
    const int count = static_cast<int>(lua_objlen(L, 1));
    luaL_checkstack(L, count, "too many values in toparams");
    for (int i = 1; i <= count; ++i)
        lua_rawgeti(L, 1, i);
    return count;
}

// Runs a built-in chunk without a handler; a failure is ignored.
void ScriptRunBuiltIn(lua_State* L, const char* file, const char* chunkName)
{
    if (qnLoadBuiltInLua(L, file, chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
}

// Runs source text without a handler; a failure is ignored.
void ScriptRunQuiet(lua_State* L, str const& text, const char* chunkName)
{
    if (luaL_loadbuffer(L, text.get_utf8(), size_t(text.bytes()), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
}

// Keeps a coroutine's thread referenced while a call works on its stack, so that the
// coroutine ending meanwhile cannot free it.
class TScriptStatePin {
public:
    explicit TScriptStatePin(lua_State* L)
    {
        if (TLuaObjectWrapper::MainState(L) != L) {
            lua_pushthread(L);
            mRef = std::make_unique<TLuaObjectWrapper>(L);
        }
    }

private:
    std::unique_ptr<TLuaObjectWrapper> mRef;
};

} // namespace

// ---- set-up and teardown ----

TScript::TScript(lua_State* state) : mLuaState(state), mOwnerThreadId(static_cast<int32_t>(qnThreadId()))
{
    Pause();
    if (!mLuaState) {
        mLuaState = NewState();
        TLuaObjectWrapper::RecordMainState(mLuaState);
        lua_pushlightuserdata(mLuaState, this);
        lua_setglobal(mLuaState, "_SCRIPT");
        if (IsJitDisabled())
            SafeDisableJIT(mLuaState);
    }
    LuaInit();
    SetLuaPath(mDefaultLuaPath);
}

TScript::~TScript()
{
    *mAlive = 0;
    mThread.reset();
    CleanTables();
    if (mLuaState) {
        lua_gc(mLuaState, LUA_GCCOLLECT, 0);
        lua_close(mLuaState);
    }
}

bool TScript::IsJitDisabled()
{
    if (!gScriptJitDisabled)
        gScriptJitDisabled = TPlatform::IsEnabled(TPlatform::kScriptJITDisable);
    return *gScriptJitDisabled;
}

void TScript::RefreshJitSetting()
{
    gScriptJitDisabled.reset();
}

void TScript::LuaInit()
{
    lua_State* L = mLuaState;
    const bool jitOff = IsJitDisabled();
    const luaL_Reg libraries[] = {
        {"", luaopen_base}, // the coroutine functions come with it
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_JITLIBNAME, luaopen_jit},
    };
    for (luaL_Reg const& library : libraries) {
        if (jitOff && library.func == luaopen_jit)
            continue;
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    if (jitOff)
        SafeDisableJIT(L);

    lua_register(L, "_ALERT", &ScriptLuaError);
    lua_register(L, "DebugOut", &ScriptLuaDebugOut);
    lua_register(L, "toparams", &ScriptParamsFromTable);
    qnInstallLuaFileLoaders(L);
    ScriptRunBuiltIn(L, "dumptable", "DumpTable");
    ScriptRunBuiltIn(L, "getclosure", "GetClosure");
}

void TScript::SafeDisableJIT(lua_State* L)
{
    if (!L)
        return;
    lua_getglobal(L, "jit");
    const bool hasLibrary = lua_istable(L, -1);
    lua_pop(L, 1);
    if (hasLibrary)
        ScriptRunQuiet(L, "jit.off()", "Disabling LuaJIT because I don't trust it");
    else
        luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
}

void TScript::SetLuaPath(str const& path)
{
    if (path == mLuaPath)
        return;
    mLuaPath = path;
    ScriptRunQuiet(mLuaState, "package.path=" + qnLuaQuote(path) + " ;", "SetLuaPath");
    if (mThread)
        mThread->SetLuaPath(path);
}

TScript* TScript::FromState(lua_State* L)
{
    lua_getglobal(L, "_SCRIPT");
    TScript* script = lua_islightuserdata(L, -1) ? static_cast<TScript*>(lua_touserdata(L, -1)) : nullptr;
    lua_pop(L, 1);
    return script;
}

// ---- deferred tables ----

void TScript::CleanTables()
{
    if (!mLuaState)
        return;
    if (TScript* owner = FromState(mLuaState)) {
        // Moved out first: nothing a destructor does can touch the list being emptied.
        auto tables = std::move(owner->mDeferredTables);
        owner->mDeferredTables.clear();
    }
}

void TScript::DeferDeleteTable(TLuaTable* table)
{
    mDeferredTables.emplace_back(table);
}

// ---- running code ----

lua_State* TScript::GetState()
{
    TScript* script = this;
    while (script->mThread)
        script = script->mThread.get();
    return script->mLuaState;
}

bool TScript::CoroutineWaiting()
{
    return lua_status(GetState()) == LUA_YIELD;
}

int TScript::ProtectedCall(lua_State* L, int nargs, int nresults)
{
    const int handler = lua_gettop(L) - nargs;
    ScriptPushAlert(L);
    lua_insert(L, handler);
    const int status = lua_pcall(L, nargs, nresults, handler);
    lua_remove(L, handler);
    return status;
}

int TScript::RunFunction(int nargs, int nresults)
{
    CleanTables();
    lua_State* L = GetState();
    int status = 0;
    if (lua_status(L) != LUA_YIELD) {
        status = ProtectedCall(L, nargs, nresults);
        if (status == 0 && nresults == 1 && lua_isfunction(L, -1))
            StartCoroutine(L);
    } else {
        // A coroutine waits in a yield: its stack cannot run calls, so the call is made on the
        // main state and its results moved back.
        TScriptStatePin pin(L);
        lua_State* main = TLuaObjectWrapper::MainState(L);
        const int base = lua_gettop(main);
        lua_xmove(L, main, nargs + 1);
        if (nresults <= 1) {
            lua_getglobal(main, "GetClosure");
            lua_insert(main, base + 1);
            status = ProtectedCall(main, nargs + 1, 1);
            if (status == 0) {
                TLuaFunction closure(main);
                closure.Push(L);
                if (InjectFunction()) {
                    for (int i = 0; i < nresults; ++i)
                        lua_pushnil(L);
                    return 0;
                }
                closure.Push(main);
                status = ProtectedCall(main, 0, nresults);
            }
        } else {
            status = ProtectedCall(main, nargs, nresults);
        }
        lua_xmove(main, L, lua_gettop(main) - base);
    }
    if (status != 0 && nresults > 1)
        qnWriteDbg(str::getFormatted("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)",
                                     nresults, status));
    return status;
}

void TScript::StartCoroutine(lua_State* L)
{
    if (GetTimeUntilReady() == -1)
        SetDelay(0, kRepeatFromNow);
    if (mResuming) {
        qnWriteDbg("ERROR: a screen coroutine cannot be replaced while it runs");
        return;
    }
    mThread.reset();
    if (IsThread())
        return;
    TLuaThread* thread = NewThread(IsJitDisabled() ? -1 : kScriptCoroutineStack);
    mThread.reset(thread);
    lua_pushvalue(L, -1);
    lua_xmove(L, thread->mLuaState, 1);
    Resume(0);
}

bool TScript::RunScript(str const& name)
{
    if (name.bytes() == 0 || !TFile::Exists(name))
        return false;
    lua_State* L = GetState();
    TScriptStatePin pin(L);
    str error;
    std::shared_ptr<TScriptCode> code = TScriptCode::Get(name, mLuaPath, &error);
    const int loadStatus =
        code ? luaL_loadbuffer(L, code->GetCode(), size_t(code->GetCodeLength()), name.get_utf8()) : LUA_ERRFILE;
    if (loadStatus != 0) {
        if (code && error.bytes() == 0)
            error = qnLuaText(L, -1);
        if (code)
            lua_pop(L, 1);
        ScriptAlert(TLuaObjectWrapper::MainState(L), error);
        return false;
    }
    const int status = RunFunction(0, 1);
    lua_pop(L, 1);
    if (status != 0) {
        qnWriteDbg(str::getFormatted("Failed to run script %s: %d", name, status));
        return false;
    }
    return true;
}

int TScript::DoLuaString(str const& text, int length, int nresults)
{
    lua_State* L = GetState();
    TScriptStatePin pin(L);
    const size_t size = (length < 0 || length > text.bytes()) ? size_t(text.bytes()) : size_t(length);
    const char* phase = "parsing";
    int status = luaL_loadbuffer(L, text.get_utf8(), size, text.get_utf8());
    if (status == 0) {
        status = RunFunction(0, nresults == 0 ? 1 : nresults);
        if (status == 0) {
            if (nresults == 0)
                lua_pop(L, 1);
            return 0;
        }
        phase = "running";
    }
    // One error value is on top: a parse error's text (runtime errors were reported by
    // _ALERT and leave nil).
    if (lua_type(L, -1) == LUA_TSTRING) {
        const str message = str::getFormatted("Lua Error: %s\n\twhen %s", qnLuaText(L, -1), str(phase));
        qnWriteDbg(str::getFormatted("DoLuaString %s %s", message, text));
        lua_State* main = TLuaObjectWrapper::MainState(L);
        lua_getglobal(main, "LuaErrorMessage");
        if (lua_isnil(main, -1)) {
            lua_pop(main, 1);
        } else {
            LPCD::Push(main, message);
            if (ProtectedCall(main, 1, 0) != 0)
                lua_pop(main, 1);
        }
    }
    lua_pop(L, 1);
    for (int i = 0; i < nresults; ++i)
        lua_pushnil(L);
    return status;
}

// ---- coroutines ----

int TScript::Resume(int nargs)
{
    CleanTables();
    if (mThread) {
        if (mResuming) {
            qnWriteDbg("ERROR: a screen coroutine cannot be resumed from inside itself");
            lua_pop(GetState(), nargs);
            return LUA_ERRRUN;
        }
        mResuming = true;
        const int status = mThread->Resume(nargs);
        mResuming = false;
        if (status != LUA_YIELD)
            mThread.reset();
        return status;
    }
    if (!IsThread()) {
        // No coroutine to resume: the values are dropped.
        lua_pop(mLuaState, nargs);
        return 0;
    }
    const int status = lua_resume(mLuaState, nargs);
    if (status > LUA_YIELD)
        lua_pop(mLuaState, 1); // errors inside a coroutine end it silently
    else if (status == LUA_YIELD)
        lua_settop(mLuaState, 0); // the yielded values; the stack then holds only resume values
    return status;
}

bool TScript::Animate()
{
    if (Resume(0) != LUA_YIELD) {
        Pause();
        mThread.reset();
    }
    if (CoroutineWaiting())
        return true;
    Pause();
    mThread.reset();
    return true;
}

bool TScript::InjectFunction()
{
    lua_pop(GetState(), 1);
    return false;
}

TLuaThread* TScript::NewThread(int cstack)
{
    return new TLuaThread(mLuaState, cstack);
}

// ---- globals and popping values ----

void TScript::SetGlobalString(str const& name, str const& value)
{
    lua_State* L = GetState();
    LPCD::Push(L, value);
    lua_setglobal(L, name.get_utf8());
}

std::unique_ptr<TLuaTable> TScript::GetGlobalTable(str const& name)
{
    lua_State* L = GetState();
    lua_getglobal(L, name.get_utf8());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    return std::make_unique<TLuaTable>(L);
}

str TScript::PopString(lua_State* L)
{
    str value = qnLuaText(L, -1);
    lua_pop(L, 1);
    return value;
}

double TScript::PopNumber(lua_State* L)
{
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

TColor TScript::PopColor(lua_State* L)
{
    TColor color;
    if (lua_istable(L, -1)) {
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i) {
            lua_rawgeti(L, -1 - i, i + 1);
            *channels[i] = static_cast<float>(lua_tonumber(L, -1));
        }
        lua_pop(L, 4);
    }
    lua_pop(L, 1);
    return color;
}

bool TScript::PopBool(lua_State* L)
{
    bool value = false;
    switch (lua_type(L, -1)) {
    case LUA_TNONE:
    case LUA_TNIL:
        break;
    case LUA_TBOOLEAN:
        value = lua_toboolean(L, -1) != 0;
        break;
    case LUA_TNUMBER:
        value = lua_tonumber(L, -1) != 0;
        break;
    case LUA_TSTRING:
        qnWriteDbg(str::getFormatted("PopBool used on lua string %s", qnLuaText(L, -1)));
        break;
    default:
        qnWriteDbg(str::getFormatted(
            "PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(L, -1)));
        break;
    }
    if (lua_gettop(L) > 0)
        lua_pop(L, 1);
    return value;
}

// ---- TLuaThread ----

namespace {
lua_State* ScriptNewThreadState(lua_State* parent)
{
    return lua_newthread(parent); // stays on the parent's stack until the thread ref takes it
}
} // namespace

TLuaThread::TLuaThread(lua_State* parent, int cstack) : TScript(ScriptNewThreadState(parent))
{
    mThreadRef = std::make_unique<TLuaObjectWrapper>(parent);
    if (cstack < 0)
        SafeDisableJIT(mLuaState);
}

TLuaThread::~TLuaThread()
{
    CleanTables();
    mThreadRef.reset();
    mLuaState = nullptr; // the state is the parent's
}

} // namespace CV50
