// The window functions that the window script publishes to Lua: loaders, labels, positions,
// hotkeys, visibility, focus, the modal stack, messages, strings, movies and game states.
// Named windows are searched in the top modal window ("modal"), under the current parent
// ("parent") or along the modal stack from the top down ("stack").
// Labels and pictures go through the window's own virtuals; widget-specific verbs sit beside
// each widget (ui/widgets/*_lua.cpp). Movies go through the movie host, which cannot play on
// this platform.
#include "core/debug.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "platform/flash_host.h"
#include "platform/platform_data.h"
#include "render/texture.h"
#include "script/lua_value.h"
#include "script/message_lua.h"
#include "sound/sound.h"
#include "ui/asset_list_loader.h"
#include "ui/layered_window.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"
#include "ui/window_style.h"

#include <algorithm>
#include <lua.hpp>

namespace CV50 {

namespace {

// Without a platform the lower bound is the answer, so a script asking for 3 to 9 gets 3, still a
// value inside the range it asked for.
int WinFnRandRange(int lo, int hi)
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->RandRange(lo, hi) : lo;
}

float WinFnRandFloat()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->RandFloat() : 0.0f;
}

// A reading of 0 also stands for having no platform, so a script that subtracts two readings then
// sees no time pass.
unsigned WinFnGetTimer()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetTime() : 0;
}

// GetConfig and IsEnabled are static calls on TPlatform, so neither wrapper has an instance to
// test, unlike the random, timer and clipboard ones.
str WinFnGetConfig(str key, str defaultValue)
{
    return TPlatform::GetConfig(key, defaultValue);
}

bool WinFnIsEnabled(str key)
{
    return TPlatform::IsEnabled(key);
}

// False covers three cases alike: no platform, no platform data, or a copy that the platform data
// reports as failed.
bool WinFnStringToClipboard(str text)
{
    TPlatform* platform = TPlatform::GetInstance();
    TPlatformData* data = platform ? platform->GetPlatformData() : nullptr;
    return data && data->StringToClipboard(text);
}

// The game-state store: read, set (counters with "++name") and the handlers' queries. Without
// a facade there is no store: reads are empty and queries false.
str WinFnGetState(str name)
{
    TGameState* states = TGameState::GetInstance();
    return states ? states->GetState(name) : str();
}

// With no store the write is dropped without a word, and a later GetState reads an empty string.
void WinFnSetState(str name, str value)
{
    if (TGameState* states = TGameState::GetInstance())
        states->SetState(name, value);
}

bool WinFnQueryMuteGame()
{
    TGameState* states = TGameState::GetInstance();
    return states && states->QueryMuteGame();
}

bool WinFnQueryRestartMode()
{
    TGameState* states = TGameState::GetInstance();
    return states && states->QueryRestartMode();
}

bool WinFnQueryJumpToMenu()
{
    TGameState* states = TGameState::GetInstance();
    return states && states->QueryJumpToMenu();
}

void WinFnDoPopModal(str name)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PopModal(name);
}

TMessage* WinFnCreateNamedMessage(int type, str name)
{
    return CreateNamedMessage(type, name);
}

TWindowManager* WinFnManager()
{
    return TWindowManager::GetInstance();
}

// Posts the message userdata at index 1 (a copy travels in a wrapper); with a target window
// it is addressed there.
void WinFnPost(lua_State* L, TWindow* target)
{
    // Both conditions end in the same logged line, so that line can also mean that there is no
    // window manager, not just a wrong argument.
    TWindowManager* manager = WinFnManager();
    if (!manager || !qnToMessage(L, 1)) {
        qnWriteDbg("ERROR: PostMessage needs a message");
        return;
    }
    // The wrapper's constructor receives only the state and no index, so the message is first
    // duplicated on top of the stack; index 1 keeps the caller's own argument.
    lua_pushvalue(L, 1);
    auto wrapper = std::make_unique<TLuaMessageWrapper>(L);
    if (target)
        wrapper->SetTarget(target);
    // Ownership goes to the manager here and the local pointer is empty afterwards, so the target
    // has to be set before this call.
    manager->PostWindowMessage(std::move(wrapper));
}

} // namespace

