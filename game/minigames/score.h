// TFHMgScore: a mini-game status panel's counter of completed sets. It waits with no number at
// its start position until the first set, then travels to its end position at 800 px/s
// showing it (mOnShown fires on arrival); every later value fades the number out and in again
// in 0.125 s each (mOnChanged fires when it is back). Runs on the interface timer, which the
// game's pause does not stop, so its number never stands faded out under a hint or the run's
// end panel; its sprites live in the sprite holder. Configured from the panel's window style ("subs_*" keys).
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/event.h"

#include <memory>

namespace CV50 {
class TSprite;
class TTextSprite;
class TWindowStyle;
} // namespace CV50

class TFHMgScore {
public:
    explicit TFHMgScore(CV50::TWindowStyle& style);
    ~TFHMgScore();
    TFHMgScore(const TFHMgScore&) = delete;
    TFHMgScore& operator=(const TFHMgScore&) = delete;

    // A new value plays the collected sound unless it is 0; the same value changes nothing.
    void SetScore(int score);
    // One step toward the target at 800 px/s; true once there.
    bool MoveTo(const CV50::TVec2& target, float dt);
    // Back to the start position, nothing shown; the number's text and alpha stay.
    void Reset();
    void Update();
    // The latest value at once: at the end position, whole, its event fired as on arrival.
    void Settle();

    Event0<void> mOnShown;
    Event0<void> mOnChanged;

    int GetShown() const { return mShown; }
    float GetAlpha() const { return mAlpha; }
    const CV50::TVec2& GetPosition() const { return mPos; }
    const std::shared_ptr<CV50::TTextSprite>& GetText() const { return mText; }
    const std::shared_ptr<CV50::TSprite>& GetBack() const { return mBack; }

private:
    void Place();
    void ApplyAlpha();

    std::shared_ptr<CV50::TTextSprite> mText;
    std::shared_ptr<CV50::TSprite> mBack;
    int mShown = 0;
    int mTarget = 0;
    float mFadeSpeed = 8.0f;
    float mMoveSpeed = 800.0f;
    CV50::TVec2 mPos;
    CV50::TVec2 mTextOffset;
    CV50::TVec2 mStartPos;
    CV50::TVec2 mEndPos;
    float mAlpha = 1.0f;
    CV50::str mSound;
};
