// The window manager: modal stack, message queue, focus, overlays, deferred deletion, event
// routing and layer drawing.
#include "ui/window_manager.h"

#include "assets/asset_manager.h"
#include "core/clock.h"
#include "core/debug.h"
#include "core/platform.h"
#include "platform/platform_data.h"
#include "script/message.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_canvas.h"
#include "ui/window_script.h"

#include <vector>

namespace CV50 {

// The active manager. The first one constructed claims it, and only that one's destructor clears
// it.
TWindowManager* TWindowManager::sInstance = nullptr;

namespace {

// How a listener walk goes on after a visit.
enum class ListenerStep { kNext, kNextWithoutResync, kEnd };

// The platform's cursor mode (0: absolute pointer positions).
int ManagerCursorMode()
{
    TPlatform* platform = TPlatform::GetInstance();
    TPlatformData* data = platform ? platform->GetPlatformData() : nullptr;
    return data ? data->GetCursorMode() : 0;
}

// Null without a platform; DrawLayer then draws nothing.
TTaskList* ManagerPlatformTasks()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetTaskList() : nullptr;
}

// Lua "SetTopModalOnly(on)" for the manager of the day.
void ManagerSetTopModalOnly(bool topOnly)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->SetTopModalOnly(topOnly);
}

} // namespace

TWindowManager::TWindowManager()
{
    if (sInstance) {
        qnWriteDbg("ERROR: A window manager exists already; the new one stays inactive");
        return;
    }
    sInstance = this;
    TAnimationScript::Install(&mAnimationScript);
}

// Shutdown runs first, so windows are deleted while sInstance still refers to this manager. An
// inactive manager skips the rest, since the installed animation script belongs to the active one.
TWindowManager::~TWindowManager()
{
    BeginShutdown();
    if (sInstance == this) {
        sInstance = nullptr;
        TAnimationScript::Install(nullptr);
    }
}

// Popping only queues the layers, so the queue has to be cleared afterwards to delete them. Each
// overlay leaves its list before it is deleted, so the list never holds a dead pointer. A second
// call finds everything empty, which lets the destructor follow an explicit call.
void TWindowManager::BeginShutdown()
{
    while (!mModalStack.empty())
        _PopModal();
    ClearDestroyedWindows();
    while (!mOverlays.empty()) {
        TWindow* overlay = mOverlays.front();
        mOverlays.pop_front();
        delete overlay;
    }
    mMessages.clear();
}

// ---- modal stack ----

bool TWindowManager::IsOnModalStack(TWindow const* window) const
{
    for (TModalWindow* modal : mModalStack)
        if (modal == window)
            return true;
    return false;
}

// Puts the window on top of the stack, makes it a child of the former top layer and gives it the
// focus. A window that is null, already stacked, parented or queued for deletion is refused with a
// log line and no change of state.
void TWindowManager::PushModal(TModalWindow* modal)
{
    if (!modal) {
        qnWriteDbg("ERROR: PushModal of a null window");
        return;
    }
    if (IsOnModalStack(modal)) {
        qnWriteDbg(str::getFormatted("ERROR: PushModal of %s[%s] which is on the modal stack already", modal->GetID(),
                                     modal->GetName()));
        return;
    }
    if (modal->GetParent() || IsDestroyPending(modal)) {
        qnWriteDbg(str::getFormatted("ERROR: PushModal of %s[%s] which has a parent or is being destroyed",
                                     modal->GetID(), modal->GetName()));
        return;
    }
    TModalWindow* below = GetTopModalWindow();
    if (below) {
        // The layer below stops seeing the pointer: its hovered windows are left now.
        std::vector<TWindow*> listeners;
        // Walks a copy, because OnMouseLeave may take a window off the live list.
        for (auto it = below->GetMouseListeners().begin(), end = below->GetMouseListeners().end(); it != end; ++it)
            listeners.push_back(*it);
        for (TWindow* listener : listeners)
            if (listener->FindParentModal())
                listener->OnMouseLeave();
    }
    mModalStack.push_front(modal);
    if (below) {
        // The new layer hangs below the old one in the window tree, which is why _PopModal has to
        // orphan it. The paused clock is started again by PopModal.
        below->AdoptChild(modal, false);
        below->GetClock()->Pause();
    }
    if (mScript)
        mScript->NewModalWindow(modal);
    TWindow* previous = mFocus;
    // mFocus is set before the callback, so a handler that moves the focus on to another window
    // has the last word.
    mFocus = modal;
    modal->OnSetFocus(previous);
    modal->OnNewParent();
    // A width of 0 means no size was given, and the layer takes its parent's. The bottom layer has
    // no parent here and keeps its size; SetScreen gives the screen its own.
    if (modal->GetWindowWidth() == 0 && modal->GetParent())
        modal->SetWindowSize(static_cast<unsigned>(modal->GetParent()->GetWindowWidth()),
                             static_cast<unsigned>(modal->GetParent()->GetWindowHeight()));
    InvalidateScreen();
}

