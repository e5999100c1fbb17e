// The window base: identity, flags, geometry, the tree, hit testing, event and message routing,
// drawing, animation and the window visitors. Layout from styles is in window_layout.cpp.
#include "ui/window.h"

#include "core/debug.h"
#include "script/message.h"
#include "script/message_lua.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_canvas.h"
#include "ui/window_manager.h"
#include "ui/window_registry.h"
#include "ui/window_style.h"

namespace CV50 {

// Keeps the window tree and sends everything through it: positions, flags, input, messages and
// drawing. Each window's rectangle is relative to its parent, and the child list runs from newest
// to oldest, so hit tests walk it forwards and drawing walks it backwards. Input starts at the
// deepest window hit and falls to older siblings, then to the parent, while messages climb
// straight up; both end at a modal window. That modal layer also holds mouse listeners, opaque
// covers and animation tasks, so a window must leave it before its parent link is cut.
bool gIgnoreNextChar = false;
int32_t TWindow::sWindowId = 0;

namespace {

TWindowManager* WindowMgr()
{
    return TWindowManager::GetInstance();
}

void WindowInvalidateScreen()
{
    if (TWindowManager* manager = WindowMgr())
        manager->InvalidateScreen();
}

bool WindowIsPositional(int type)
{
    return type == TEvent::kLeftButtonDown || type == TEvent::kExtendedMouse || type == TEvent::kLeftButtonUp ||
           type == TEvent::kMouseMoved || type == TEvent::kMouseHover;
}

// Records the largest right and bottom edge of the windows visited.
class GetLargest : public TWindowSpider {
public:
    // The starting values act as a minimum, which is why FitToChildren passes the window's present
    // width and height.
    GetLargest(int32_t right, int32_t bottom) : mRight(right), mBottom(bottom) {}
    bool Process(TWindow* w) override
    {
        mRight = std::max(mRight, w->GetRect().right);
        mBottom = std::max(mBottom, w->GetRect().bottom);
        return true;
    }
    int32_t mRight, mBottom;
};

// Orphans each window visited and hands it to deferred deletion.
class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* parent, TWindowManager* manager) : mParent(parent), mManager(manager) {}
    bool Process(TWindow* w) override
    {
        // Unlinked before destruction, because a window's destructor does not take itself out of
        // its parent's list.
        mParent->OrphanChild(w);
        if (mManager)
            mManager->SafeDestroyWindow(w);
        else
            delete w; // no manager to defer to: nothing can still be handling the window
        return true;
    }

private:
    TWindow* mParent;
    TWindowManager* mManager;
};

} // namespace

// ---- TWindowAnim ----

TWindowAnim::~TWindowAnim()
{
    // The window and its task point at each other, and whichever dies first clears the other's
    // pointer.
    if (mWindow)
        mWindow->mWindowAnim = nullptr;
}

bool TWindowAnim::Animate()
{
    return mWindow ? mWindow->OnTaskAnimate() : false;
}

// ---- construction and identity ----

TWindow* TWindowDynamicCreate()
{
    return new TWindow;
}

// The factory's address serves as the id, so each class needs a factory of its own; GetCast relies
// on these ids before its static_cast.
TClassId TWindow::ClassId()
{
    return reinterpret_cast<TClassId>(&TWindowDynamicCreate);
}

TWindow* TWindow::CreateFromId(TClassId id)
{
    return id ? TWindowRegistry::Create(id) : nullptr;
}

TWindow::TWindow() : mFlags(0), mId(sWindowId++)
{
    // The low byte of the serial goes into the top eight flag bits: serial 0x1a3 gives 0xa3000300,
    // enabled and visible.
    mFlags = kEnabledAndVisible | (static_cast<uint32_t>(mId & 0xff) << 24);
}

TWindow::~TWindow()
{
    // The task belongs to the modal layer's list and may outlive the window, so it is detached
    // rather than deleted.
    if (mWindowAnim)
        mWindowAnim->mWindow = nullptr;
    WindowInvalidateScreen();
    if (TModalWindow* modal = FindParentModal())
        modal->SetOpaqueChild(this, false);
    // Runs while mParent is still set, since each child's destructor climbs through this window to
    // find its modal layer.
    DeleteChildren();
    if (TWindowManager* manager = WindowMgr())
        manager->OnDestroyWindow(this);
}

