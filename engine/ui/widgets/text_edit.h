// TTextEdit: the one-line text entry field (window type "TextEdit"). A text window whose shown
// text is the edited text (or one "*" per character for a password) with a blinking caret tag;
// it limits the length, drops the characters of its ignore set, pastes from the clipboard,
// moves and edits at the caret with the arrow, Home, End, Backspace and Delete keys, passes the
// focus on with Tab among the fields of its modal window and posts "kTextEditChanged" when its
// text changes. Subclasses veto or react to each kind of key through KeyHit.
#pragma once
#include "ui/widgets/text.h"

#include <memory>
#include <optional>
#include <vector>

namespace CV50 {

class TClock;
class TTextEdit;

// The text edits of one modal window in the order they registered; shared by them.
using TTextEditOrder = std::vector<TTextEdit*>;

class TTextEdit : public TText {
public:
    // The kind of key handed to KeyHit.
    enum EKeyType {
        kKeyChar = 0,    // a character to insert (its code point)
        kKeyEdit = 1,    // an edit or caret move: Backspace, Delete, the arrows, Home, End
        kKeyEnter = 2,
        kKeyTab = 3,
        kKeyPaste = 4,
        kKeyRefused = 5, // notification: the field refused the key
    };
    // The caret is shown in the second half of each period.
    static constexpr unsigned kBlinkPeriodMs = 800;
    static constexpr unsigned kCaretHiddenUntilMs = 400;
    // How often the window's animation task refreshes the caret.
    static constexpr int kCaretRefreshMs = 200;

    TTextEdit();
    ~TTextEdit() override;

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TTextEdit"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TText::IsKindOf(id); }
    bool _IsKindOf(TClassId id) const override { return IsKindOf(id); }

    bool OnNewParent() override;
    // "password", "length" (10), "ignore" and "utf8" (true); the initial label is taken literally.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnChar(str const& character) override;
    bool OnKeyDown(int key, unsigned modifiers) override;
    // The edited text; setting it puts the caret at its end.
    void SetText(str const& text) override;
    str GetText() const override { return mText; }

    // The field's answer to a key (see EKeyType); the base accepts a character that fits the
    // length and the font, edits, paste, and refuses Enter and Tab (so the modal window and
    // the focus order see them).
    virtual bool KeyHit(EKeyType type, int code);
    // KeyHit with the first character's code.
    bool DispatchKey(EKeyType type, str const& character);
    // Removes the character before the caret.
    void Backspace();
    // Rebuilds the shown text: the caret tag while the field has the focus and the blink is on.
    void UpdateText();
    // Joins the focus order of the modal window above the field (once) and starts the caret task.
    void CheckRegistration();
    void Unregister();

    int GetCursor() const { return mCursor; }
    int GetMaxLength() const { return mMaxLength; }
    bool IsPassword() const { return mPassword; }
    // The blink's time base (tests set it).
    std::shared_ptr<TClock> const& GetClock() const { return mClock; }
    std::shared_ptr<TTextEditOrder> const& GetFocusOrder() const { return mFocusOrder; }
    // Called by the focus-order visitor: shares the list of another field and joins it.
    void JoinFocusOrder(std::shared_ptr<TTextEditOrder> const& order);

private:
    // The answer to a caret key; none when the key is not one of them.
    std::optional<bool> CaretKey(int key);
    // Replaces the text with the accepted part of the clipboard; false when nothing was pasted.
    bool Paste();
    // Gives the focus to the next enabled field of the focus order; true when it moved.
    bool MoveFocusOn();
    bool HasFocus() const;
    void PostChanged();

    int mMaxLength = 10;
    std::shared_ptr<TTextEditOrder> mFocusOrder;
    str mText;
    int mCursor = 0;
    bool mAllowNonAscii = false;
    bool mPassword = false;
    bool mCaretShown = false;
    str mIgnore;
    std::shared_ptr<TClock> mClock;
};

// The factory behind TTextEdit's class id.
TWindow* TTextEditDynamicCreate();

} // namespace CV50
