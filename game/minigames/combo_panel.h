// TFHMgComboPanel: a status panel with a combo timer (hidden objects, up in the air). Started at
// an arrival, the timer runs its animation once through its frames over the combo time; when
// the time runs out first, the combo is broken until the panel resets it. A combo that holds
// earns the level its time bonus, which starts where the timer is drawn. The panel builds the
// timer's sprite and says when the timer starts.
#pragma once
#include "minigames/sliding_panel.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
}

class TFHMgComboPanel : public TFHMgSlidingPanel {
public:
    ~TFHMgComboPanel() override;

    void UpdateCombo(float dt);
    void BreakCombo();
    // Ends the combo without breaking it: hidden, ready to start again.
    virtual void ResetCombo();

    bool IsComboRunning() const { return mComboRunning; }
    bool IsComboBroken() const { return mComboBroken; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetComboTimerSprite() const { return mComboTimerSprite; }

protected:
    TFHMgComboPanel();
    // Shows the timer and runs it from 0 over the time.
    void StartComboTimer(float time);
    // Tells the level through the blackboard that the bonus is due (the flag key set to 1) and
    // where its picture starts (the timer's position, in the two float keys).
    void RaiseComboBonus(const char* flagKey, const char* xKey, const char* yKey) const;

    bool mComboBroken = false;
    bool mComboRunning = false;
    float mComboTime = 1.0f;
    float mComboElapsed = 0.0f;
    std::shared_ptr<CV50::TAnimatedSprite> mComboTimerSprite;
};