// Removes the top layer and hands the focus to the next. The order matters: SafeDestroyWindow
// refuses a window still on the stack and complains about one with a parent, so both ties are cut
// first. The window is only queued for deletion, so it can still be used below. The next layer's
// clock is left alone; PopModal starts it once all its pops are done.
void TWindowManager::_PopModal()
{
    TModalWindow* top = GetTopModalWindow();
    if (!top) {
        qnWriteDbg("ERROR: PopModal with an empty modal stack");
        return;
    }
    if (TWindow* parent = top->GetParent())
        parent->OrphanChild(top);
    mModalStack.pop_front();
    SafeDestroyWindow(top);
    top->DestroyTasks();
    if (mScript)
        mScript->NewModalWindow(GetTopModalWindow());
    if (TModalWindow* next = GetTopModalWindow()) {
        TWindow* previous = mFocus;
        mFocus = next;
        next->OnSetFocus(previous);
    } else if (mFocus) {
        // Nothing is left to hold the focus, and the old holder is about to be deleted.
        mFocus = nullptr;
    }
    TModalPoppedSpider popped;
    top->ForEachChild(popped);
    InvalidateScreen();
    // Tells a DrawLayer in progress to stop, as its copy of the layers may include the one just
    // popped.
    mAbortDraw = true;
}

// Pops the named layer together with all those above it. With C, B, A from the top down, popping
// "B" removes C, then B, and starts A's clock. If several layers match, the one nearest the top is
// taken; if none does, nothing is popped.
void TWindowManager::PopModal(str const& nameOrId)
{
    TModalWindow* match = nullptr;
    for (TModalWindow* modal : mModalStack)
        if (modal->GetName() == nameOrId || modal->GetID() == nameOrId) {
            match = modal;
            break;
        }
    if (match) {
        TModalWindow* popped = nullptr;
        while (popped != match) {
            popped = GetTopModalWindow();
            _PopModal();
        }
    } else {
        qnWriteDbg(str::getFormatted("ERROR: PopModal found no modal window named '%s'", nameOrId));
    }
    if (TModalWindow* top = GetTopModalWindow())
        top->GetClock()->Start();
}

// ---- the window script ----

void TWindowManager::AttachWindowScript(TWindowScript* script)
{
    // Null detaches the script, and calls that need one then do nothing or report failure. A new
    // script is first given the current top layer, because layers pushed before it was attached
    // were never announced to it.
    mScript = script;
    if (!script)
        return;
    if (TModalWindow* top = GetTopModalWindow())
        script->PushWindow(top);
    lua_State* L = script->GetState();
    lua_pushdirectclosure(L, &ManagerSetTopModalOnly);
    lua_setglobal(L, "SetTopModalOnly");
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTask(script);
}

void TWindowManager::AddWindowType(str const& name, TClassId id, TWindowCreateFn create)
{
    if (mScript)
        mScript->AddWindowType(name, id, create);
}

bool TWindowManager::EnableStringTable(bool enable)
{
    return mScript ? mScript->EnableStringTable(enable) : false;
}

// The window is the script's current one only while the text runs; the push and the pop must stay
// paired. Without a script the text is ignored.
void TWindowManager::DoLuaString(TWindow* window, str const& text)
{
    if (!mScript)
        return;
    mScript->PushWindow(window);
    mScript->DoLuaString(text, -1, 0);
    mScript->PopWindow();
}

// Makes the screen a modal layer and sizes it to the canvas viewport. PushModal has called
// OnNewParent before that size was known, so it is called again at the end. A viewport from 100 to
// 900 gives a width of 800.
void TWindowManager::SetScreen(TScreen* screen)
{
    mScreen = screen;
    PushModal(screen);
    if (screen && mCanvas) {
        const TRect v = mCanvas->GetViewport();
        screen->SetWindowSize(static_cast<unsigned>(v.right - v.left), static_cast<unsigned>(v.bottom - v.top));
    }
    if (screen)
        screen->OnNewParent();
}

