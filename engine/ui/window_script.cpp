// TWindowScript: the window-type registry, windows built from Lua tables, and the wait of the
// screen coroutine for messages and commands.
#include "ui/window_script.h"

#include "core/debug.h"
#include "platform/flash_host.h"
#include "script/builtin_lua.h"
#include "script/lua_quote.h"
#include "script/lua_value.h"
#include "script/message_lua.h"
#include "ui/asset_list_loader.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <algorithm>
#include <limits>
#include <lua.hpp>

namespace CV50 {

namespace {

bool WindowScriptIsIdentifier(std::string const& name)
{
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

} // namespace

TWindowScript::TWindowScript(lua_State* state) : TScript(state)
{
    PublishFunctions();
    for (TWindowType const& type : qnBuiltInWindowTypes()) {
        AddWindowType(type.mName, type.mId, type.mCreate);
        PublishVerbs(type.mVerbs);
    }
    lua_State* L = mLuaState;
    qnPushMessageMetatable(L);
    lua_pop(L, 1);
    if (qnLoadBuiltInLua(L, "screeninit", "gScreenInit") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        qnWriteDbg("ERROR: the screen library failed: " + qnLuaText(L, -1));
        lua_pop(L, 1);
    }
}

TWindowScript::~TWindowScript()
{
    StopMovie();
    if (mLuaState)
        lua_gc(mLuaState, LUA_GCCOLLECT, 0);
    mLoaderList.clear();
    mLoaders.clear();
    if (TWindowManager* manager = TWindowManager::GetInstance(); manager && manager->GetScript() == this)
        manager->AttachWindowScript(nullptr);
}

void TWindowScript::RunQuiet(str const& text, const char* chunkName)
{
    lua_State* L = mLuaState;
    if (luaL_loadbuffer(L, text.get_utf8(), size_t(text.bytes()), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
}

// ---- the type registry ----

void TWindowScript::AddWindowType(str const& name, TClassId id, TWindowCreateFn create)
{
    // The name becomes a global function and goes into generated source: only identifiers.
    if (!WindowScriptIsIdentifier(name.get_utf8())) {
        qnWriteDbg("ERROR: window type name " + qnLuaQuote(name) + " is not a Lua identifier");
        return;
    }
    if (!TWindowRegistry::Register(id, create))
        return;
    RunQuiet(str::getFormatted("function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn "
                               "function() DoWindow( table ) end end;",
                               name, name, name),
             "AddWindowType");
    mWindowTypes[name] = id;
}

void TWindowScript::PublishVerbs(std::span<const TWindowVerb> verbs)
{
    for (TWindowVerb const& verb : verbs) {
        lua_pushcfunction(mLuaState, verb.mFunction);
        lua_setglobal(mLuaState, verb.mName);
    }
}

TClassId TWindowScript::GetWindowType(str const& name) const
{
    auto it = mWindowTypes.find(name);
    return it == mWindowTypes.end() ? 0 : it->second;
}

// ---- the parent stack ----

void TWindowScript::PushWindow(TWindow* window)
{
    mParentStack.push_back(window);
}

int TWindowScript::PopWindow()
{
    const int size = static_cast<int>(mParentStack.size());
    if (size > 1)
        mParentStack.pop_back();
    return size - 1;
}

void TWindowScript::NewModalWindow(TWindow* window)
{
    mParentStack.clear();
    PushWindow(window);
}

void TWindowScript::ForgetWindow(TWindow* window)
{
    mParentStack.erase(std::remove(mParentStack.begin(), mParentStack.end(), window), mParentStack.end());
}

int TWindowScript::CreateCustomWindow(lua_State* L)
{
    lua_settop(L, 1);
    if (!lua_istable(L, 1)) {
        qnWriteDbg("ERROR: GenericCreate needs a window table");
        lua_pushboolean(L, false);
        return 1;
    }
    lua_pushvalue(L, 1);
    TLuaTable table(L);
    TWindowStyle style(&table);
    const str typeName = style.GetString("typename", str());
    const TClassId id = mWindowTypes[typeName];
    TWindow* window = id ? TWindow::CreateFromId(id) : nullptr;
    if (!window) {
        qnWriteDbg("ERROR: no window type " + qnLuaQuote(typeName) + "; the window is not created");
        lua_pushboolean(L, false);
        return 1;
    }
    window->AddFlags(TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit);
    // InitWindow reads the table from the top of the stack.
    const size_t depth = mParentStack.size();
    lua_pushvalue(L, 1);
    InitWindowFrom(L, window);
    lua_settop(L, 1);
    // True tells DoWindow that a window (the new one or its stand-in) is the current parent.
    lua_pushboolean(L, mParentStack.size() > depth);
    return 1;
}

bool TWindowScript::AdoptAndInit(lua_State* L, TWindow* window)
{
    TWindow* parent = GetTopWindow();
    if (!parent) {
        qnWriteDbg("ERROR: a window from Lua has no parent window to go into");
        delete window;
        return false;
    }
    if (!parent->AdoptChild(window, true))
        return false; // AdoptChild handed the refused window to deferred deletion
    lua_pushvalue(L, -1);
    TLuaTable table(L);
    TWindowStyle style(&table);
    window->Init(style);
    PushWindow(window);
    RunQuiet(str::getFormatted("gDialogWidth = %d; gDialogHeight= %d ;", window->GetWindowWidth(),
                               window->GetWindowHeight()),
             "InitWindow");
    if (mInitHook)
        mInitHook->OnWindowInit(window, style);
    return true;
}

bool TWindowScript::InitWindow(TWindow* window)
{
    return InitWindowFrom(GetState(), window);
}

bool TWindowScript::InitWindowFrom(lua_State* L, TWindow* window)
{
    if (!GetTopWindow()) {
        AdoptAndInit(L, window);
        return false;
    }
    if (AdoptAndInit(L, window))
        return true;
    // A plain window takes the refused one's place, so that the table's children still have
    // a parent.
    auto* placeholder = new TWindow;
    placeholder->AddFlags(TWindow::kWindowNeedsInit | TWindow::kWindowNeedsPostInit);
    if (!AdoptAndInit(L, placeholder))
        qnWriteDbg("ERROR: the parent window refuses even a plain window");
    return false;
}

// ---- waiting for messages ----

int TWindowScript::HandleGetMessage(lua_State* L)
{
    if (lua_gettop(L) == 1) {
        // Due times compare as signed differences of 32-bit milliseconds, so a longer wait would
        // count as overdue at once: longer (and infinite) delays are cut to the longest one,
        // before the number becomes an integer; negative ones and NaN wait nothing.
        constexpr double kLongestDelay = double(std::numeric_limits<int32_t>::max());
        const double delay = lua_tonumber(L, 1);
        SetDelay(delay > 0 ? uint32_t(std::min(delay, kLongestDelay)) : 0u, kRepeatFromNow);
    } else {
        Pause();
    }
    mWaitState = kWaitWaiting;
    mWaitThread = L;
    lua_getglobal(L, "gYieldResult");
    return lua_yield(L, 1);
}

void TWindowScript::PushMessage(lua_State* L, std::unique_ptr<TMessage> message)
{
    if (!message) {
        qnPushMessage(L, new TMessage(TMessage::kCommandOnly, str()));
        return;
    }
    if (auto* wrapper = message->GetCast<TLuaMessageWrapper>()) {
        wrapper->GetLuaMessage().Push(L);
        return;
    }
    qnPushMessage(L, message.release()); // Lua's from here on
}

void TWindowScript::QueueValue(lua_State* L, const char* global, const char* snippet)
{
    lua_setglobal(L, global);
    RunQuiet(snippet, "OnMessage");
}

bool TWindowScript::OnMessage(std::unique_ptr<TMessage> message, TLuaFunction* command)
{
    if (CoroutineWaiting() && mWaitState == kWaitWaiting) {
        lua_State* L = GetState();
        PushMessage(L, std::move(message));
        if (command)
            command->Push(L);
        if (Resume(command ? 2 : 1) != LUA_YIELD)
            mWaitState = kWaitEnded;
        return true;
    }
    // Busy or no coroutine: the screen library takes them from its queues later.
    lua_State* L = mLuaState;
    if (message) {
        PushMessage(L, std::move(message));
        QueueValue(L, "gMessageToQueue", "table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;");
    }
    if (command) {
        command->Push(L);
        QueueValue(L, "gMessageCommand", "table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;");
    }
    return true;
}

int TWindowScript::Resume(int nargs)
{
    if (mWaitState != kWaitEnded)
        mWaitState = kWaitResumed;
    const int status = TScript::Resume(nargs);
    if (status != LUA_YIELD)
        return status;
    // A screen asks for work outside the coroutine by storing it in gDeferredCommand and
    // yielding; the result goes back as the value of its yield.
    lua_State* main = mLuaState;
    lua_getglobal(main, "gDeferredCommand");
    if (!lua_isfunction(main, -1)) {
        lua_pop(main, 1);
        return status;
    }
    lua_pushnil(main);
    lua_setglobal(main, "gDeferredCommand");
    lua_getglobal(main, "_ALERT");
    lua_insert(main, -2);
    if (lua_pcall(main, 0, 1, -2) != 0) {
        lua_pop(main, 1);
        lua_pushnil(main);
    }
    lua_remove(main, -2);
    lua_xmove(main, GetState(), 1);
    return Resume(1);
}

bool TWindowScript::InjectFunction()
{
    lua_State* L = GetState();
    if (mWaitState == kWaitWaiting && mWaitThread == L && CoroutineWaiting()) {
        // HandleGetMessage returns (nil, function) and the screen library runs it.
        lua_pushnil(L);
        lua_insert(L, -2);
        return Resume(2) == LUA_YIELD;
    }
    lua_State* main = mLuaState;
    if (L != main)
        lua_xmove(L, main, 1);
    lua_setglobal(main, "__injectfunction_temp");
    RunQuiet("table.insert(gCommandQueue,__injectfunction_temp); __injectfunction_temp = nil;",
             "InjectFunction deferring a command");
    return true;
}

void TWindowScript::CloseRequested()
{
    lua_State* L = GetState();
    const int top = lua_gettop(L);
    StopMovie();
    lua_settop(L, top);
}

bool TWindowScript::EnableStringTable(bool enable)
{
    const bool previous = mStringTableEnabled;
    mStringTableEnabled = enable;
    return previous;
}

} // namespace CV50