void TWindowScript::PublishFunctions()
{
    // The functions become plain globals of this state, so an existing global of the same name is
    // replaced. Each closure must be pushed directly before its publish call, because publishing
    // takes whatever lies on top of the stack.
    lua_State* L = mLuaState;
    // lua_setglobal pops the value it stores, so each pair of push and publish leaves the stack at
    // the height it had before.
    auto publish = [L](const char* name) { lua_setglobal(L, name); };
    // A direct closure takes its Lua arguments and its result from the C++ signature. Changing the
    // parameters of a function bound this way therefore changes what scripts must pass.
    lua_pushdirectclosure(L, &WinFnRandRange);
    publish("RandRange");
    lua_pushdirectclosure(L, &WinFnGetState);
    publish("GetState");
    lua_pushdirectclosure(L, &WinFnSetState);
    publish("_SetState");
    lua_pushdirectclosure(L, &WinFnQueryMuteGame);
    publish("QueryMuteGame");
    lua_pushdirectclosure(L, &WinFnQueryRestartMode);
    publish("QueryRestartMode");
    lua_pushdirectclosure(L, &WinFnQueryJumpToMenu);
    publish("QueryJumpToMenu");
    lua_pushdirectclosure(L, &WinFnRandFloat);
    publish("RandFloat");
    // Closures over member functions keep the raw address of this object. The script object has to
    // outlive every Lua call that can reach these globals.
    lua_pushdirectclosure(L, this, &TWindowScript::LoaderReset);
    publish("LoaderReset");
    lua_pushdirectclosure(L, this, &TWindowScript::Load);
    publish("_Load");
    lua_pushdirectclosure(L, this, &TWindowScript::Unload);
    publish("_Unload");
    lua_pushdirectclosure(L, this, &TWindowScript::PostCreate);
    publish("PostCreate");
    lua_pushdirectclosure(L, this, &TWindowScript::GetLabel);
    publish("GetLabel");
    lua_pushdirectclosure(L, this, &TWindowScript::RegisterHotkey);
    publish("_RegisterHotkey");
    lua_pushdirectclosure(L, this, &TWindowScript::SetLabel);
    publish("SetLabel");
    lua_pushdirectclosure(L, this, &TWindowScript::TagHotKey);
    publish("TagHotKey");
    lua_pushdirectclosure(L, this, &TWindowScript::SetBitmap);
    publish("_SetBitmap");
    lua_pushdirectclosure(L, this, &TWindowScript::SetPosition);
    publish("SetPosition");
    lua_pushdirectclosure(L, this, &TWindowScript::PlaySound);
    publish("PlaySound");
    // The functor form hands the method the bare lua_State and takes the returned int as the
    // number of results. StripKeyFromLabel needs it to give back two values, and PostMessage to
    // read a message userdata by its stack index.
    lua_pushfunctorclosureex(L, this, &TWindowScript::StripKeyFromLabel);
    publish("StripKeyFromLabel");
    lua_pushdirectclosure(L, this, &TWindowScript::SetWindowName);
    publish("SetWindowName");
    lua_pushdirectclosure(L, this, &TWindowScript::FillRect);
    publish("FillRect");
    lua_pushdirectclosure(L, &WinFnGetTimer);
    publish("GetTimer");
    lua_pushdirectclosure(L, &WinFnGetConfig);
    publish("GetConfig");
    lua_pushdirectclosure(L, &WinFnIsEnabled);
    publish("IsEnabled");
    lua_pushdirectclosure(L, this, &TWindowScript::DoSelectLayer);
    publish("DoSelectLayer");
    lua_pushdirectclosure(L, this, &TWindowScript::SetWindowVisible);
    publish("SetWindowVisible");
    lua_pushdirectclosure(L, this, &TWindowScript::PopWindow);
    publish("PopWindow");
    lua_pushdirectclosure(L, this, &TWindowScript::RealSetFocus);
    publish("RealSetFocus");
    lua_pushdirectclosure(L, &WinFnStringToClipboard);
    publish("StringToClipboard");
    lua_pushdirectclosure(L, this, &TWindowScript::UpdateWindow);
    publish("UpdateWindow");
    lua_pushdirectclosure(L, this, &TWindowScript::PushModal);
    publish("PushModal");
    lua_pushdirectclosure(L, this, &TWindowScript::ClearModalChildren);
    publish("ClearModalChildren");
    lua_pushdirectclosure(L, this, &TWindowScript::GetWindowDepth);
    publish("GetWindowDepth");
    lua_pushdirectclosure(L, &WinFnDoPopModal);
    publish("DoPopModal");
    lua_pushfunctorclosureex(L, this, &TWindowScript::HandleGetMessage);
    publish("HandleGetMessage");
    lua_pushfunctorclosureex(L, this, &TWindowScript::CreateCustomWindow);
    publish("GenericCreate");
    lua_pushdirectclosure(L, &WinFnCreateNamedMessage);
    publish("CreateNamedMessage");
    lua_pushfunctorclosureex(L, this, &TWindowScript::CreateCloseMessage);
    publish("CreateCloseMessage");
    lua_pushfunctorclosureex(L, this, &TWindowScript::PostMessage);
    publish("PostMessage");
    lua_pushfunctorclosureex(L, this, &TWindowScript::PostMessageToParent);
    publish("PostMessageToParent");
    lua_pushdirectclosure(L, this, &TWindowScript::GetString);
    publish("_GetString");
    lua_pushdirectclosure(L, this, &TWindowScript::StartMovie);
    publish("_StartMovie");
    lua_pushdirectclosure(L, this, &TWindowScript::IsMoviePlaying);
    publish("_IsMoviePlaying");
    lua_pushdirectclosure(L, this, &TWindowScript::IsMovieReady);
    publish("IsMovieReady");
    lua_pushdirectclosure(L, this, &TWindowScript::StopMovie);
    publish("StopMovie");
    lua_pushdirectclosure(L, this, &TWindowScript::GetMovieVariable);
    publish("_GetMovieVariable");
    lua_pushdirectclosure(L, this, &TWindowScript::SetMovieVariable);
    publish("_SetMovieVariable");
    lua_pushdirectclosure(L, this, &TWindowScript::DestroyWindow);
    publish("DestroyWindow");
    lua_pushdirectclosure(L, this, &TWindowScript::DoFitToChildren);
    publish("DoFitToChildren");
}