// Overlays go in at the front, so pointer events reach the newest first. They stay outside the
// modal stack, and BeginShutdown deletes those still listed.
void TWindowManager::AdoptOverlayWindow(TWindow* window)
{
    if (!window)
        return;
    mOverlays.push_front(window);
    window->OnNewParent();
}

// ---- focus ----

bool TWindowManager::SetFocus(TWindow* window)
{
    TWindow* previous = mFocus;
    mFocus = window;
    if (window)
        window->OnSetFocus(previous);
    // Compared after the callback, which may have moved the focus again. Focusing the window that
    // already has it gives false, unless its handler passes the focus on.
    return mFocus != previous;
}

// ---- messages ----

void TWindowManager::PostWindowMessage(std::unique_ptr<TMessage> message)
{
    if (message)
        mMessages.push_back(std::move(message));
}

// Runs until the queue is empty, including messages that handlers post meanwhile; a handler that
// posts a new one on each delivery would keep it from ending. Each message leaves the queue before
// it is delivered, so a nested call cannot deliver it twice.
void TWindowManager::DispatchMessages()
{
    while (!mMessages.empty()) {
        std::unique_ptr<TMessage> message = std::move(mMessages.front());
        mMessages.pop_front();
        DispatchWindowMessage(std::move(message));
    }
}

// A quit message goes straight to the platform. Others go to their target, else to the focused
// window, else to the top layer; with none of these the message is destroyed undelivered.
void TWindowManager::DispatchWindowMessage(std::unique_ptr<TMessage> message)
{
    if (!message)
        return;
    if (message->GetType() == TMessage::kQuitNow) {
        if (TPlatform* platform = TPlatform::GetInstance())
            platform->Exit(0);
        return;
    }
    TWindow* target = message->GetTarget();
    if (!target)
        target = mFocus;
    if (!target)
        target = GetTopModalWindow();
    if (target)
        target->SendWindowMessage(std::move(message));
}

// Without a script the message is logged and destroyed when this returns, as the parameter owns
// it.
void TWindowManager::OnScriptMessage(std::unique_ptr<TMessage> message, TLuaFunction* function)
{
    if (mScript) {
        mScript->OnMessage(std::move(message), function);
        return;
    }
    qnWriteDbg(str::getFormatted(
        "TWindowManager::OnScriptMessage dumps message[%p] command[%p] without processing [no script]",
        static_cast<void*>(message.get()), function));
}

// ---- deferred deletion ----

bool TWindowManager::IsDestroyPending(TWindow const* window) const
{
    for (TWindow* w : mDestroyed)
        if (w == window)
            return true;
    return false;
}

// Queues the window for ClearDestroyedWindows instead of deleting it, so callers further up the
// call chain can still be using it. Null and repeated requests are ignored, and a layer on the
// stack is refused.
void TWindowManager::SafeDestroyWindow(TWindow* window)
{
    if (!window)
        return;
    if (IsDestroyPending(window)) {
        qnWriteDbg(str::getFormatted("Warning:: Calling SafeDestroyWindow twice on the same window[%p:%s]", window,
                                     window->GetName()));
        return;
    }
    if (IsOnModalStack(window)) {
        // Deleting it would leave the stack pointing at nothing: layers leave by being popped.
        qnWriteDbg(str::getFormatted("ERROR: SafeDestroyWindow of the modal window %s[%s] on the stack; pop it instead",
                                     window->GetID(), window->GetName()));
        return;
    }
    if (TWindow* parent = window->GetParent()) {
        // Deleting it in place would leave its parent's child list pointing at nothing.
        qnWriteDbg(str::getFormatted("ERROR: SafeDestroyWindow of %s[%s] before it was orphaned", window->GetID(),
                                     window->GetName()));
        parent->OrphanChild(window);
    }
    mDestroyed.push_back(window);
    // Messages aimed at the window or at anything inside it lose their target. One for a button in
    // a closing dialog, for example, is found by walking up from the button to the dialog. It
    // stays queued and goes to the fallback receivers of DispatchWindowMessage.
    for (const std::unique_ptr<TMessage>& message : mMessages)
        for (TWindow* w = message->GetTarget(); w; w = w->GetParent())
            if (w == window) {
                message->SetTarget(nullptr);
                break;
            }
    PurgeWindowListener(window);
}

