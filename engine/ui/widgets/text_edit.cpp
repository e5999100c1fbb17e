// TTextEdit: typing, caret keys, paste, the caret blink and the focus order of a modal window.
#include "ui/widgets/text_edit.h"

#include "core/clock.h"
#include "core/platform.h"
#include "script/message.h"
#include "text/text_graphic.h"
#include "ui/modal_window.h"
#include "ui/style_ranges.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <algorithm>
#include <optional>

namespace CV50 {

namespace {

// Finds the focus order of the modal window a text edit sits in: the first other text edit
// below it (outside nested modal windows, which keep orders of their own) lends its list.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* edit) : mEdit(edit) {}
    bool Process(TWindow* w) override
    {
        if (mEdit->GetFocusOrder())
            return false; // joined already
        if (w->GetFlags() & TWindow::kWindowModal)
            return true;
        if (auto* other = w->GetCast<TTextEdit>(); other && other != mEdit) {
            // A field not registered yet joins when it registers itself.
            if (!other->GetFocusOrder())
                return true;
            TTextEditOrder const& order = *other->GetFocusOrder();
            if (std::find(order.begin(), order.end(), mEdit) != order.end())
                return true;
            mEdit->JoinFocusOrder(other->GetFocusOrder());
            return false;
        }
        w->ForEachChild(*this);
        return !mEdit->GetFocusOrder();
    }

private:
    TTextEdit* mEdit;
};

TWindowManager* TextEditManager()
{
    return TWindowManager::GetInstance();
}

bool TextEditHasModifier(unsigned modifiers)
{
    // Bit 8 is a command key on platforms that have one.
    return (modifiers & (TEvent::kControlBit | TEvent::kAltBit | 8u)) != 0;
}

} // namespace

TWindow* TTextEditDynamicCreate()
{
    return new TTextEdit;
}

TClassId TTextEdit::ClassId()
{
    return reinterpret_cast<TClassId>(&TTextEditDynamicCreate);
}

TTextEdit::TTextEdit() : mClock(TClock::Create())
{
    mClock->Reset();
    mClock->Start();
    AddFixedFlags(kWindowFocusable);
}

TTextEdit::~TTextEdit()
{
    Unregister();
}

// ---- registration in the focus order ----

void TTextEdit::JoinFocusOrder(std::shared_ptr<TTextEditOrder> const& order)
{
    mFocusOrder = order;
    mFocusOrder->push_back(this);
}

void TTextEdit::CheckRegistration()
{
    TModalWindow* modal = FindParentModal();
    if (mFocusOrder || !modal)
        return;
    StartWindowAnimation(kCaretRefreshMs, TAnimTask::kRepeatFromNow);
    TextSpider spider(this);
    modal->ForEachChild(spider);
    if (!mFocusOrder)
        JoinFocusOrder(std::make_shared<TTextEditOrder>());
}

void TTextEdit::Unregister()
{
    if (mFocusOrder) {
        std::erase(*mFocusOrder, this);
        mFocusOrder.reset();
    }
    StopWindowAnimation();
}

bool TTextEdit::OnNewParent()
{
    CheckRegistration();
    return true;
}

// ---- style, text and drawing ----

void TTextEdit::Init(TWindowStyle& style)
{
    CheckRegistration();
    const bool password = style.GetBool("password", false);
    const int length = style.GetInt("length", styleRange::kCharacters, 10);
    const str ignore = style.GetString("ignore", str());
    mAllowNonAscii = style.GetBool("utf8", true);
    // The initial text is the field's content, not a string-table key.
    TWindowManager* manager = TextEditManager();
    const bool translated = manager ? manager->EnableStringTable(false) : false;
    if (password) {
        mPassword = true;
        UpdateText();
    }
    TText::Init(style);
    if (manager)
        manager->EnableStringTable(translated);
    mMaxLength = length;
    mIgnore = ignore;
}

void TTextEdit::SetText(str const& text)
{
    mText = text;
    mCursor = mText.length_u();
    UpdateText();
}

void TTextEdit::UpdateText()
{
    str display = mPassword ? str::dupchar(unsigned(mText.length_u()), '*') : mText;
    TWindowManager* manager = TextEditManager();
    if (manager && HasFocus()) {
        const bool caretOn = mClock->GetTime() % kBlinkPeriodMs > kCaretHiddenUntilMs;
        if (caretOn != mCaretShown) {
            mCaretShown = caretOn;
            manager->InvalidateScreen();
        }
        if (caretOn)
            display = display.substr(0, mCursor) + "<cursor>" + display.substr(mCursor);
    }
    TText::SetText(display);
}

void TTextEdit::Draw()
{
    CheckRegistration();
    TText::Draw();
}

bool TTextEdit::OnTaskAnimate()
{
    UpdateText();
    return true;
}

// ---- keys ----

bool TTextEdit::KeyHit(EKeyType type, int code)
{
    switch (type) {
    case kKeyChar: {
        const TTextGraphic* graphic = GetGraphic();
        if (mText.length_u() < mMaxLength && graphic && graphic->IsCodePointPrintable(uint32_t(code), true))
            return true;
        KeyHit(kKeyRefused, code);
        return false;
    }
    case kKeyEdit:
    case kKeyPaste:
        return true;
    default:
        return false;
    }
}

