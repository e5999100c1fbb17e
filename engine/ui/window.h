// TWindow: the base of every screen element - a rectangle in its parent's coordinates with a name,
// flag bits, children (most recently adopted first) and an optional animation task. The tree
// decides hit testing, event fall-through and bubbling, message climbing, drawing order and layout
// from Lua styles (window_layout.cpp). Also the window visitors (TWindowSpider) and TWindowAnim.
#pragma once
#include "core/anim_task.h"
#include "core/class_id.h"
#include "core/event.h"
#include "core/platform.h"
#include "core/qn_link_list.h"
#include "core/rect.h"
#include "core/str.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace CV50 {

class TMessage;
class TModalWindow;
class TTexture;
class TWindow;
class TWindowStyle;

// Set when a key press was taken as a hotkey: the character event that follows it is swallowed.
extern bool gIgnoreNextChar;

// Visits windows, usually the children of one window (TWindow::ForEachChild).
class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // True continues with the next sibling; false stops this level.
    virtual bool Process(TWindow* window) = 0;
};

// The per-window animation task; it lives in the task list of the window's modal layer.
class TWindowAnim : public TAnimTask {
public:
    explicit TWindowAnim(TWindow* window) : mWindow(window) {}
    ~TWindowAnim() override;
    // The window's OnTaskAnimate, or false once the window is gone.
    bool Animate() override;

    TWindow* mWindow;
};

class TWindow {
public:
    // Flag bits.
    static constexpr uint32_t kWindowModal = 0x1;
    static constexpr uint32_t kWindowFocusable = 0x2;
    static constexpr uint32_t kWindowBeginGroup = 0x8;
    static constexpr uint32_t kWindowEnabled = 0x100;
    static constexpr uint32_t kWindowVisible = 0x200;
    static constexpr uint32_t kWindowOpaque = 0x1000;
    static constexpr uint32_t kWindowNeedsInit = 0x2000;
    static constexpr uint32_t kWindowNeedsPostInit = 0x4000;
    static constexpr uint32_t kButtonSendToParent = 0x10000;
    static constexpr uint32_t kButtonClose = 0x20000;
    static constexpr uint32_t kButtonDefault = 0x40000;
    static constexpr uint32_t kButtonCancel = 0x80000;
    // Bits SetFlags keeps (the modal bit and the serial's low byte among them) and bits it changes.
    static constexpr uint32_t kUnchangeableFlags = 0xff0000f7;
    static constexpr uint32_t kChangeableFlags = 0x00ffff08;
    static constexpr uint32_t kEnabledAndVisible = kWindowEnabled | kWindowVisible;

    // Layout values of the "x", "y", "w" and "h" keys (window_layout.cpp).
    static constexpr int kCenter = 80000;
    static constexpr int kMax = 160000;
    static constexpr int kRelativeMin = 40000; // 40000 to 119999: relative to the centre
    static constexpr int kFarMin = 120000;     // from here: relative to the far edge
    static constexpr int kHAlignLeft = 0, kHAlignCenter = 1, kHAlignRight = 2;
    static constexpr int kVAlignTop = 0, kVAlignCenter = 4, kVAlignBottom = 8;

    // The manager's layer selector: every layer, all but the top one, the top one only.
    enum EDrawMode { kDrawAll = 0, kDrawBelowTop = 1, kDrawTopOnly = 2 };