void TWindowManager::ClearDestroyedWindows()
{
    if (mDestroyed.empty())
        return;
    // Destructors may hand over more windows; they go in this pass too.
    while (!mDestroyed.empty()) {
        // The window leaves the queue before its destructor runs, because the destructor may add
        // to the queue or remove from it.
        TWindow* window = mDestroyed.front();
        mDestroyed.pop_front();
        delete window;
    }
    InvalidateScreen();
}

// Drops the manager's references to a dying window: focus, screen, listener lists, script, default
// focus and message targets. Only this exact window is matched, not its children.
void TWindowManager::OnDestroyWindow(TWindow* window)
{
    if (mFocus == window)
        mFocus = nullptr;
    if (mScreen == window)
        mScreen = nullptr;
    PurgeWindowListener(window);
    if (mScript)
        mScript->ForgetWindow(window);
    for (TModalWindow* modal : mModalStack)
        if (modal->GetDefaultFocus() == window)
            modal->SetDefaultFocus(nullptr);
    // A window deleted by other means than the queue (with its parent, say) must neither be
    // deleted again nor stay the target of a queued message.
    mDestroyed.remove(window);
    for (const std::unique_ptr<TMessage>& message : mMessages)
        if (message->GetTarget() == window)
            message->SetTarget(nullptr);
}

void TWindowManager::PurgeWindowListener(TWindow* window)
{
    for (TModalWindow* modal : mModalStack)
        modal->RemoveMouseListener(window);
}

// ---- listener walk ----

std::list<TWindow*>::iterator TWindowManager::NextListenerWindow(TQnLinkList<TWindow*> const& live,
                                                                 std::list<TWindow*>& snapshot,
                                                                 std::list<TWindow*>::iterator position)
{
    // Skips snapshot entries that are no longer listeners and returns the next live one, or the
    // end. Entries are compared as pointers and never dereferenced, since a removed window may be
    // gone. With A, B, C in the snapshot, if the visit to A removes B, then B is erased and C
    // comes next.
    while (position != snapshot.end()) {
        bool isLive = false;
        for (auto it = live.begin(), end = live.end(); it != end; ++it)
            if (*it == *position) {
                isLive = true;
                break;
            }
        if (isLive)
            return position;
        position = snapshot.erase(position);
    }
    return position;
}

// Visits the listeners through a snapshot, so a visit may change the live list; listeners added
// during the walk are not visited. After each kNext step the changed flag decides whether the rest
// must be checked against the live list. kNextWithoutResync leaves the flag set for a later kNext
// step. A visit that changes the top layer must return kEnd.
template <class Visit>
void TWindowManager::WalkListeners(TModalWindow* modal, Visit visit)
{
    std::list<TWindow*> snapshot;
    for (auto it = modal->GetMouseListeners().begin(), end = modal->GetMouseListeners().end(); it != end; ++it)
        snapshot.push_back(*it);
    for (auto it = snapshot.begin(); it != snapshot.end();) {
        const ListenerStep step = visit(*it);
        if (step == ListenerStep::kEnd)
            return;
        ++it;
        if (step == ListenerStep::kNext && modal->ListenersChanged()) {
            modal->ClearListenersChanged();
            it = NextListenerWindow(modal->GetMouseListeners(), snapshot, it);
        }
    }
}

// ---- events ----