void TWindow::DeleteChildren()
{
    while (!mChildren.empty()) {
        TWindow* child = mChildren.front();
        // Taken off the list before the delete, so the list never holds a dead child while
        // destructors run.
        mChildren.pop_front();
        delete child;
    }
}

str TWindow::GetID() const
{
    // The width pads with spaces, not zeros: serial 26 becomes six spaces and "1a". Code that
    // compares ids must keep the padding.
    return str::getFormatted("%8x", mId);
}

// ---- flags ----

void TWindow::SetFlags(uint32_t flags)
{
    const uint32_t old = mFlags;
    // Read before mFlags changes, because the leave handling below needs to know whether this call
    // did the disabling.
    const bool wasEnabled = IsEnabled();
    if ((flags ^ old) & kUnchangeableFlags)
        qnWriteDbg(str::getFormatted("Warning: SetFlags[%p:%s] will ignore your attempt to change these unchangeable "
                                     "flags: %08x",
                                     this, mName, (flags ^ old) & kUnchangeableFlags));
    // Fixed bits come from the old value and the rest from the argument. With 0x05000300 set,
    // SetFlags(0x100) logs a warning for 0x05000000 and stores 0x05000100, so callers should start
    // from GetFlags.
    mFlags = (flags & kChangeableFlags) | (old & kUnchangeableFlags);
    if (mFlags != old)
        OnFlagsChanged();
    if ((mFlags ^ old) & kWindowVisible)
        WindowInvalidateScreen();
    UpdateOpaqueRegistration();
    // A window that stops being enabled disables its subtree too, so the mouse listeners in it are
    // told that the mouse has left. A window without a modal parent, such as a modal window
    // itself, uses the top modal layer instead.
    if (wasEnabled && !IsEnabled()) {
        TModalWindow* modal = FindParentModal();
        if (!modal && WindowMgr())
            modal = WindowMgr()->GetTopModalWindow();
        if (modal) {
            TLeaveSpider leave(modal);
            ForEachChild(leave);
            if (modal->IsMouseListener(this))
                OnMouseLeave();
        }
    }
}

// Climbs until a modal window answers for itself; windows above that one are not consulted. A
// hidden or disabled window on the way gives false at once.
bool TWindow::IsEnabled() const
{
    for (const TWindow* w = this; w; w = w->mParent) {
        const bool both = (w->mFlags & kEnabledAndVisible) == kEnabledAndVisible;
        if (w->mFlags & kWindowModal)
            return both;
        if (!both)
            return false;
    }
    return false;
}

bool TWindow::IsEnabledSimple() const
{
    for (const TWindow* w = this; w; w = w->mParent) {
        const bool both = (w->mFlags & kEnabledAndVisible) == kEnabledAndVisible;
        // The root counts as an end point here, so hit testing also works in a tree that has no
        // modal window.
        if ((w->mFlags & kWindowModal) || !w->mParent)
            return both;
        if (!both)
            return false;
    }
    return false;
}

// Starts at the parent, so a modal window never finds itself. The cast rests on kWindowModal being
// set on TModalWindow objects only.
TModalWindow* TWindow::FindParentModal() const
{
    for (TWindow* w = mParent; w; w = w->mParent)
        if (w->mFlags & kWindowModal)
            return static_cast<TModalWindow*>(w);
    return nullptr;
}

void TWindow::UpdateOpaqueRegistration()
{
    TModalWindow* modal = FindParentModal();
    if (!modal)
        return;
    // Counts as a cover only if the part left after clipping by the parents still contains the
    // modal window's whole rectangle.
    const bool covers = (mFlags & kWindowOpaque) && GetClippedRect().Contains(modal->GetWindowRect());
    modal->SetOpaqueChild(this, covers);
}

// ---- geometry ----

void TWindow::SetWindowPos(int x, int y)
{
    // The size is taken before mRect is overwritten, since both getters compute it from mRect.
    const int w = GetWindowWidth(), h = GetWindowHeight();
    mRect = {x, y, x + w, y + h};
    WindowInvalidateScreen();
}

void TWindow::SetWindowSize(unsigned w, unsigned h)
{
    mRect.right = mRect.left + static_cast<int32_t>(w);
    mRect.bottom = mRect.top + static_cast<int32_t>(h);
    WindowInvalidateScreen();
    // A new size can make an opaque window start or stop covering its layer.
    UpdateOpaqueRegistration();
}