bool TTextEdit::DispatchKey(EKeyType type, str const& character)
{
    return KeyHit(type, int(character[0]));
}

void TTextEdit::Backspace()
{
    if (mCursor <= 0)
        return;
    mText.erase(mCursor - 1, 1);
    --mCursor;
    UpdateText();
}

void TTextEdit::PostChanged()
{
    if (TWindowManager* manager = TextEditManager())
        manager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kTextEditChanged, GetName()));
}

bool TTextEdit::MoveFocusOn()
{
    TWindowManager* manager = TextEditManager();
    if (!mFocusOrder || mFocusOrder->empty() || !manager)
        return false;
    TTextEditOrder const order = *mFocusOrder; // SetFocus may change the list
    const auto self = std::find(order.begin(), order.end(), this);
    const size_t start = self == order.end() ? order.size() - 1 : size_t(self - order.begin());
    for (size_t step = 1; step <= order.size(); ++step) {
        TTextEdit* next = order[(start + step) % order.size()];
        if (next->IsEnabled())
            return next != this && manager->SetFocus(next);
    }
    return false;
}

bool TTextEdit::HasFocus() const
{
    TWindowManager* manager = TextEditManager();
    return manager && manager->GetFocus() == this;
}

bool TTextEdit::OnChar(str const& character)
{
    // Keys go to the focus window; one it leaves untaken falls through to the windows under
    // the pointer, and another field must not type or edit with it.
    if (!HasFocus())
        return false;
    const int c = int(character[0]);
    switch (c) {
    case TEvent::kEscape:
        return false; // the modal window's cancel
    case TEvent::kEnter:
        if (!KeyHit(kKeyEnter, c))
            return false; // the modal window's default
        break;
    case TEvent::kTab:
        if (KeyHit(kKeyTab, c))
            break;
        // A Tab that moved the focus is used up: falling through, it would move it again.
        return MoveFocusOn();
    case TEvent::kBackspace:
        if (mCursor > 0) {
            if (!KeyHit(kKeyEdit, c))
                return false;
            Backspace();
        } else if (!KeyHit(kKeyRefused, c)) {
            return false;
        }
        break;
    default:
        if (c > 31) {
            if (c > 127 && !mPassword && !mAllowNonAscii)
                return false;
            if (mIgnore.find(c) < 0) {
                if (!KeyHit(kKeyChar, c))
                    return false;
                mText.insert(mCursor, character.substr(0, 1));
                ++mCursor;
                UpdateText();
            }
        }
        break;
    }
    PostChanged();
    return true;
}

// The caret moves one character with the arrows, to the ends with Home and End; Delete removes
// the character after it. A key that cannot act where the caret stands is refused.
std::optional<bool> TTextEdit::CaretKey(int key)
{
    const int length = mText.length_u();
    int target = mCursor;
    switch (key) {
    case TEvent::kLeft:
        target = mCursor - 1;
        break;
    case TEvent::kRight:
        target = mCursor + 1;
        break;
    case TEvent::kHome:
        target = 0;
        break;
    case TEvent::kEnd:
        target = length;
        break;
    case TEvent::kDelete:
        break;
    default:
        return std::nullopt;
    }
    const bool deletes = key == TEvent::kDelete;
    const bool acts = deletes ? mCursor < length : (target != mCursor && target >= 0 && target <= length);
    if (!acts)
        return KeyHit(kKeyRefused, key);
    if (!KeyHit(kKeyEdit, key))
        return false;
    if (deletes)
        mText.erase(mCursor, 1);
    else
        mCursor = target;
    UpdateText();
    if (deletes)
        PostChanged();
    return true;
}

bool TTextEdit::Paste()
{
    if (!KeyHit(kKeyPaste, 0))
        return false;
    TPlatform* platform = TPlatform::GetInstance();
    str clip = platform ? platform->StringFromClipboard() : str();
    if (clip.bytes() == 0 || !(mAllowNonAscii || clip.is_ascii()))
        return false;
    clip = clip.substr(0, std::max(mMaxLength, 0));
    str kept;
    for (int i = 0, n = clip.length_u(); i < n; ++i) {
        const int c = int(clip[i]);
        // Control characters (and the Backspace code) are never typed into the text either.
        if (c >= 32 && c != TEvent::kBackspace && mIgnore.find(c) < 0)
            kept += c;
    }
    const str before = mText;
    SetText(str());
    if (kept.bytes() != 0) {
        KeyHit(kKeyChar, ' '); // tells a subclass that input arrived
        SetText(kept);
    }
    if (mText != before)
        PostChanged();
    return true;
}

bool TTextEdit::OnKeyDown(int key, unsigned modifiers)
{
    CheckRegistration();
    if (!HasFocus())
        return false;
    if (!TextEditHasModifier(modifiers))
        if (const std::optional<bool> caret = CaretKey(key))
            return *caret;
    if (key == TEvent::kPaste && Paste())
        return true;
    if (key > 'Z')
        return false;
    if (key == 'V' && (modifiers & TEvent::kControlBit) && Paste())
        return true;
    // Plain key downs are taken, so typing makes no "kPressAnyKey"; the characters come as
    // character events.
    return !TextEditHasModifier(modifiers);
}

} // namespace CV50