    TWindow();
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // ---- class identity ----
    static TClassId ClassId();
    // A new window of the class with that id (TWindowRegistry); null for a class that cannot be
    // created by name.
    static TWindow* CreateFromId(TClassId id);
    virtual const char* GetTypeName() const { return "TWindow"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    virtual bool _IsKindOf(TClassId id) const { return IsKindOf(id); }
    // This window as a T, or null when it is of another class.
    template <class T>
    T* GetCast()
    {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }
    // The same for a pointer that may be null.
    template <class T>
    static T* GetCast(TWindow* window)
    {
        return window ? window->GetCast<T>() : nullptr;
    }

    // ---- overridable behaviour ----
    // Called after adoption; false refuses it.
    virtual bool OnNewParent() { return true; }
    virtual void Init(TWindowStyle& style);
    virtual void PostChildrenInit(TWindowStyle& style);
    virtual void Draw() {}
    // Runs after the children have drawn.
    virtual void PostDraw() {}
    virtual bool AdoptChild(TWindow* child, bool callOnNewParent = true);
    virtual void OrphanChild(TWindow* child);
    virtual void OnParentModalPopped() {}
    virtual void SetScroll(float, float) {}
    virtual bool OnMessage(TMessage*) { return false; }
    virtual bool OnTaskAnimate() { return false; }
    virtual void SetMouseListen(bool listen);
    // Points are in this window's client coordinates.
    virtual bool OnMouseDown(TPoint const&) { return false; }
    virtual bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) { return false; }
    virtual bool OnMouseUp(TPoint const&) { return false; }
    virtual bool OnMouseMove(TPoint const&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool CanAcceptFocus() { return false; }
    virtual bool OnChar(str const&) { return false; }
    virtual bool OnKeyDown(signed char, unsigned /*modifiers*/) { return false; }
    virtual bool OnKeyUp(signed char) { return false; }
    virtual bool OnMouseHover(TPoint const& point);
    virtual void OnSetFocus(TWindow* /*previous*/) {}
    virtual void OnLoseFocus(TWindow*) {}
    virtual void OnFlagsChanged() {}

    // ---- generic verbs of the window script, so that it needs no widget types ----
    // Shows the text as the window's label; false for a window without label.
    virtual bool SetLabel(str const&) { return false; }
    // The label's text; nothing for a window without label.
    virtual std::optional<str> GetLabel() { return std::nullopt; }
    // Shows the picture at the scale; false for a window that shows no picture.
    virtual bool SetBitmap(std::shared_ptr<TTexture> const&, float /*scale*/) { return false; }

    // ---- flags and state ----
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags);
    void AddFlags(uint32_t bits) { SetFlags(mFlags | bits); }
    void RemoveFlags(uint32_t bits) { SetFlags(mFlags & ~bits); }
    void SetFlag(uint32_t bits, bool on) { on ? AddFlags(bits) : RemoveFlags(bits); }
    // Enabled and visible up to (and including) the nearest modal window; false when the
    // tree has no modal root.
    bool IsEnabled() const;
    // The same, except that a tree without modal root answers for its root.
    bool IsEnabledSimple() const;
    TModalWindow* FindParentModal() const;
    // The serial number as "%8x": the window's name for PopModal and modal-closed messages.
    str GetID() const;
    int32_t GetSerial() const { return mId; }
    str const& GetName() const { return mName; }
    void SetName(str const& name) { mName = name; }
    TWindow* GetParent() const { return mParent; }

    // ---- geometry, in pixels ----
    void SetWindowPos(int x, int y);
    void SetWindowSize(unsigned w, unsigned h);
    int GetWindowWidth() const { return mRect.right - mRect.left; }
    int GetWindowHeight() const { return mRect.bottom - mRect.top; }
    // The rectangle in the parent's client coordinates.
    TRect const& GetRect() const { return mRect; }
    void GetClientRect(TRect* rect) const;
    // The rectangle in screen coordinates.
    void GetWindowRect(TRect* rect) const { *rect = GetWindowRect(); }
    TRect GetWindowRect() const;
    TRect GetClippedRect() const;
    void ClientToScreen(TPoint* point) const;
    void ScreenToClient(TPoint* point) const;
    void ScreenToClient(TRect* rect) const;
    void ClientToParent(TPoint* point) const;
    void ParentToClient(TPoint* point) const;
    void ClientToParent(TRect* rect) const;