// ---- window lookups ----

TWindow* TWindowScript::FindInModal(str const& name) const
{
    // The search starts at the top modal window, so a name that exists only in a modal window
    // further down is not found from here. Without a manager or a modal window the answer is null,
    // the same as for an unknown name.
    TWindowManager* manager = WinFnManager();
    TModalWindow* modal = manager ? manager->GetTopModalWindow() : nullptr;
    return modal ? modal->GetChildWindow(name, -1) : nullptr;
}

TWindow* TWindowScript::FindInParent(str const& name) const
{
    // Searches under the window now being built or filled, whether or not it belongs to the top
    // modal window; RealSetFocus and DestroyWindow rely on this.
    TWindow* parent = GetTopWindow();
    return parent ? parent->GetChildWindow(name, -1) : nullptr;
}

TWindow* TWindowScript::FindAlongStack(str const& name) const
{
    TWindowManager* manager = WinFnManager();
    // Walks from the top modal window through GetParent and stops at the first hit, so when two
    // levels hold the same name the one nearer the top wins.
    for (TWindow* w = manager ? manager->GetTopModalWindow() : nullptr; w; w = w->GetParent())
        if (TWindow* found = w->GetChildWindow(name, -1))
            return found;
    return nullptr;
}

// ---- loaders ----

void TWindowScript::LoaderReset()
{
    // Empties only the list of plain pointers. The loaders themselves are owned by mLoaders and
    // live on until Unload removes them.
    mLoaderList.clear();
}

void TWindowScript::Load(str spec, str sub)
{
    // Spec and sub together identify a loader: "menu" with "fonts" is kept under "menu:fonts".
    // Unload must build the same key to find it again.
    const str key = spec + ":" + sub;
    // This is a reference into the map, and operator[] adds an empty entry for a new key, so the
    // assignment below fills the map itself. A repeated Load of the same pair reuses its loader
    // and adds no second pointer to the list.
    std::unique_ptr<TAssetListLoader>& loader = mLoaders[key];
    if (!loader) {
        loader = std::make_unique<TAssetListLoader>();
        mLoaderList.push_back(loader.get());
    }
    // The spec is handed over before loading starts, and both steps run for a reused loader as
    // well as for a new one.
    loader->LoadSpec(spec, sub);
    loader->StartLoading();
}

void TWindowScript::Unload(str spec, str sub)
{
    auto it = mLoaders.find(spec + ":" + sub);
    if (it == mLoaders.end())
        return;
    // The list holds non-owning pointers, so the pointer must leave it before the map entry goes,
    // since erasing the entry destroys the loader. After a LoaderReset the pointer may be gone
    // already; remove then finds nothing and the erase covers an empty range.
    mLoaderList.erase(std::remove(mLoaderList.begin(), mLoaderList.end(), it->second.get()), mLoaderList.end());
    mLoaders.erase(it);
}

// ---- building windows ----

