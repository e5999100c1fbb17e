// TScript: the Lua script host. It owns one Lua state (LuaJIT 2.1 through the Lua 5.1
// interface) and runs script files, source text and functions in it with uniform error
// reporting: a runtime error writes "Lua error: " and Lua's message, and the call yields nil.
// When a run returns a function, that function becomes a coroutine on a Lua thread
// (TLuaThread) that the script, as a timed task, resumes whenever it is due; screens are such
// coroutines, waiting for messages by yielding.
#pragma once
#include "core/anim_task.h"
#include "core/color.h"
#include "core/str.h"
#include "script/lua_bind.h"

#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;

namespace CV50 {

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask, public TLuaBindable {
public:
    // With a null state the script creates its own state and owns it; otherwise it adopts the
    // given state (the thread of a TLuaThread).
    explicit TScript(lua_State* state = nullptr);
    ~TScript() override;
    TScript(TScript const&) = delete;
    TScript& operator=(TScript const&) = delete;

    // The state of the innermost suspended coroutine, else the script's own state. The calls
    // below work on it unless they say otherwise.
    lua_State* GetState();

    // Compiles (through the compiled-script cache) and runs a script file; false when it does
    // not exist (silently), does not compile or fails.
    bool RunScript(str const& name);
    // Compiles and runs source text (length in bytes, -1 for all of it). With nresults 0 the
    // stack is left as it was; otherwise that many results are pushed (nil on failure).
    // Returns the Lua status.
    int DoLuaString(str const& text, int length = -1, int nresults = 0);
    // Calls the function below its nargs arguments, leaving nresults results in its place (on
    // failure one error value, nil for runtime errors); returns the Lua status. A call made
    // while a coroutine waits is offered to the coroutine (InjectFunction; the results are then
    // nil); a single function result starts a coroutine.
    int RunFunction(int nargs, int nresults);
    // Resumes the coroutine with nargs values from the top of its stack; the resume status
    // (LUA_YIELD when it waits again).
    virtual int Resume(int nargs);
    // The task's work: one resume of the coroutine.
    bool Animate() override;
    // The state from GetState sits in a yield.
    bool CoroutineWaiting();
    // Hands the function on top of GetState's stack to the waiting coroutine; the base pops
    // it and answers false (run it directly).
    virtual bool InjectFunction();
    virtual bool IsThread() const { return false; }
    // A coroutine thread of this script's state (a negative stack size also turns the JIT
    // off for it).
    TLuaThread* NewThread(int cstack);

    // Deletes the tables deferred by bound calls of the script that owns this state.
    void CleanTables();
    void DeferDeleteTable(TLuaTable* table);

    void SetLuaPath(str const& path);
    str const& GetLuaPath() const { return mLuaPath; }
    void LuaInit();

    void SetGlobalString(str const& name, str const& value);
    // A new handle of the global table, or null when the global is no table.
    std::unique_ptr<TLuaTable> GetGlobalTable(str const& name);

    // Take the top value and pop it.
    str PopString() { return PopString(GetState()); }
    double PopNumber() { return PopNumber(GetState()); }
    TColor PopColor() { return PopColor(GetState()); }
    bool PopBool() { return PopBool(GetState()); }
    static str PopString(lua_State* L);
    static double PopNumber(lua_State* L);
    // Elements 1 to 4 of the table on top as red, green, blue, alpha (missing ones 0).
    static TColor PopColor(lua_State* L);
    // Nil false; booleans their value; numbers true when not 0; anything else false with a line.
    static bool PopBool(lua_State* L);

    static void SafeDisableJIT(lua_State* L);
    // The script that owns L's state (its global _SCRIPT), or null.
    static TScript* FromState(lua_State* L);
    // The "nojit" configuration flag, read once; Refresh reads it again.
    static bool IsJitDisabled();
    static void RefreshJitSetting();

    static const str mDefaultLuaPath;

protected:
    lua_State* mLuaState = nullptr;
    std::unique_ptr<TScript> mThread;
    // The engine thread that made the script; scripts run on the main thread only.
    int32_t mOwnerThreadId;

private:
    // Calls the function below nargs arguments with _ALERT as the error handler.
    int ProtectedCall(lua_State* L, int nargs, int nresults);
    // Builds the closure for a call arriving while the coroutine waits and offers it to the
    // coroutine; true when the coroutine took it. Otherwise the closure replaces the function
    // and its arguments on L.
    bool OfferToCoroutine(lua_State* L, int nargs);
    void StartCoroutine(lua_State* L);

    std::vector<std::unique_ptr<TLuaTable>> mDeferredTables;
    str mLuaPath;
    // True while the coroutine runs: replacing or resuming it then would free a running thread.
    bool mResuming = false;
};

// A coroutine of a script: a Lua thread of the parent's state, kept referenced from the
// registry while this object lives.
class TLuaThread : public TScript {
public:
    TLuaThread(lua_State* parent, int cstack);
    ~TLuaThread() override;
    bool IsThread() const override { return true; }

private:
    std::unique_ptr<TLuaObjectWrapper> mThreadRef;
};

} // namespace CV50
