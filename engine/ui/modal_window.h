// TModalWindow: a layer of the user interface (a screen, a dialog). It owns what belongs to its
// layer: a clock that stops while another layer lies above it, a task list for the layer's
// animations, its mouse listeners, its opaque descendants, a default focus window and hotkeys. It
// answers Enter and Escape, closes layers on "kCloseWindow" messages and announces its end with
// "kModalClosed".
#pragma once
#include "core/task.h"
#include "ui/window.h"

#include <map>
#include <memory>
#include <set>

namespace CV50 {

class TClock;

class TModalWindow : public TWindow {
public:
    TModalWindow();
    ~TModalWindow() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TModalWindow"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    // Starts the layer's clock.
    bool OnNewParent() override;
    // Grows to cover the children, then lays out as any window.
    void PostChildrenInit(TWindowStyle& style) override;
    // "kCloseWindow" pops layers; a name "http=<address>" opens the address.
    bool OnMessage(TMessage* message) override;
    // Gives the focus to the default focus window.
    bool OnMouseDown(TPoint const& point) override;
    // Enter and Escape.
    bool OnChar(str const& character) override;
    // Hotkeys.
    bool OnKeyDown(int key, unsigned modifiers) override;
    // Passes the focus on to the default focus window.
    void OnSetFocus(TWindow* previous) override;
    // Binds the key combination to the named button; an empty name removes the binding.
    virtual void AddHotkey(str const& key, str const& buttonName);

    // The canonical text of a key combination: "shift-", "ctrl-", "alt-" in this order, then
    // the key (one character upper case, a name lower case), or "@" and the key for any modifiers.
    static str NormalizeKeyString(str const& text);
    void PressButton(str const& name);

    // ---- the layer's tasks and clock ----
    void AdoptTask(TTask* task) { mTasks.AdoptTask(task); }
    void DestroyTasks() { mTasks.DestroyAll(); }
    void DoModalProcess(TTask::ETaskContext context) { mTasks.DoAll(context); }
    std::shared_ptr<TClock> const& GetClock() const { return mClock; }

    // ---- focus, opaque cover, listeners ----
    TWindow* GetDefaultFocus() const { return mDefaultFocus; }
    void SetDefaultFocus(TWindow* window);
    // Registers (or removes) a descendant that is opaque and covers this window; the window
    // keeps kWindowOpaque exactly while there is one.
    void SetOpaqueChild(TWindow* window, bool opaque);
    bool IsMouseListener(TWindow* window) const;
    void AddMouseListener(TWindow* window);
    void RemoveMouseListener(TWindow* window);
    TQnLinkList<TWindow*> const& GetMouseListeners() const { return mMouseListeners; }
    // Set whenever a listener is removed, so that a walk over a snapshot can resynchronise.
    bool ListenersChanged() const { return mListenersChanged; }
    void ClearListenersChanged() { mListenersChanged = false; }

private:
    TQnLinkList<TWindow*> mMouseListeners;
    bool mListenersChanged = false;
    TTaskList mTasks;
    TWindow* mDefaultFocus = nullptr;
    std::set<TWindow*> mOpaqueChildren;
    std::shared_ptr<TClock> mClock;
    std::map<str, str> mHotkeys;
};

} // namespace CV50