void TWindow::GetClientRect(TRect* rect) const
{
    *rect = {0, 0, GetWindowWidth(), GetWindowHeight()};
}

// Adds up the offsets of all parents: a child at (10, 20) in a parent whose screen corner is (100,
// 50) starts at (110, 70).
TRect TWindow::GetWindowRect() const
{
    if (!mParent)
        return mRect;
    const TRect parent = mParent->GetWindowRect();
    return {mRect.left + parent.left, mRect.top + parent.top, mRect.right + parent.left, mRect.bottom + parent.top};
}

TRect TWindow::GetClippedRect() const
{
    TRect r = GetWindowRect();
    // The screen is left out because it is the outer limit itself; clipping it against the
    // manager's screen would call this function again without end.
    if (!IsKindOf(TScreen::ClassId())) {
        // A modal window is clipped by the screen and not by its parent, so it may reach beyond
        // the parent's edges.
        if (mParent && !(mFlags & kWindowModal)) {
            r.Intersect(r, mParent->GetClippedRect());
        } else if (TWindowManager* manager = WindowMgr(); manager && manager->GetScreen()) {
            r.Intersect(r, manager->GetScreen()->GetClippedRect());
        }
    }
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    return r;
}

void TWindow::ClientToScreen(TPoint* point) const
{
    const TRect r = GetWindowRect();
    point->x += r.left;
    point->y += r.top;
}

void TWindow::ScreenToClient(TPoint* point) const
{
    const TRect r = GetWindowRect();
    point->x -= r.left;
    point->y -= r.top;
}

void TWindow::ScreenToClient(TRect* rect) const
{
    const TRect r = GetWindowRect();
    *rect = {rect->left - r.left, rect->top - r.top, rect->right - r.left, rect->bottom - r.top};
}

// Moves the point up one level only, using mRect, whereas ClientToScreen adds the offsets of the
// whole chain.
void TWindow::ClientToParent(TPoint* point) const
{
    point->x += mRect.left;
    point->y += mRect.top;
}

void TWindow::ParentToClient(TPoint* point) const
{
    point->x -= mRect.left;
    point->y -= mRect.top;
}

void TWindow::ClientToParent(TRect* rect) const
{
    *rect = {rect->left + mRect.left, rect->top + mRect.top, rect->right + mRect.left, rect->bottom + mRect.top};
}

// ---- tree ----

bool TWindow::ContainsChild(TWindow* child) const
{
    for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it)
        if (*it == child)
            return true;
    return false;
}

// Takes ownership of the child. Only this window's list is touched, so a child with a former
// parent has to be orphaned there first. When OnNewParent refuses, the child is unlinked and
// destroyed, and the caller must not use the pointer after that false.
bool TWindow::AdoptChild(TWindow* child, bool callOnNewParent)
{
    if (!child)
        return false;
    if (!ContainsChild(child)) {
        // Placed in front, so the newest child is hit first and drawn last, on top of the others.
        mChildren.push_front(child);
        child->mParent = this;
    }
    // The size stays the same; the call registers the child as an opaque cover now that a modal
    // layer can be found through its parent.
    child->SetWindowSize(static_cast<unsigned>(child->GetWindowWidth()), static_cast<unsigned>(child->GetWindowHeight()));
    if (callOnNewParent && !child->OnNewParent()) {
        for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it)
            if (*it == child) {
                mChildren.erase(it);
                break;
            }
        child->mParent = nullptr;
        if (TWindowManager* manager = WindowMgr())
            manager->SafeDestroyWindow(child);
        else
            delete child;
        return false;
    }
    return true;
}

// Only unlinks the child and leaves it alive, so the caller becomes responsible for it. A window
// that is not in the list is ignored.
void TWindow::OrphanChild(TWindow* child)
{
    for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it) {
        if (*it != child)
            continue;
        WindowInvalidateScreen();
        // Must come before mParent is cleared, because the modal layer is found through that link.
        if (TModalWindow* modal = child->FindParentModal()) {
            modal->RemoveMouseListener(child);
            modal->SetOpaqueChild(child, false);
        }
        child->mParent = nullptr;
        mChildren.erase(it);
        return;
    }
}

