// The modal window: layer clock and tasks, listeners, opaque cover, focus hand-over, hotkeys,
// Enter and Escape, and the closing messages.
#include "ui/modal_window.h"

#include "core/clock.h"
#include "core/debug.h"
#include "core/platform.h"
#include "script/message.h"
#include "ui/widgets/button.h"
#include "ui/window_manager.h"

#include <cctype>
#include <string>

namespace CV50 {

// Turns the events that reach a layer into work on the windows inside it. A key press becomes a
// canonical text, is looked up in the hotkey map and ends in a press of the bound button, while
// Enter and Escape search the child tree for a default or cancel button. Focus given to the layer
// moves on to the default focus window. The listener list, the opaque set and the default focus
// hold plain pointers without ownership, so a window must be taken out of them before it is
// destroyed.
TClassId TModalWindow::ClassId()
{
    // The address of this function serves as the id, so classes need no shared table of numbers.
    return reinterpret_cast<TClassId>(&TModalWindow::ClassId);
}

TModalWindow::TModalWindow() : mClock(TClock::Create())
{
    AddFixedFlags(kWindowModal);
}

TModalWindow::~TModalWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kModalClosed, GetID()));
    // The children go now, while the layer's listener and opaque sets they report to still exist.
    DeleteChildren();
    mTasks.DestroyAll();
}

bool TModalWindow::OnNewParent()
{
    mClock->Start();
    return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style)
{
    FitToChildren();
    TWindow::PostChildrenInit(style);
}

// ---- messages and input ----

bool TModalWindow::OnMessage(TMessage* message)
{
    str const& name = message->GetName();
    if (message->GetType() == TMessage::kCloseWindow) {
        // An empty name is left unhandled, so a close message has to say which layer it means.
        if (name.bytes() == 0)
            return false;
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->PopModal(name);
        return true;
    }
    const std::string text = name.get_utf8();
    if (text.rfind("http=", 0) == 0) {
        // The prefix is five ASCII characters, so the byte count of text and the index into name
        // agree. A bare "http=" opens nothing but still counts as handled.
        if (TPlatform* platform = TPlatform::GetInstance(); platform && text.size() > 5)
            platform->OpenBrowser(name.substr(5));
        return true;
    }
    return false;
}

bool TModalWindow::OnMouseDown(TPoint const&)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // The press is consumed only when it moves the focus. With no default window, or with the
    // focus already there, it is reported as unhandled.
    if (!manager || !mDefaultFocus || mDefaultFocus == manager->GetFocus())
        return false;
    manager->SetFocus(mDefaultFocus);
    return true;
}

void TModalWindow::OnSetFocus(TWindow*)
{
    if (mDefaultFocus)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->SetFocus(mDefaultFocus);
}

namespace {

// The enabled default and cancel buttons of a layer, depth first in child-list order; a later
// one replaces an earlier one until both are known.
class TModalFindDefault : public TWindowSpider {
public:
    bool Process(TWindow* window) override
    {
        // Disabled buttons are passed over, so another enabled button with the same flag can still
        // answer the key.
        if (auto* button = window->GetCast<TButton>()) {
            if ((button->GetFlags() & TWindow::kButtonDefault) && button->IsEnabled())
                mDefault = button;
            if ((button->GetFlags() & TWindow::kButtonCancel) && button->IsEnabled())
                mCancel = button;
            if (mDefault && mCancel)
                return false;
        }
        window->ForEachChild(*this);
        return true;
    }

    TButton* mDefault = nullptr;
    TButton* mCancel = nullptr;
};

} // namespace

bool TModalWindow::OnChar(str const& character)
{
    const unsigned code = character[0];
    if (code != static_cast<unsigned>(TEvent::kEnter) && code != static_cast<unsigned>(TEvent::kEscape))
        return false;
    // The default button answers Enter and the cancel button Escape; unless the button's
    // command took it off the screen, the layer also hears of the key as a default action.
    TModalFindDefault find;
    ForEachChild(find);
    TButton* button = code == static_cast<unsigned>(TEvent::kEnter) ? find.mDefault : find.mCancel;
    // DoCommand is used rather than Press, so the key runs the command without the click sound and
    // without switching a toggle or radio button.
    if (button && button->DoCommand())
        return true;
    TWindowManager* manager = TWindowManager::GetInstance();
    // The message starts at the focused window, or at the layer itself when nothing has the focus.
    TWindow* start = manager && manager->GetFocus() ? manager->GetFocus() : this;
    start->SendWindowMessage(std::make_unique<TMessage>(TMessage::kDefaultAction, str()));
    return true;
}