void TWindowManager::HandleEvent(TEvent const* event)
{
    if (!event)
        return;
    if (TPlatform* platform = TPlatform::GetInstance())
        if (TAssetManager* assets = platform->GetAssetManager())
            assets->Idle();
    DispatchMessages();
    // A close request is the window script's to answer: its waiting screen resumes.
    if (event->mType == TEvent::kCloseRequest && mScript)
        mScript->Resume(0);
    // Deletes before routing, so the event cannot land on a window closed by the messages just
    // delivered. This may also follow the loss of the last layer, hence the empty check after it.
    ClearDestroyedWindows();
    if (mModalStack.empty())
        return;

    // The copy's point is rewritten for each receiver, while screenPoint keeps the original to
    // convert from.
    TEvent copy = *event; // shares the touch records
    const TPoint screenPoint = event->mPoint;
    switch (event->mType) {
    case TEvent::kLeftButtonDown:
    case TEvent::kExtendedMouse:
    case TEvent::kLeftButtonUp:
    case TEvent::kMouseMoved:
    case TEvent::kMouseHover:
        HandlePointerEvent(copy, screenPoint);
        break;
    case TEvent::kPointerLeft: {
        TModalWindow* top = GetTopModalWindow();
        WalkListeners(top, [&](TWindow* listener) {
            listener->OnMouseLeave();
            return GetTopModalWindow() == top ? ListenerStep::kNext : ListenerStep::kEnd;
        });
        DispatchMessages();
        break;
    }
    case TEvent::kKeyDown:
    case TEvent::kKeyUp:
    case TEvent::kCharacter:
        if (TWindow* focus = mFocus) {
            // A key press nobody handles becomes a "press any key" message, delivered by the
            // dispatch below. Negative codes are sent by key name, others by number: code 65 gives
            // "raw:65". Unhandled releases and characters are dropped.
            if (!focus->HandleEvent(&copy, false) && event->mType == TEvent::kKeyDown) {
                const int code = static_cast<int>(event->mCode);
                const str name =
                    code < 0 ? str("key:") + TEvent::GetKeyName(code) : str("raw:") + str(code);
                PostWindowMessage(std::make_unique<TMessage>(TMessage::kPressAnyKey, name));
            }
        } else {
            GetTopModalWindow()->HandleEvent(&copy, false);
        }
        DispatchMessages();
        break;
    case TEvent::kActivate:
        break;
    default:
        DispatchMessages();
        // Fetched again, because the messages just dispatched may have popped the layer.
        if (TModalWindow* top = GetTopModalWindow())
            top->HandleEvent(event, false);
        break;
    }
}

// Offers the event to the top layer's listeners, then to the overlays, then to the window under
// the pointer, and stops at the first that handles it. The top layer is remembered, so a change of
// layer during the listener walk counts as handled and the event does not fall through to the new
// one.
void TWindowManager::HandlePointerEvent(TEvent& copy, TPoint screenPoint)
{
    TModalWindow* top = GetTopModalWindow();
    const bool isMove = copy.mType == TEvent::kMouseMoved;
    const int cursorMode = ManagerCursorMode();

    // Listeners of the top layer see pointer events first.
    bool taken = false;
    WalkListeners(top, [&](TWindow* listener) {
        // With absolute positions, a listener the pointer has left is told so. If it then stops
        // listening it is skipped; if it stays on the list it still gets the event, with a point
        // outside its area.
        if (!listener->GetWindowRect().Contains(screenPoint) && cursorMode == 0) {
            listener->OnMouseLeave();
            if (!top->IsMouseListener(listener))
                return GetTopModalWindow() == top ? ListenerStep::kNextWithoutResync : ListenerStep::kEnd;
        }
        // Starts again from the screen point, as the previous listener left its own client
        // coordinates here. For a window at (100, 50), screen point (300, 200) becomes (200, 150);
        // converting that again for the next listener would be wrong.
        copy.mPoint = screenPoint;
        if (!(isMove && cursorMode != 0))
            listener->ScreenToClient(&copy.mPoint);
        if (listener->HandleEvent(&copy, false) || GetTopModalWindow() != top) {
            taken = true;
            return ListenerStep::kEnd;
        }
        return ListenerStep::kNext;
    });
    // Messages posted by the listener stay queued until the next HandleEvent or Update.
    if (taken)
        return;
    if (isMove && cursorMode == 1)
        return;

    // Overlays, most recent first.
    std::vector<TWindow*> overlays;
    // Copied because a handler may add or remove overlays.
    for (auto it = mOverlays.begin(), end = mOverlays.end(); it != end; ++it)
        overlays.push_back(*it);
    for (TWindow* overlay : overlays) {
        if ((overlay->GetFlags() & TWindow::kEnabledAndVisible) != TWindow::kEnabledAndVisible)
            continue;
        TPoint local = screenPoint;
        overlay->ScreenToClient(&local);
        TWindow* hit = overlay->ChildWindowFromPoint(local, -1);
        if (!hit)
            continue;
        // A separate copy, so an overlay that declines the event leaves nothing behind for the
        // next receiver.
        TEvent fresh = copy;
        fresh.mPoint = screenPoint;
        hit->ScreenToClient(&fresh.mPoint);
        if (hit->HandleEvent(&fresh, false)) {
            DispatchMessages();
            return;
        }
    }

    // The deepest window under the pointer in the layer that was on top when the event came.
    TPoint local = screenPoint;
    top->ScreenToClient(&local);
    TWindow* hit = top->ChildWindowFromPoint(local, -1);
    if (!hit)
        hit = top;
    copy.mPoint = screenPoint;
    hit->ScreenToClient(&copy.mPoint);
    // A release nobody handles also counts as "press any key"; an unhandled press or move does
    // not.
    if (!hit->HandleEvent(&copy, false) && copy.mType == TEvent::kLeftButtonUp)
        PostWindowMessage(std::make_unique<TMessage>(TMessage::kPressAnyKey, str("mouse:up")));
    DispatchMessages();
}