TWindow* TWindow::GetChildWindow(str const& name, int depth)
{
    if (mName == name)
        return this;
    // Depth 0 checks only this window and 1 adds its direct children; -1 counts away from 0, so it
    // sets no limit.
    if (depth == 0)
        return nullptr;
    for (auto it = mChildren.begin(), end = mChildren.end(); it != end; ++it)
        if (TWindow* found = (*it)->GetChildWindow(name, depth - 1))
            return found;
    return nullptr;
}

bool TWindow::ForEachChild(TWindowSpider& spider, bool reverse)
{
    // A visit may orphan the window it is given, so step on before each visit.
    if (reverse) {
        for (auto it = mChildren.rbegin(), end = mChildren.rend(); it != end;) {
            TWindow* w = *it;
            ++it;
            if (!spider.Process(w))
                return false;
        }
    } else {
        for (auto it = mChildren.begin(), end = mChildren.end(); it != end;) {
            TWindow* w = *it;
            ++it;
            if (!spider.Process(w))
                return false;
        }
    }
    return true;
}

void TWindow::FitToChildren()
{
    GetLargest largest(GetWindowWidth(), GetWindowHeight());
    ForEachChild(largest);
    // Child rectangles are in this window's coordinates, so the largest edges are the size needed:
    // a 200 by 100 window with a child ending at (260, 80) becomes 260 by 100.
    SetWindowSize(static_cast<unsigned>(largest.mRight), static_cast<unsigned>(largest.mBottom));
}

void TWindow::DestroyAllChildren()
{
    ChildrenDelete deleter(this, WindowMgr());
    // Each visit removes the window visited, which works because ForEachChild has already stepped
    // past it.
    ForEachChild(deleter);
}

// ---- hit testing ----

TWindow* TWindow::NextChildWindowFromPoint(TPoint const& point, TQnLinkList<TWindow*>::iterator position)
{
    for (auto end = mChildren.end(); position != end; ++position) {
        TWindow* child = *position;
        if (child->IsEnabledSimple() && child->mRect.Contains(point))
            return child;
    }
    return this;
}

TWindow* TWindow::InternalChildWindowFromPoint(TPoint const& point)
{
    return NextChildWindowFromPoint(point, mChildren.begin());
}

void TWindow::FlagUnfinishedInit(uint32_t bit, const char* method)
{
    if (!(mFlags & bit))
        return;
    qnWriteDbg(str::getFormatted("ERROR: %s[%s][%p] being used before %s was called in the base class. Are you "
                                 "forgetting to call the base class?",
                                 GetTypeName(), mName, this, method));
    // Clearing the bit makes the error appear once per window instead of at each hit test.
    mFlags &= ~bit;
}

TWindow* TWindow::ChildWindowFromPoint(TPoint point, int depth)
{
    FlagUnfinishedInit(kWindowNeedsInit, "TWindow::Init()");
    FlagUnfinishedInit(kWindowNeedsPostInit, "TWindow::PostChildrenInit()");
    if (depth == 0)
        return nullptr;
    TWindow* child = InternalChildWindowFromPoint(point);
    if (child == this)
        return this;
    // Each level works in its own coordinates: for a child at (30, 40), the point (50, 60) becomes
    // (20, 20) before the search goes on.
    child->ParentToClient(&point);
    return child->ChildWindowFromPoint(point, depth - 1);
}

// ---- events ----