void TWindowScript::PostCreate(TLuaTable* table, str)
{
    // The unnamed string argument is ignored; only the table and the current parent matter, and
    // without either nothing is initialised.
    TWindow* parent = GetTopWindow();
    if (!parent || !table)
        return;
    // The style lives only for this call and borrows the table, so code reached from
    // PostChildrenInit must not keep a pointer to it.
    TWindowStyle style(table);
    parent->PostChildrenInit(style);
}

void TWindowScript::SetWindowName(str name)
{
    if (TWindow* parent = GetTopWindow())
        parent->SetName(name);
}

void TWindowScript::DoSelectLayer(int layer)
{
    // The cast filters by type: when the current parent is not a layered window, the call does
    // nothing.
    if (auto* layered = TWindow::GetCast<TLayeredWindow>(GetTopWindow()))
        layered->SetCurrentLayer(layer);
}

void TWindowScript::DoFitToChildren()
{
    if (TWindow* parent = GetTopWindow())
        parent->FitToChildren();
}

void TWindowScript::DestroyWindow(str name)
{
    // Only windows under the current parent can be destroyed by name. An unknown name, or a window
    // without a parent, ends the call with nothing changed.
    TWindow* window = FindInParent(name);
    TWindow* parent = window ? window->GetParent() : nullptr;
    if (!parent)
        return;
    // Detaching comes first, so the window is out of its parent's children before the manager is
    // asked to destroy it. The parent was fetched earlier because the detached window may no
    // longer lead to it.
    parent->OrphanChild(window);
    if (TWindowManager* manager = WinFnManager())
        manager->SafeDestroyWindow(window);
}

// ---- labels, pictures, positions, commands ----

