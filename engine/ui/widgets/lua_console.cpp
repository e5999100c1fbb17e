// TLuaConsole and its overlay window: the developer gate, the toggle key, running typed lines
// and the log.
#include "ui/widgets/lua_console.h"

#include "core/platform.h"
#include "render/renderer.h"
#include "script/script.h"
#include "text/text_graphic.h"
#include "ui/widgets/text_edit.h"
#include "ui/window_canvas.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>
#include <optional>

namespace CV50 {

// Keeps a hidden overlay with a log and an input field, and runs what is typed there in the
// registered script. Init builds the overlay and hooks the script; after that HandleEvent is the
// way in, where the toggle key shows or hides the overlay and Enter runs the line. Output comes
// back through Print and AppendLine into the log. The console and its window share this data, and
// whichever is destroyed first breaks the link, so the other does not follow a dead pointer.
struct TLuaConsoleData {
    TLuaConsoleWindow* mWindow = nullptr; // owned by the window manager as an overlay
    bool mVisible = false;
    // Not owned. While it is null, typed lines are logged but not run.
    TScript* mScript = nullptr;
    // May point to a window that has been destroyed, so it is passed to SetFocus only after
    // ConsoleWindowAlive has found it in the tree.
    TWindow* mPrevFocus = nullptr;
    str mScriptName;
    // Belongs to the overlay window, whose destructor clears this pointer.
    TTextEdit* mEditField = nullptr;
    // Empty until first asked for; the answer then holds for the console's whole life.
    std::optional<bool> mDeveloperMode;
};

namespace {

TLuaConsole* gLuaConsole = nullptr;

// The field takes the bottom 20 pixels of the overlay. Init looks it up by the name given here, so
// the two must agree.
constexpr const char* kConsoleDialog = "MakeDialog{\tTextEdit{\t\tx=0;y=kMax-20;w=kMax;h=kMax;\t\tutf8=true;\t\t"
                                       "length=128;\t\tname='editfield';\t\tfont={ '__DEFAULT', 18, "
                                       "Color(255,255,255,255) };\t};};";
// Debug output, Lua errors and error messages go to the log as well.
constexpr const char* kConsoleHooks =
    "local oldDebugOut = DebugOut; function DebugOut( out ) p(out); oldDebugOut(out); end;"
    "local oldALERT = _ALERT; function _ALERT( out ) p(out); oldALERT(out); end;"
    "local oldLEM= LuaErrorMessage; function LuaErrorMessage( out ) p(out); if oldLEM then oldLEM(out); end; end;";

// Whether the window is still in the window tree of the modal stack (it may have been
// destroyed while the console was shown).
class ConsoleFindWindow : public TWindowSpider {
public:
    explicit ConsoleFindWindow(TWindow* wanted) : mWanted(wanted) {}
    bool Process(TWindow* w) override
    {
        // False ends the walk and is passed up through the nested ForEachChild calls. Only
        // addresses are compared, so the wanted window may already be gone.
        if (w == mWanted)
            return false;
        return w->ForEachChild(*this);
    }

private:
    TWindow* mWanted;
};

bool ConsoleWindowAlive(TWindowManager* manager, TWindow* window)
{
    // The search starts from the bottom modal window so that it covers the tree of the whole
    // stack, not just the top layer.
    TModalWindow* bottom = nullptr;
    for (TModalWindow* m = manager->GetTopModalWindow(); m; m = m->FindParentModal())
        bottom = m;
    if (!bottom || !window)
        return false;
    if (bottom == window)
        return true;
    ConsoleFindWindow finder(window);
    // The walk runs to its end only when the window was not met, hence the negation.
    return !bottom->ForEachChild(finder);
}

} // namespace

// ---- the overlay window ----

TLuaConsoleWindow::TLuaConsoleWindow(unsigned width, unsigned height, TLuaConsoleData* console)
    : mText(TTextGraphic::Create(str("Lua Console"), int(width), int(height), 0, str(), 18, TColor(1, 1, 1, 1))),
      mWidth(int32_t(width)),
      mHeight(int32_t(height)),
      mConsole(console)
{
}

TLuaConsoleWindow::~TLuaConsoleWindow()
{
    // Null once DetachConsole has been called, because the shared data is then gone too.
    if (mConsole) {
        mConsole->mWindow = nullptr;
        mConsole->mEditField = nullptr;
        mConsole->mPrevFocus = nullptr;
    }
}

void TLuaConsoleWindow::Draw()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowCanvas* canvas = manager ? manager->GetCanvas() : nullptr;
    if (!canvas || mWidth <= 0 || mHeight <= 0)
        return;
    TBegin2d scope;
    canvas->FillRect(TURect(0, 0, unsigned(mWidth), unsigned(mHeight)), TColor(0, 0, 0, 1));
    mText->Draw(TVec2(0, 0), unsigned(mHeight), 1.0f, 1.0f, nullptr);
}