bool TWindow::HandleEvent(TEvent const* event, bool skipFocus)
{
    bool handled = false;
    switch (event->mType) {
    case TEvent::kLeftButtonDown:
        handled = OnMouseDown(event->mPoint);
        break;
    case TEvent::kExtendedMouse:
        handled = OnExtendedMouseEvent(event->mPoint, static_cast<TPlatform::ExtendedMouseEvents>(event->mCode));
        break;
    case TEvent::kLeftButtonUp:
        handled = OnMouseUp(event->mPoint);
        break;
    case TEvent::kMouseMoved:
        handled = OnMouseMove(event->mPoint);
        break;
    case TEvent::kMouseHover:
        handled = OnMouseHover(event->mPoint);
        break;
    case TEvent::kKeyDown:
        handled = OnKeyDown(static_cast<signed char>(event->mCode), event->mModifiers);
        break;
    case TEvent::kKeyUp:
        handled = OnKeyUp(static_cast<signed char>(event->mCode));
        break;
    case TEvent::kCharacter:
        if (gIgnoreNextChar) {
            // Reset at once, so just one character is swallowed after a hotkey.
            gIgnoreNextChar = false;
            return true;
        }
        handled = OnChar(str(static_cast<int>(event->mCode)));
        break;
    default:
        break;
    }

    // The handler has already run by now. A click moves the focus to the nearest focusable,
    // enabled window on the way up, and a successful change uses up the event even if the handler
    // declined it; a window that already has the focus lets it go on.
    if (event->mType == TEvent::kLeftButtonDown && !skipFocus) {
        TWindow* focusable = this;
        while (focusable && !((focusable->mFlags & kWindowFocusable) && focusable->IsEnabled()))
            focusable = focusable->mParent;
        TWindowManager* manager = WindowMgr();
        if (focusable && manager && focusable != manager->GetFocus() && manager->SetFocus(focusable))
            return true;
    }
    if (handled)
        return true;
    if (mFlags & kWindowModal)
        return false;

    // The event is const and its point has to be rewritten for the next window, so a copy travels
    // on.
    TEvent copy = *event;
    if (WindowIsPositional(copy.mType))
        ClientToParent(&copy.mPoint);
    TWindow* parent = mParent;
    if (!parent)
        return false;
    // Finds the place just after this window; the siblings from there on are older and lie beneath
    // it.
    auto position = parent->mChildren.begin();
    for (auto end = parent->mChildren.end(); position != end; ++position)
        if (*position == this) {
            ++position;
            break;
        }
    TWindow* sibling = parent->NextChildWindowFromPoint(copy.mPoint, position);
    if (sibling != parent) {
        TPoint screen = copy.mPoint;
        parent->ClientToScreen(&screen);
        TPoint inSibling = screen;
        sibling->ScreenToClient(&inSibling);
        // The search goes to the deepest window under the point, so the event can climb through
        // that branch as well before it reaches the shared parent.
        TWindow* target = sibling->ChildWindowFromPoint(inSibling, -1);
        if (WindowIsPositional(copy.mType)) {
            copy.mPoint = screen;
            target->ScreenToClient(&copy.mPoint);
        }
        return target->HandleEvent(&copy, false);
    }
    // No lower sibling was hit; a mouse point is already in the parent's coordinates here.
    return parent->HandleEvent(&copy, false);
}

bool TWindow::OnMouseHover(TPoint const& point)
{
    TWindowManager* manager = WindowMgr();
    return manager ? manager->OnMouseHover(this, point) : false;
}

void TWindow::SetMouseListen(bool listen)
{
    TModalWindow* modal = FindParentModal();
    if (!modal)
        return;
    if (listen)
        modal->AddMouseListener(this);
    else
        modal->RemoveMouseListener(this);
}

// ---- messages ----

void TWindow::SendWindowMessage(std::unique_ptr<TMessage> message)
{
    if (!message)
        return;
    for (TWindow* w = this; w; w = w->mParent) {
        if (w->OnMessage(message.get()))
            return;
        if (!(w->mFlags & kWindowModal))
            continue;
        if (TWindow* focus = static_cast<TModalWindow*>(w)->GetDefaultFocus()) {
            TMessage* offered = message.get();
            // The default focus window gets the message inside a Lua wrapper when there is one,
            // while the windows on the climb see the wrapper itself.
            if (auto* wrapper = message->GetCast<TLuaMessageWrapper>())
                if (TMessage* wrapped = wrapper->GetLuaMessage().Get())
                    offered = wrapped;
            if (focus->OnMessage(offered))
                return;
        }
        // Ownership moves to the manager, so the message must not be touched after this call.
        if (TWindowManager* manager = WindowMgr())
            manager->OnScriptMessage(std::move(message), nullptr);
        return;
    }
}

// ---- drawing ----