str TWindowScript::GetLabel(str name)
{
    // No modal window at all gives an empty string, which keeps that case apart from a name that
    // is not found.
    TWindowManager* manager = WinFnManager();
    if (!manager || !manager->GetTopModalWindow())
        return str();
    TWindow* window = FindInModal(name);
    // Failures come back as text built from the name, so they show wherever the script displays
    // the label: asking for "title" in a modal window without it gives "title_is_not_found".
    if (!window)
        return name + "_is_not_found";
    // An empty optional means that this kind of window has no label. A label that is merely empty
    // is still returned as an empty string.
    if (std::optional<str> label = window->GetLabel())
        return *label;
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::SetLabel(str name, str label)
{
    TWindowManager* manager = WinFnManager();
    if (!manager || !manager->GetTopModalWindow())
        return;
    // Unlike GetLabel, an unknown name is ignored silently, so a script gets no sign that the
    // label was not set.
    if (TWindow* window = FindInModal(name))
        window->SetLabel(label);
}

void TWindowScript::SetBitmap(str name, str picture, double scale)
{
    // The texture is looked up only once the window is found, so a wrong window name costs no
    // texture request. The scale arrives as a Lua double and is narrowed to float.
    if (TWindow* window = FindInModal(name))
        window->SetBitmap(TTexture::Get(picture), float(scale));
}

void TWindowScript::PlaySound(str name)
{
    // The sound is tested before it is played, so a name that yields no sound is skipped quietly.
    if (const std::shared_ptr<TSound> sound = TSound::Get(name, false))
        sound->Play(false, 0.0f);
}

void TWindowScript::RegisterHotkey(str hotkey, str buttonName)
{
    // The hotkey belongs to whichever modal window is on top at this moment, so a script must push
    // its modal window before registering keys for it. An empty hotkey is dropped.
    TWindowManager* manager = WinFnManager();
    TModalWindow* modal = manager ? manager->GetTopModalWindow() : nullptr;
    if (hotkey.bytes() != 0 && modal)
        modal->AddHotkey(hotkey, buttonName);
}

str TWindowScript::TagHotKey(str key, str label, str)
{
    // The search below reads key[-1], which needs at least one character; an empty key returns the
    // label as it came.
    if (key.length_u() == 0)
        return label;
    const int at = label.find(static_cast<int>(key[-1]), 1);
    if (at < 0)
        return label;
    // The label is rebuilt in three pieces around the single matched character. A match at index 1
    // of "Exit" gives "E", the tagged "x" and then "it", so the letter keeps the case it has in
    // the label.
    return label.substr(0, at) + "<u>" + label.substr(at, 1) + "</u>" + label.substr(at + 1);
}

int TWindowScript::StripKeyFromLabel(lua_State* L)
{
    // Returns two results to Lua: the label without its first ampersand, and the key, which stays
    // empty when there is no usable one.
    str label = qnLuaText(L, 1);
    str key;
    const int at = label.find('&');
    if (at >= 0) {
        // For "&Play" the ampersand is at 0 and the next character is "P", code 80, which makes a
        // key. Only codes 1 to 127 do, so an ampersand before an accented letter still disappears
        // from the label but gives no key.
        const unsigned next = label[at + 1];
        if (next != 0 && next <= 127)
            key = str("@") + str(static_cast<int>(next));
        // The character after the ampersand has to be read before this erase, which shifts the
        // rest of the label one place to the left. Only the first ampersand goes; later ones stay.
        label.erase(at, 1);
    }
    // The order of the pushes is the order in which Lua receives the results: label first, key
    // second.
    LPCD::Push(L, label);
    LPCD::Push(L, key);
    return 2;
}

void TWindowScript::SetPosition(str name, int x, int y)
{
    TWindow* window = FindInModal(name);
    if (!window)
        return;
    // Width and height are working copies for FixSize. Only x and y are used afterwards, so
    // whatever it does to the two sizes does not resize the window.
    int width = window->GetWindowWidth();
    int height = window->GetWindowHeight();
    // FixSize takes x and y by address and may rewrite them, so the position set below is the
    // adjusted one, not necessarily the pair that the script passed.
    window->FixSize(&x, &width, &TWindow::GetWindowWidth, false, false);
    window->FixSize(&y, &height, &TWindow::GetWindowHeight, false, false);
    window->SetWindowPos(x, y);
}

void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* color)
{
    TWindowManager* manager = WinFnManager();
    TScreen* screen = manager ? manager->GetScreen() : nullptr;
    if (!rect || !color || !screen)
        return;
    // Negative coordinates become 0. The order of the arguments to max matters: NaN compares
    // false, so max(0.0, NaN) yields 0.0, while the reverse order would let the NaN through to the
    // integer cast.
    auto pixel = [rect](int index) { return std::max(0.0, rect->GetNumber(index, 0)); };
    TRect area{static_cast<int>(pixel(1)), static_cast<int>(pixel(2)), static_cast<int>(pixel(3)),
               static_cast<int>(pixel(4))};
    TRect bounds;
    // Cuts the area to the screen: with a screen 800 wide, a right edge of 900 becomes 800.
    bounds.Intersect(area, screen->GetWindowRect());
    // A rectangle with no width or height, or one wholly off the screen, ends here before the
    // canvas is touched.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return;
    const TColor fill(static_cast<float>(color->GetNumber(1, 0)), static_cast<float>(color->GetNumber(2, 0)),
                      static_cast<float>(color->GetNumber(3, 0)), static_cast<float>(color->GetNumber(4, 0)));
    // The conversion to unsigned cannot wrap: the edges were held at 0 or more above, and the
    // intersection only moves left and top upwards, with right and bottom beyond them.
    const TURect clip(static_cast<uint32_t>(bounds.left), static_cast<uint32_t>(bounds.top),
                      static_cast<uint32_t>(bounds.right), static_cast<uint32_t>(bounds.bottom));
    TWindowCanvas* canvas = manager->GetCanvas();
    // The clip pushed here must be popped after the fill, or later drawing on this canvas would
    // stay confined to this rectangle.
    canvas->PushClippingRectangle(clip);
    canvas->FillRect(clip, fill);
    canvas->PopClippingRectangle();
}

// ---- visibility and focus ----

bool TWindowScript::SetWindowVisible(str name, bool visible)
{
    // Searches the whole modal stack, so a script can show or hide a window below the top modal
    // one. False means that no level has the name.
    TWindow* window = FindAlongStack(name);
    if (!window)
        return false;
    window->SetFlag(TWindow::kWindowVisible, visible);
    // A hidden window lets go of the pointer (a hovered or pressed button returns to normal).
    if (!visible)
        window->OnMouseLeave();
    // The flag is changed directly, so the screen is invalidated here to make the change show.
    if (TWindowManager* manager = WinFnManager())
        manager->InvalidateScreen();
    return true;
}

void TWindowScript::RealSetFocus(str name)
{
    TWindowManager* manager = WinFnManager();
    // A name that is not found passes null to SetFocus rather than leaving the call out. Only a
    // missing manager or parent skips it.
    if (manager && GetTopWindow())
        manager->SetFocus(FindInParent(name));
}

void TWindowScript::UpdateWindow()
{
    if (TWindowManager* manager = WinFnManager())
        manager->InvalidateScreen();
}

// ---- the modal stack ----

