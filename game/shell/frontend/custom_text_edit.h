// TCustomTextEdit: the game's one-line text field ("TextEdit" in the game's screens, in place
// of the engine's own). On top of the engine's field it can clear its initial text on the first
// key or click ("clearinitial"), plays a random typing sound for each typed character, and
// shows a named window of its dialog ("enablewindow") only while the field holds text.
#pragma once
#include "assets/asset_map.h"
#include "core/random.h"
#include "core/str.h"
#include "ui/widgets/text_edit.h"

#include <memory>

namespace CV50 {
class TSoundInstance;
}

class TCustomTextEdit : public CV50::TTextEdit {
public:
    static constexpr int kTypingSounds = 4;

    // Keeps the typing sounds loaded.
    TCustomTextEdit();
    ~TCustomTextEdit() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TCustomTextEdit"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TTextEdit::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    // "clearinitial" (false) and "enablewindow" (""), then the field's own keys.
    void Init(CV50::TWindowStyle& style) override;
    // The first click on a field with initial text clears it and is used up.
    bool OnMouseUp(CV50::TPoint const& point) override;
    bool KeyHit(EKeyType type, int code) override;
    // Shows the enable window when the text, after a change of delta characters, is not empty;
    // hides it otherwise.
    void TestEnable(int delta);

    // The typing sound started last; null before the first.
    std::shared_ptr<CV50::TSoundInstance> const& GetLastTypingSound() const { return mLastTypingSound; }
    bool IsTextCleared() const { return mTextCleared; }

private:
    // Drops the initial text, once.
    void ClearInitialText();
    void PlayTypingSound();

    CV50::TAssetMap mTypingSounds;
    CV50::TRandom mRandom;
    bool mTextCleared = true;
    CV50::str mEnableWindow;
    std::shared_ptr<CV50::TSoundInstance> mLastTypingSound;
};

CV50::TWindow* TCustomTextEditDynamicCreate();