bool TWindow::DoDraw(EDrawMode mode)
{
    if (!(mFlags & kWindowVisible))
        return false;
    TWindowManager* manager = WindowMgr();
    TWindowCanvas* canvas = manager ? manager->GetCanvas() : nullptr;
    if (!canvas)
        return true;
    const TRect r = GetWindowRect();
    const TURect clip = canvas->GetClippingRectangle();
    TRect c;
    c.Intersect(r, TRect(static_cast<int32_t>(clip.left), static_cast<int32_t>(clip.top),
                         static_cast<int32_t>(clip.right), static_cast<int32_t>(clip.bottom)));
    // Nothing of the window lies inside the present clip, so the whole subtree is skipped; the
    // answer stays true because the window is visible.
    if (c.left >= c.right || c.top >= c.bottom)
        return true;
    // The clip can start left of or above the screen; the renderer's rectangle is unsigned.
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    const bool ownViewport = r.right != 0;
    if (ownViewport)
        canvas->PushViewport(r);
    canvas->PushClippingRectangle(TURect(static_cast<uint32_t>(c.left), static_cast<uint32_t>(c.top),
                                         static_cast<uint32_t>(c.right), static_cast<uint32_t>(c.bottom)));
    Draw();
    // Oldest first, so newer siblings paint over older ones, in keeping with the hit test order.
    // Modal children are left out of their parent's drawing.
    for (auto it = mChildren.rbegin(), end = mChildren.rend(); it != end; ++it)
        if (!((*it)->mFlags & kWindowModal))
            (*it)->DoDraw(mode);
    PostDraw();
    if (ownViewport)
        canvas->PopViewport();
    canvas->PopClippingRectangle();
    return true;
}

// ---- Init ----

void TWindow::Init(TWindowStyle& style)
{
    // An override must call this base version, or the first hit test reports the window as not
    // initialised.
    mFlags &= ~kWindowNeedsInit;
    mName = style.GetString("name", str());
    SizeAndPositionFromStyle(style, false);
}

void TWindow::PostChildrenInit(TWindowStyle& style)
{
    if (!(mFlags & kWindowNeedsPostInit))
        qnWriteDbg(str::getFormatted("TWindow[%p:%s:%s]::PostChildrenInit()", this, GetTypeName(), mName));
    mFlags &= ~kWindowNeedsPostInit;
    // Fitting comes before the second layout pass, so that pass starts from the size that covers
    // the children.
    if (style.GetBool("fit", false))
        FitToChildren();
    SizeAndPositionFromStyle(style, true);
}

// ---- animation ----

TAnimTask* TWindow::GetWindowAnim()
{
    if (mWindowAnim)
        return mWindowAnim;
    // A modal window runs its animation in its own layer, any other window in that of its nearest
    // modal parent.
    TModalWindow* modal = (mFlags & kWindowModal) ? static_cast<TModalWindow*>(this) : FindParentModal();
    if (!modal) {
        qnWriteDbg(str::getFormatted("ERROR: %s[%s] has no modal window to run its animation", GetTypeName(), mName));
        return nullptr;
    }
    mWindowAnim = new TWindowAnim(this);
    // The layer's list takes over the task; the window keeps only a pointer, which the task's
    // destructor clears.
    modal->AdoptTask(mWindowAnim);
    mWindowAnim->SetClock(modal->GetClock());
    return mWindowAnim;
}

void TWindow::StartWindowAnimation(int delayMs, TAnimTask::ERepeatType repeat)
{
    if (TAnimTask* task = GetWindowAnim())
        task->SetDelay(static_cast<uint32_t>(delayMs), repeat);
}

// Cuts both pointers without deleting the task, whose Animate answers false from then on. A later
// start creates a new task.
void TWindow::StopWindowAnimation()
{
    if (!mWindowAnim)
        return;
    mWindowAnim->mWindow = nullptr;
    mWindowAnim = nullptr;
}

// ---- visitors ----

bool TWindowClearFlags::Process(TWindow* window)
{
    // The keep mask should include the bits that SetFlags cannot change, or each window logs a
    // warning; 0xfffffdff clears only the visible bit.
    window->SetFlags(window->GetFlags() & mKeepMask);
    if (mRecursive)
        window->ForEachChild(*this);
    return true;
}

bool TModalPoppedSpider::Process(TWindow* window)
{
    TModalPoppedSpider children;
    // The children are visited before the window's own call, so a parent hears of the pop after
    // its whole subtree.
    window->ForEachChild(children);
    window->OnParentModalPopped();
    return true;
}

bool TLeaveSpider::Process(TWindow* window)
{
    if (mModal->IsMouseListener(window))
        window->OnMouseLeave();
    window->ForEachChild(*this);
    // The handler's answer is ignored, so every listener in the subtree is told.
    return true;
}

} // namespace CV50