    // ---- tree ----
    // This window or the first descendant (depth first, list order) with the name, at most
    // depth levels down (-1: no limit).
    TWindow* GetChildWindow(str const& name, int depth);
    // Visits the direct children, most recent first (or oldest first with reverse), until a
    // visit answers false. False when a visit stopped the walk.
    bool ForEachChild(TWindowSpider& spider, bool reverse = false);
    // Grows (never shrinks) to cover the children.
    void FitToChildren();
    // Orphans every child and hands it to the manager's deferred deletion.
    void DestroyAllChildren();
    // The deepest enabled, visible window under the point (this window when no child is hit).
    TWindow* ChildWindowFromPoint(TPoint point, int depth);
    TWindow* InternalChildWindowFromPoint(TPoint const& point);
    TWindow* NextChildWindowFromPoint(TPoint const& point, TQnLinkList<TWindow*>::iterator position);

    // ---- events, messages, drawing ----
    // Runs the handler of the event (its point in this window's client coordinates); an
    // untaken event falls through to lower siblings, then climbs to the parent, and stops at
    // the first modal window.
    bool HandleEvent(TEvent const* event, bool skipFocus = false);
    // Offers the message to this window and its parents up to the first modal window, then to
    // the script.
    void SendWindowMessage(std::unique_ptr<TMessage> message);
    // Draws the window and its subtree; false when the window is invisible.
    bool DoDraw(EDrawMode mode);

    // ---- layout from a style (window_layout.cpp) ----
    void SizeAndPositionFromStyle(TWindowStyle& style, bool secondPass);
    void SizeAndPositionFromStyle_X(TWindowStyle& style, bool secondPass);
    void SizeAndPositionFromStyle_Y(TWindowStyle& style, bool secondPass);
    // Resolves one axis against the parent's extent (GetWindowWidth or GetWindowHeight).
    void FixSize(int* pos, int* size, int (TWindow::*parentExtent)() const, bool centre, bool far);
    static void _AdjustPos(int* pos, int size, int extent);
    static void _AdjustMaxPos(int* pos, int* size, int extent);

    // ---- animation ----
    // The window's task, joined to its modal layer's task list and clock on first use; null
    // when no modal layer exists.
    TAnimTask* GetWindowAnim();
    void StartWindowAnimation(int delayMs, TAnimTask::ERepeatType repeat);
    void StopWindowAnimation();

protected:
    // For constructors: sets bits that SetFlags cannot change (kWindowModal, kWindowFocusable).
    void AddFixedFlags(uint32_t bits) { mFlags |= bits; }
    // Deletes the children at once (each destructor deleting its own subtree). Modal windows
    // call it first in their destructor, while their layer data is still whole.
    void DeleteChildren();

private:
    friend class TWindowAnim;

    // Registers or removes this window as an opaque cover of its modal layer.
    void UpdateOpaqueRegistration();
    bool ContainsChild(TWindow* child) const;
    void FlagUnfinishedInit(uint32_t bit, const char* method);

    static int32_t sWindowId;

    TWindow* mParent = nullptr;
    TQnLinkList<TWindow*> mChildren;
    TRect mRect;
    str mName;
    uint32_t mFlags;
    int32_t mId;
    TWindowAnim* mWindowAnim = nullptr;
};

// The factory behind TWindow's class id.
TWindow* TWindowDynamicCreate();

// Visits a subtree, clearing flag bits (SetFlags with the flags AND the keep mask).
class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t keepMask, bool recursive) : mKeepMask(keepMask), mRecursive(recursive) {}
    bool Process(TWindow* window) override;

private:
    uint32_t mKeepMask;
    bool mRecursive;
};

// Tells every window of a subtree that its modal layer was popped, deepest first.
class TModalPoppedSpider : public TWindowSpider {
public:
    bool Process(TWindow* window) override;
};

// Sends OnMouseLeave to the windows of a subtree that listen to the given modal layer.
class TLeaveSpider : public TWindowSpider {
public:
    explicit TLeaveSpider(TModalWindow* modal) : mModal(modal) {}
    bool Process(TWindow* window) override;

private:
    TModalWindow* mModal;
};

} // namespace CV50