// ---- the console ----

TLuaConsole::TLuaConsole() : mData(std::make_unique<TLuaConsoleData>())
{
    gLuaConsole = this;
}

// The shared data dies with the console, so the window has to forget it first; otherwise the
// window's destructor would later write into freed memory.
TLuaConsole::~TLuaConsole()
{
    // The window stays with the window manager.
    if (mData->mWindow)
        mData->mWindow->DetachConsole();
    // An older console that goes away must not unregister a newer one.
    if (gLuaConsole == this)
        gLuaConsole = nullptr;
}

TLuaConsole* TLuaConsole::GetInstance()
{
    return gLuaConsole;
}

bool TLuaConsole::IsAllowed()
{
#ifdef FRYHAVEN_RELEASE
    return false;
#else
    return TPlatform::IsEnabled(str(TPlatform::kCheatMode)) && TPlatform::IsEnabled(str(kSetting));
#endif
}

bool TLuaConsole::DeveloperMode()
{
    if (!mData->mDeveloperMode)
        mData->mDeveloperMode = IsAllowed();
    return *mData->mDeveloperMode;
}

void TLuaConsole::Init(unsigned width, unsigned height)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // An existing window makes a second call do nothing, so there is one overlay per console at a
    // time.
    if (!DeveloperMode() || !manager || mData->mWindow)
        return;
    auto* window = new TLuaConsoleWindow(width, height, mData.get());
    mData->mWindow = window;
    manager->AdoptOverlayWindow(window);
    window->GetText().SetText(str("test"));
    // Matches mVisible, which starts false; Toggle changes both together.
    window->RemoveFlags(TWindow::kWindowVisible);
    window->SetWindowSize(width, height);
    manager->DoLuaString(window, str(kConsoleDialog));
    // The lookup has to follow the Lua call, which creates the field. The result may be null, and
    // RunTypedLine checks for that.
    mData->mEditField = TWindow::GetCast<TTextEdit>(window->GetChildWindow(str("editfield"), -1));
    window->SetDefaultFocus(mData->mEditField);
    if (TWindowScript* script = manager->GetScript())
        RegisterScript(script, str("GUI Thread"));
}

void TLuaConsole::RegisterScript(TScript* script, str const& name)
{
    if (!script)
        return;
    mData->mScriptName = name;
    mData->mScript = script;
    qnPublishConsoleFunctions(script->GetState(), this);
    // The hooks log through "p", published just above, and then pass the text on to the functions
    // they replaced.
    script->DoLuaString(str(kConsoleHooks));
}

bool TLuaConsole::IsVisible() const
{
    return mData->mVisible;
}

TLuaConsoleWindow* TLuaConsole::GetWindow() const
{
    return mData->mWindow;
}

TTextEdit* TLuaConsole::GetEditField() const
{
    return mData->mEditField;
}

str TLuaConsole::GetLog() const
{
    return mData->mWindow ? mData->mWindow->GetText().GetText() : str();
}