str TWindowScript::PushModal(str name)
{
    TWindowManager* manager = WinFnManager();
    if (!manager) {
        qnWriteDbg("ERROR: PushModal without a window manager");
        return str();
    }
    // The new window is handed to the manager as a raw pointer, and its name is set before it goes
    // on the stack.
    auto* modal = new TModalWindow;
    modal->SetName(name);
    manager->PushModal(modal);
    // The script gets the window's ID, not its name. An empty string means that nothing was
    // pushed.
    return modal->GetID();
}

void TWindowScript::ClearModalChildren()
{
    TWindowManager* manager = WinFnManager();
    TModalWindow* modal = manager ? manager->GetTopModalWindow() : nullptr;
    if (!modal)
        return;
    // The modal window object itself stays on the stack and only its contents go: tasks, then
    // children, then size and position, so the next screen starts from an empty window at 0, 0.
    modal->DestroyTasks();
    modal->DestroyAllChildren();
    modal->SetWindowSize(0, 0);
    modal->SetWindowPos(0, 0);
    // The new screen is built straight into the modal window.
    NewModalWindow(modal);
}

int TWindowScript::GetWindowDepth()
{
    TWindowManager* manager = WinFnManager();
    // Counts the top modal window and all its ancestors: a top modal window whose parent has no
    // parent gives 2, and no modal window gives 0.
    int depth = 0;
    for (TWindow* w = manager ? manager->GetTopModalWindow() : nullptr; w; w = w->GetParent())
        ++depth;
    return depth;
}

// ---- messages ----

int TWindowScript::CreateCloseMessage(lua_State* L)
{
    TWindow* parent = GetTopWindow();
    if (!parent)
        return 0;
    // The close message carries the ID of the current parent, taken now, so it must be created
    // while the window to close is that parent. Nothing is posted here; the script passes the
    // message to PostMessage. Without a parent Lua gets no result.
    qnPushMessage(L, new TMessage(TMessage::kCloseWindow, parent->GetID()));
    return 1;
}

int TWindowScript::PostMessage(lua_State* L)
{
    WinFnPost(L, nullptr);
    return 0;
}

int TWindowScript::PostMessageToParent(lua_State* L)
{
    TWindowManager* manager = WinFnManager();
    TModalWindow* modal = manager ? manager->GetTopModalWindow() : nullptr;
    // With no modal window, or one without a parent, the target is null and the message goes out
    // unaddressed, just as PostMessage sends it.
    WinFnPost(L, modal ? modal->GetParent() : nullptr);
    return 0;
}

// ---- strings ----

str TWindowScript::GetString(str id, str p1, str p2, str p3, str p4, str p5)
{
    // A leading "#" marks literal text: "#Hello" gives "Hello" with no table look-up, and the
    // parameters p1 to p5 are ignored.
    if (id.bytes() > 0 && id[0] == '#')
        return id.substr(1);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    // Without a string table the five marks are shown in place of the text, which keeps the
    // failure visible on screen.
    return table ? table->GetString(id, p1, p2, p3, p4, p5) : str("#####");
}

// ---- movies ----

bool TWindowScript::StartMovie(str movie, bool translate, bool allowInput)
{
    // The old movie goes before anything else, so at most one host exists here, and an empty name
    // simply stops the current movie and answers false.
    mMovie.reset();
    if (movie.bytes() == 0)
        return false;
    mMovie = std::make_unique<TFlashHost>(movie);
    // A host that fails to start is dropped at once, so a non-null mMovie means that Start
    // succeeded. The return value below and the movie queries depend on that.
    if (!mMovie->Start(false, translate, allowInput))
        mMovie.reset();
    return mMovie != nullptr;
}

bool TWindowScript::IsMoviePlaying()
{
    // The null test comes first, so this is also the guard under which GetMovieVariable and
    // SetMovieVariable use mMovie.
    return mMovie && mMovie->IsPlaying();
}

bool TWindowScript::IsMovieReady()
{
    return mMovie && mMovie->IsReady();
}

void TWindowScript::StopMovie()
{
    mMovie.reset();
}

str TWindowScript::GetMovieVariable(str name, str defaultValue)
{
    // A movie that is loaded but not playing also gives the default, so a script cannot tell that
    // case from having no movie.
    return IsMoviePlaying() ? mMovie->GetVariable(name, defaultValue) : defaultValue;
}

bool TWindowScript::SetMovieVariable(str name, str value)
{
    if (!IsMoviePlaying())
        return false;
    mMovie->SetVariable(name, value);
    return true;
}

} // namespace CV50
