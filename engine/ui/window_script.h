// TWindowScript: the Lua host of every screen. It publishes the window functions to Lua
// (window_script_lua.cpp), keeps the registry of window type names, builds windows from Lua tables
// inside the current parent, and joins the window manager's messages to the screen coroutine: a
// screen waits in HandleGetMessage, and OnMessage resumes it with the next message or queues the
// message in the screen library's gMessageQueue while the coroutine is busy. Main thread only.
#pragma once
#include "core/class_id.h"
#include "core/str.h"
#include "script/script.h"
#include "ui/window_registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

struct lua_State;

namespace CV50 {

class TFlashHost;

class TAssetListLoader;
class TLuaFunction;
class TLuaTable;
class TMessage;
class TWindow;
class TWindowStyle;

// Called after each window created from Lua is initialised.
class TWindowInitHook {
public:
    virtual ~TWindowInitHook() = default;
    virtual void OnWindowInit(TWindow* window, TWindowStyle& style) = 0;
};

class TWindowScript : public TScript {
public:
    // mWaitState values.
    static constexpr int32_t kWaitEnded = 0;
    static constexpr int32_t kWaitNever = 1;
    static constexpr int32_t kWaitResumed = 2;
    static constexpr int32_t kWaitWaiting = 3;

    // With a null state the script makes its own; publishes the window functions, registers
    // the built-in window types and runs the screen library.
    explicit TWindowScript(lua_State* state = nullptr);
    ~TWindowScript() override;

    // The type name becomes a Lua function taking a window table (a later registration of the
    // same name replaces the class); the create function goes into TWindowRegistry.
    void AddWindowType(str const& name, TClassId id, TWindowCreateFn create);
    // Publishes a widget's verbs as globals.
    void PublishVerbs(std::span<const TWindowVerb> verbs);
    TClassId GetWindowType(str const& name) const;

    // ---- the parent stack ----
    void PushWindow(TWindow* window);
    // Removes the current parent unless it is the last one; the stack size before, minus 1.
    int PopWindow();
    // The window manager's notice that the top modal window changed (null: none is left).
    void NewModalWindow(TWindow* window);
    // A destroyed window leaves the parent stack (the window manager tells).
    void ForgetWindow(TWindow* window);
    TWindow* GetTopWindow() const { return mParentStack.empty() ? nullptr : mParentStack.back(); }
    // Adopts the new window into the current parent, initialises it from the table on top of
    // the stack and makes it the current parent; false when the parent refused it.
    bool InitWindow(TWindow* window);

    // ---- the screen coroutine ----
    // Lua "GenericCreate(t)": a window of t's type in the current parent.
    int CreateCustomWindow(lua_State* L);
    // Lua "HandleGetMessage([delay])": yields until a message, a command or the delay.
    int HandleGetMessage(lua_State* L);
    // A message (may be null) and a command (may be null; stays the caller's) for the screen:
    // resumes a waiting coroutine with them, else queues them.
    bool OnMessage(std::unique_ptr<TMessage> message, TLuaFunction* command);
    int Resume(int nargs) override;
    bool InjectFunction() override;
    // The user closes the application window.
    void CloseRequested();
    int32_t GetWaitState() const { return mWaitState; }

    // Whether the labels of text windows are string-table keys; returns the previous setting.
    bool EnableStringTable(bool enable);
    bool IsStringTableEnabled() const { return mStringTableEnabled; }
    void SetInitHook(TWindowInitHook* hook) { mInitHook = hook; }

    // The named window under the top modal window, under the current parent, and the first
    // one along the modal stack (the scopes of the published functions and widget verbs).
    TWindow* FindInModal(str const& name) const;
    TWindow* FindInParent(str const& name) const;
    TWindow* FindAlongStack(str const& name) const;

    // ---- the published window functions (window_script_lua.cpp) ----
    void LoaderReset();
    void Load(str spec, str sub);
    void Unload(str spec, str sub);
    void PostCreate(TLuaTable* table, str typeName);
    str GetLabel(str name);
    void RegisterHotkey(str hotkey, str buttonName);
    void SetLabel(str name, str text);
    str TagHotKey(str key, str label, str ignored);
    void SetBitmap(str name, str picture, double scale);
    void SetPosition(str name, int x, int y);
    void PlaySound(str name);
    int StripKeyFromLabel(lua_State* L);
    void SetWindowName(str name);
    void FillRect(TLuaTable* rect, TLuaTable* color);
    void DoSelectLayer(int layer);
    bool SetWindowVisible(str name, bool visible);
    void RealSetFocus(str name);
    void UpdateWindow();
    str PushModal(str name);
    void ClearModalChildren();
    int GetWindowDepth();
    int CreateCloseMessage(lua_State* L);
    int PostMessage(lua_State* L);
    int PostMessageToParent(lua_State* L);
    str GetString(str id, str p1, str p2, str p3, str p4, str p5);
    bool StartMovie(str movie, bool translate, bool allowInput);
    bool IsMoviePlaying();
    bool IsMovieReady();
    void StopMovie();
    str GetMovieVariable(str name, str defaultValue);
    bool SetMovieVariable(str name, str value);
    void DestroyWindow(str name);
    void DoFitToChildren();

private:
    void PublishFunctions();
    // InitWindow with the table on top of L's stack (the state GenericCreate was called on).
    bool InitWindowFrom(lua_State* L, TWindow* window);
    // Adopts the window into the current parent and initialises it from the table on top of
    // L's stack; false when there is no parent (the window is deleted) or it refused.
    bool AdoptAndInit(lua_State* L, TWindow* window);
    // Pushes a message for Lua: a Lua-made message unwrapped, a plain one as Lua-owned
    // userdata, none as a new "kCommandOnly" message.
    void PushMessage(lua_State* L, std::unique_ptr<TMessage> message);
    // Runs the snippet with the value on top of L stored in the global for it; errors ignored.
    void QueueValue(lua_State* L, const char* global, const char* snippet);
    void RunQuiet(str const& text, const char* chunkName);

    std::vector<TWindow*> mParentStack;
    std::vector<TAssetListLoader*> mLoaderList;
    // Unload destroys the loader, so the assets it kept can go.
    std::map<str, std::unique_ptr<TAssetListLoader>> mLoaders;
    std::map<str, TClassId> mWindowTypes;
    int32_t mWaitState = kWaitNever;
    // The coroutine thread that waits in HandleGetMessage: tells InjectFunction whether the
    // coroutine still sits in that same wait.
    lua_State* mWaitThread = nullptr;
    TWindowInitHook* mInitHook = nullptr;
    bool mStringTableEnabled = false;
    // The movie being played.
    std::unique_ptr<TFlashHost> mMovie;
};

} // namespace CV50