void TLuaConsole::AppendLine(str const& line)
{
    // Lines that arrive while there is no overlay are dropped.
    if (!mData->mWindow)
        return;
    TTextGraphic& log = mData->mWindow->GetText();
    log.SetText(log.GetText() + "\n" + line);
    // The furthest scroll position is asked for after the text has grown, so that the new line is
    // in view.
    log.SetScroll(float(log.GetMaxScroll(1.0f)));
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

void TLuaConsole::Toggle()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !mData->mWindow)
        return;
    mData->mVisible = !mData->mVisible;
    mData->mWindow->SetFlag(TWindow::kWindowVisible, mData->mVisible);
    if (mData->mVisible) {
        // The focus must be remembered before the next line moves it to the input field.
        mData->mPrevFocus = manager->GetFocus();
        manager->SetFocus(mData->mEditField);
    } else {
        // The window that had the focus may have gone meanwhile: then its layer takes it.
        TWindow* previous = mData->mPrevFocus;
        mData->mPrevFocus = nullptr;
        manager->SetFocus(ConsoleWindowAlive(manager, previous) ? previous : manager->GetTopModalWindow());
    }
}

void TLuaConsole::RunTypedLine()
{
    TTextEdit* field = mData->mEditField;
    if (!field)
        return;
    str text = field->GetText();
    // The line is logged as typed, before "=" is rewritten, so its output follows it in the log.
    AppendLine(text);
    field->SetText(str());
    // "=1+2" runs as "p(1+2)", and the log shows "=1+2" followed by "3".
    if (text.bytes() > 0 && text[0] == '=')
        text = str("p(") + text.substr(1) + ")";
    if (mData->mScript)
        mData->mScript->DoLuaString(text);
}

bool TLuaConsole::HandleEvent(TEvent const& event)
{
    if (!DeveloperMode())
        return false;
    // With Alt held the key is not taken, which leaves Alt+F4 to others.
    if (event.mType == TEvent::kKeyDown && int(event.mCode) == kToggleKey && !(event.mModifiers & TEvent::kAltBit)) {
        Toggle();
        return true;
    }
    if (!mData->mVisible)
        return false;
    switch (event.mType) {
    // While the console is shown, pointer events stop here, so they do not reach the windows
    // underneath.
    case TEvent::kLeftButtonDown:
    case TEvent::kLeftButtonUp:
    case TEvent::kMouseMoved:
        return true;
    case TEvent::kCharacter:
        // Other characters are reported as unused so that they can go on to the focused input
        // field.
        if (int(event.mCode) != TEvent::kEnter)
            return false;
        RunTypedLine();
        return true;
    default:
        return false;
    }
}

int TLuaConsole::Print(lua_State* L)
{
    // Taken once, before the loop pushes anything, so that later pushes are not mistaken for
    // arguments.
    const int count = lua_gettop(L);
    str line;
    for (int i = 1; i <= count; ++i) {
        switch (lua_type(L, i)) {
        case LUA_TSTRING:
        case LUA_TNUMBER:
            line += str(lua_tostring(L, i));
            // A space follows a string or number unless it is the last argument: p("a", 2) logs "a
            // 2".
            if (i < count)
                line += str(" ");
            break;
        case LUA_TTABLE:
            // The dump arrives through DebugOut, which the console hooks.
            lua_getglobal(L, "DumpTable");
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, i);
                // The call removes the function and its argument. A failure leaves one error
                // message, which is popped, so the stack is level again for the next argument.
                if (lua_pcall(L, 1, 0, 0) != 0)
                    lua_pop(L, 1);
            } else {
                lua_pop(L, 1);
            }
            break;
        // Other kinds, such as nil and booleans, add nothing to the line.
        default:
            break;
        }
    }
    // Appended last, so dumps of tables among the arguments stand above this line in the log.
    AppendLine(line);
    return 0;
}

} // namespace CV50