// ---- frame ----

bool TWindowManager::Update(float)
{
    if (!TPlatform::GetInstance())
        return false;
    if (TTaskList* tasks = ManagerPlatformTasks())
        tasks->DoAll(TTask::kUpdate);
    DispatchMessages();
    // Messages may have changed the stack, so the top is read only now. Deletion comes last, after
    // the modal tasks have finished with any window they closed.
    if (TModalWindow* top = GetTopModalWindow())
        top->DoModalProcess(TTask::kUpdate);
    ClearDestroyedWindows();
    return true;
}

// Runs the draw tasks, then paints the layers and the overlays in one canvas frame. Returns false
// when there is no layer, no canvas or no frame to draw in.
bool TWindowManager::DrawStack()
{
    mAbortDraw = false;
    TModalWindow* top = GetTopModalWindow();
    if (!top)
        return false;
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetDisplayReady()) {
        if (TTaskList* tasks = ManagerPlatformTasks())
            tasks->DoAll(TTask::kDraw);
        // The draw-context tasks may have popped the layer.
        if (TModalWindow* current = GetTopModalWindow())
            current->DoModalProcess(TTask::kDraw);
    }
    // A layer popped by the draw tasks has set the flag, but painting has not begun, so the new
    // top can still be drawn in this frame.
    mAbortDraw = false;
    if (!mCanvas || !mCanvas->BeginDraw())
        return false;
    mCanvas->ClearZBuffer(0.0f);
    // Cleared before painting, so a window that sets it while being drawn gets another frame.
    mDirty = false;
    DrawLayer(TWindow::kDrawAll);
    std::vector<TWindow*> overlays;
    for (auto it = mOverlays.begin(), end = mOverlays.end(); it != end; ++it)
        overlays.push_back(*it);
    for (TWindow* overlay : overlays)
        overlay->DoDraw(TWindow::kDrawAll);
    mCanvas->EndDraw(true);
    return true;
}

// Draws the visible layers from the bottom up. The front of mModalStack is the top layer, so the
// search for the lowest one runs front to back and the collecting loop runs back towards the
// front.
void TWindowManager::DrawLayer(TWindow::EDrawMode mode)
{
    if (mAbortDraw || !ManagerPlatformTasks() || mModalStack.empty())
        return;
    TModalWindow* top = GetTopModalWindow();
    if (mode == TWindow::kDrawTopOnly || mTopModalOnly) {
        top->DoDraw(mode);
        return;
    }
    // The lowest layer worth drawing: the highest one that is opaque and covers the screen.
    auto lowest = std::prev(mModalStack.end());
    if (mScreen) {
        const TRect screenRect = mScreen->GetWindowRect();
        // With a tooltip on a full-screen opaque map on a menu, the search stops at the map and
        // the menu is not drawn. If no layer qualifies, or no screen is set, drawing starts at the
        // bottom of the stack.
        for (auto it = mModalStack.begin(); it != mModalStack.end(); ++it)
            if (((*it)->GetFlags() & TWindow::kWindowOpaque) &&
                (*it)->GetWindowRect().Contains(screenRect)) {
                lowest = it;
                break;
            }
    }
    // Drawing may pop layers; work on a copy of the layers to draw, bottom first.
    std::vector<TModalWindow*> layers;
    for (auto it = lowest;; --it) {
        layers.push_back(*it);
        if (it == mModalStack.begin())
            break;
    }
    for (TModalWindow* layer : layers) {
        // In modes other than kDrawAll the top layer is left out and only those below it are
        // drawn.
        if (layer == top && mode != TWindow::kDrawAll)
            continue;
        layer->DoDraw(mode);
        // A pop during DoDraw may have removed layers still waiting in the copy, so the rest is
        // abandoned.
        if (mAbortDraw)
            return;
    }
}

} // namespace CV50
