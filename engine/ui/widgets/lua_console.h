// TLuaConsole: the developer's Lua console, an overlay with a log and a one-line input field in
// which typed Lua runs in the window script ("=expr" prints the value). F4 shows and hides it;
// the script's print, debug output and errors go to its log. It exists only when the developer
// cheat mode and the "luaconsole" setting are both on, and never in a release build; otherwise
// it creates nothing and lets every event pass. TLuaConsoleWindow is its overlay window.
#pragma once
#include "core/event.h"
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/modal_window.h"

#include <memory>

struct lua_State;

namespace CV50 {

class TScript;
class TTextEdit;
class TTextGraphic;
struct TLuaConsoleData;

// The console's overlay: a black panel showing the log text.
class TLuaConsoleWindow : public TModalWindow {
public:
    TLuaConsoleWindow(unsigned width, unsigned height, TLuaConsoleData* console);
    ~TLuaConsoleWindow() override;

    void Draw() override;
    TTextGraphic& GetText() { return *mText; }
    // The console is gone: nothing to tell when this window goes.
    void DetachConsole() { mConsole = nullptr; }

private:
    std::unique_ptr<TTextGraphic> mText;
    int32_t mWidth;
    int32_t mHeight;
    TLuaConsoleData* mConsole;
};

class TLuaConsole : public TLuaBindable {
public:
    // The setting that, with the developer cheat mode, turns the console on.
    static constexpr const char* kSetting = "luaconsole";
    static constexpr int kToggleKey = TEvent::kFnBase + 3; // F4

    TLuaConsole();
    ~TLuaConsole() override;
    TLuaConsole(const TLuaConsole&) = delete;
    TLuaConsole& operator=(const TLuaConsole&) = delete;

    // The console the script's print writes to: the newest one alive (null: none).
    static TLuaConsole* GetInstance();
    // Whether consoles may exist: never in a release build, otherwise with the cheat mode and
    // the setting on. Each console reads it once, on first use.
    static bool IsAllowed();

    // Builds the hidden overlay of the size, with its input field, and hooks the window
    // script; nothing when the console is not allowed.
    void Init(unsigned width, unsigned height);
    // True when the console used the event (the toggle key, clicks while shown, Enter).
    bool HandleEvent(TEvent const& event);
    // Typed lines run in the script; its print, "p", debug output and errors reach the log.
    void RegisterScript(TScript* script, str const& name);
    void ShutDown() {}

    // Appends a line to the log and scrolls to its end.
    void AppendLine(str const& line);
    // Lua "print" and "p": the arguments on one line (tables through DumpTable).
    int Print(lua_State* L);

    bool IsVisible() const;
    str GetLog() const;
    TLuaConsoleWindow* GetWindow() const;
    TTextEdit* GetEditField() const;

private:
    bool DeveloperMode();
    void Toggle();
    void RunTypedLine();

    std::unique_ptr<TLuaConsoleData> mData;
};

// Publishes "print" and "p" on the state, bound to the console (lua_console_lua.cpp).
void qnPublishConsoleFunctions(lua_State* L, TLuaConsole* console);

} // namespace CV50