bool TModalWindow::OnKeyDown(signed char key, unsigned modifiers)
{
    str text;
    if (modifiers & TEvent::kShiftBit)
        text += str("shift-");
    if (modifiers & TEvent::kControlBit)
        text += str("ctrl-");
    if (modifiers & TEvent::kAltBit)
        text += str("alt-");
    const str keyName = TEvent::GetKeyName(key);
    // The exact combination is tried first, so a binding for "shift-" and a key wins over an "@"
    // binding of that key.
    auto found = mHotkeys.find(NormalizeKeyString(text + keyName));
    if (found == mHotkeys.end())
        found = mHotkeys.find(str("@") + keyName);
    if (found == mHotkeys.end())
        return false;
    // Copied: pressing the button may change the hotkeys.
    const str button = found->second;
    PressButton(button);
    // Reached even if PressButton found no such button: a bound key counts as handled, while an
    // unbound one leaves this flag untouched.
    gIgnoreNextChar = true;
    return true;
}

// ---- hotkeys ----

void TModalWindow::AddHotkey(str const& key, str const& buttonName)
{
    // Stored keys are normalised just as OnKeyDown normalises its text, so "Ctrl-Shift-a" and
    // "shift-ctrl-A" share one entry and the later binding replaces the earlier.
    const str normal = NormalizeKeyString(key);
    if (buttonName.bytes() > 0)
        mHotkeys[normal] = buttonName;
    else
        mHotkeys.erase(normal);
}

// Modifiers are searched for anywhere in the text and written back in a fixed order.
// "Control-Shift-a" is lowered to "control-shift-a"; the last modifier word ends at index 14,
// which leaves the key "a", and the result is "shift-ctrl-A".
str TModalWindow::NormalizeKeyString(str const& text)
{
    str lowered = text;
    lowered.downcase();
    const std::string t = lowered.get_utf8();
    std::string prefix;
    std::string key;
    // A lone "@" has nothing after it and is therefore treated as an ordinary key.
    if (t.size() > 1 && t[0] == '@') {
        prefix = "@";
        key = t.substr(1);
    } else {
        const bool ctrl = t.find("ctrl-") != std::string::npos || t.find("control-") != std::string::npos;
        if (t.find("shift-") != std::string::npos)
            prefix += "shift-";
        if (ctrl)
            prefix += "ctrl-";
        if (t.find("alt-") != std::string::npos)
            prefix += "alt-";
        size_t keyStart = 0;
        for (const char* word : {"shift-", "ctrl-", "control-", "alt-"}) {
            // The key begins after the modifier word that ends last, so a key that is itself a
            // hyphen survives: "ctrl--" has its key at index 5, "-".
            const size_t at = t.rfind(word);
            if (at != std::string::npos)
                keyStart = std::max(keyStart, at + std::char_traits<char>::length(word));
        }
        key = t.substr(keyStart);
    }
    // Only a key of one byte is raised; a longer UTF-8 character stays as downcase left it. The
    // cast to unsigned char is needed because toupper is undefined for negative values.
    if (key.size() == 1)
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return str((prefix + key).c_str());
}

void TModalWindow::PressButton(str const& name)
{
    // A missing child and a child that is not a button both end in the log line below.
    if (auto* button = TWindow::GetCast<TButton>(GetChildWindow(name, -1))) {
        button->Press();
        return;
    }
    qnWriteDbg(str::getFormatted("ERROR: Hot key button not found. Button:'%s'", name));
}

// ---- focus, opaque cover, listeners ----

void TModalWindow::SetDefaultFocus(TWindow* window)
{
    mDefaultFocus = window;
    TWindowManager* manager = TWindowManager::GetInstance();
    // Focus held by the layer itself moves to the new window at once; focus held by some other
    // window is left alone.
    if (manager && manager->GetFocus() == this)
        manager->SetFocus(window);
}

void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque)
{
    // A set counts a window once however often it registers, so one removal is enough. The flag
    // drops when the last entry goes.
    if (opaque)
        mOpaqueChildren.insert(window);
    else
        mOpaqueChildren.erase(window);
    SetFlag(kWindowOpaque, !mOpaqueChildren.empty());
}

bool TModalWindow::IsMouseListener(TWindow* window) const
{
    for (auto it = mMouseListeners.begin(), end = mMouseListeners.end(); it != end; ++it)
        if (*it == window)
            return true;
    return false;
}

void TModalWindow::AddMouseListener(TWindow* window)
{
    // Each window is listed at most once, which lets RemoveMouseListener stop at its first match.
    if (!IsMouseListener(window))
        mMouseListeners.push_back(window);
}

void TModalWindow::RemoveMouseListener(TWindow* window)
{
    for (auto it = mMouseListeners.begin(), end = mMouseListeners.end(); it != end; ++it)
        if (*it == window) {
            // Raised only for a real removal. The return after the erase matters too, because the
            // loop's iterator is no longer valid.
            mListenersChanged = true;
            mMouseListeners.erase(it);
            return;
        }
}

} // namespace CV50
