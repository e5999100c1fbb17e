// TCustomTextEdit: the initial text cleared by the first key or click, the typing sounds and
// the enable window.
#include "shell/frontend/custom_text_edit.h"

#include "core/event.h"
#include "core/str_format.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {

constexpr const char* kTypingSoundFormat = "audio/sfx/menu/sfx_typing_%02d.ogg?group=0";

} // namespace

CV50::TWindow* TCustomTextEditDynamicCreate()
{
    return new TCustomTextEdit;
}

CV50::TClassId TCustomTextEdit::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TCustomTextEditDynamicCreate);
}

TCustomTextEdit::TCustomTextEdit()
{
    for (int i = 1; i <= kTypingSounds; ++i)
        mTypingSounds.AddAsset(CV50::str::getFormatted(kTypingSoundFormat, i), nullptr, false);
}

TCustomTextEdit::~TCustomTextEdit() = default;

void TCustomTextEdit::Init(CV50::TWindowStyle& style)
{
    mTextCleared = !style.GetBool("clearinitial", false);
    mEnableWindow = style.GetString("enablewindow", CV50::str());
    CV50::TTextEdit::Init(style);
}

void TCustomTextEdit::ClearInitialText()
{
    mTextCleared = true;
    SetText(CV50::str());
    // The field is empty now, whatever the key that cleared it goes on to do.
    TestEnable(0);
}

bool TCustomTextEdit::OnMouseUp(CV50::TPoint const& point)
{
    if (!mTextCleared) {
        ClearInitialText();
        return true;
    }
    return CV50::TTextEdit::OnMouseUp(point);
}

bool TCustomTextEdit::KeyHit(EKeyType type, int code)
{
    const bool clearedNow = !mTextCleared;
    if (clearedNow)
        ClearInitialText();
    if (type != kKeyChar) {
        // A caret move or deletion was aimed at the text just cleared: with nothing left to
        // act on it is refused, so the caret cannot end up past the end of the empty text.
        if (clearedNow && type == kKeyEdit)
            return false;
        if (!CV50::TTextEdit::KeyHit(type, code))
            return false;
        if (type == kKeyEdit && code == CV50::TEvent::kBackspace)
            TestEnable(-1);
        return true;
    }
    if (!CV50::TTextEdit::KeyHit(kKeyChar, code))
        return false;
    PlayTypingSound();
    TestEnable(1);
    return true;
}

void TCustomTextEdit::PlayTypingSound()
{
    const int index = int(mRandom.RandDouble() * kTypingSounds) + 1;
    if (std::shared_ptr<CV50::TSound> sound = mTypingSounds.GetSound(CV50::str::getFormatted(kTypingSoundFormat, index)))
        mLastTypingSound = sound->Play(false, 0.0f);
}

void TCustomTextEdit::TestEnable(int delta)
{
    if (mEnableWindow.bytes() == 0)
        return;
    CV50::TModalWindow* modal = FindParentModal();
    CV50::TWindow* window = modal ? modal->GetChildWindow(mEnableWindow, -1) : nullptr;
    if (!window)
        return;
    window->SetFlag(CV50::TWindow::kWindowVisible, GetText().length_u() + delta > 0);
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
}
