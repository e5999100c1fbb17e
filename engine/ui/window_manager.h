// TWindowManager: the engine's one window manager. It keeps the modal stack (the screen at the
// bottom, each screen or dialog pushed above it), the queue of window messages, the keyboard
// focus, the overlay windows drawn above every layer and the windows waiting to be deleted. It
// routes platform events into the top layer, turns untaken keys and releases into "kPressAnyKey"
// messages, delivers messages in order and deletes windows only between events. Main thread only.
#pragma once
#include "core/event.h"
#include "core/qn_link_list.h"
#include "ui/renderer_canvas.h"
#include "ui/window_animation_script.h"
#include "ui/window.h"
#include "ui/window_registry.h"

#include <deque>
#include <memory>
#include <list>

namespace CV50 {

class TLuaFunction;
class TMessage;
class TModalWindow;
class TScreen;
class TWindowCanvas;
class TWindowScript;

class TWindowManager {
public:
    // Becomes the instance; a second manager while one lives is refused with an "ERROR: "
    // line and stays inactive.
    TWindowManager();
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The manager, or null when none exists.
    static TWindowManager* GetInstance() { return sInstance; }

    // Pops every layer, deletes the waiting windows, the overlays and the queued messages.
    void BeginShutdown();

    // ---- the window script ----
    // Attaches the screens' script (not owned; null detaches): it gets the top modal window
    // as its current parent, the "SetTopModalOnly" global, and runs in the platform's task
    // list, which owns it from then on.
    void AttachWindowScript(TWindowScript* script);
    TWindowScript* GetScript() const { return mScript; }
    // Registers a window type with the script (TWindowScript::AddWindowType).
    void AddWindowType(str const& name, TClassId id, TWindowCreateFn create);
    // Whether text windows look their labels up in the string table; the previous setting.
    bool EnableStringTable(bool enable);
    // Runs Lua text in the script with the window as the current parent.
    void DoLuaString(TWindow* window, str const& text);

    // ---- drawing ----
    // The canvas the layers draw through: the renderer's unless another is given (not owned;
    // null restores the renderer's).
    void SetCanvas(TWindowCanvas* canvas) { mCanvas = canvas ? canvas : &mRendererCanvas; }
    TWindowCanvas* GetCanvas() const { return mCanvas; }

    // ---- modal stack ----
    TModalWindow* GetTopModalWindow() const { return mModalStack.empty() ? nullptr : mModalStack.front(); }
    TScreen* GetScreen() const { return mScreen; }
    bool IsOnModalStack(TWindow const* window) const;
    // Puts the layer on top: it becomes the child of the old top layer, whose clock pauses,
    // and takes the focus.
    void PushModal(TModalWindow* modal);
    // Pops the layers down to and including the one whose name or id text is the given one,
    // then (also when none matched) starts the clock of the top layer.
    void PopModal(str const& nameOrId);
    // Pops the top layer; its windows are deleted at the next update.
    void _PopModal();
    // The screen becomes the bottom layer, sized to the canvas's viewport.
    void SetScreen(TScreen* screen);
    void SetTopModalOnly(bool topOnly) { mTopModalOnly = topOnly; }
    // Overlays are owned by the manager and drawn above every layer.
    void AdoptOverlayWindow(TWindow* window);

    // ---- focus and state ----
    TWindow* GetFocus() const { return mFocus; }
    // True when the focus window changed (OnSetFocus may move it on).
    bool SetFocus(TWindow* window);
    void InvalidateScreen() { mDirty = true; }
    bool OnMouseHover(TWindow*, TPoint const&) { return false; }

    // ---- messages ----
    void PostWindowMessage(std::unique_ptr<TMessage> message);
    // Delivers queued messages in order, also those posted meanwhile.
    void DispatchMessages();
    void DispatchWindowMessage(std::unique_ptr<TMessage> message);
    // The script level of message delivery; without a window script the message is dropped.
    void OnScriptMessage(std::unique_ptr<TMessage> message, TLuaFunction* function);
    int GetQueuedMessageCount() const { return static_cast<int>(mMessages.size()); }

    // ---- deferred deletion ----
    // Queues the window for deletion at the next update or event.
    void SafeDestroyWindow(TWindow* window);
    void ClearDestroyedWindows();
    bool IsDestroyPending(TWindow const* window) const;
    // Every window destructor reports here: references to the window are dropped.
    void OnDestroyWindow(TWindow* window);
    void PurgeWindowListener(TWindow* window);

    // ---- frame ----
    // Runs the tasks, delivers messages, deletes waiting windows; false without a platform.
    bool Update(float seconds);
    bool DrawStack();
    void DrawLayer(TWindow::EDrawMode mode);
    void HandleEvent(TEvent const* event);
    // The listener walk's resynchronisation: the next snapshot entry still in the live list;
    // entries no longer live are dropped from the snapshot.
    std::list<TWindow*>::iterator NextListenerWindow(TQnLinkList<TWindow*> const& live, std::list<TWindow*>& snapshot,
                                                     std::list<TWindow*>::iterator position);

private:
    void HandlePointerEvent(TEvent& copy, TPoint screenPoint);
    // Calls the visit on each listener of the top layer over a snapshot; the visit answers
    // false to end the walk. The walk ends too when the top layer changes, unless asked not to.
    template <class Visit>
    void WalkListeners(TModalWindow* modal, Visit visit);

    static TWindowManager* sInstance;

    TScreen* mScreen = nullptr;
    TWindowScript* mScript = nullptr;
    // Installed for the animation instances while this is the active manager.
    TWindowAnimationScript mAnimationScript{this};
    bool mAbortDraw = false;
    std::list<TModalWindow*> mModalStack; // top first
    std::list<TWindow*> mDestroyed;
    TQnLinkList<TWindow*> mOverlays;
    bool mTopModalOnly = false;
    bool mDirty = true;
    TWindow* mFocus = nullptr;
    std::deque<std::unique_ptr<TMessage>> mMessages;
    TRendererCanvas mRendererCanvas;
    TWindowCanvas* mCanvas = &mRendererCanvas;
};

} // namespace CV50
