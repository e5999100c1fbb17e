// TFHMgComboPanel: the timer's frame follows the share of the combo time gone.
#include "minigames/combo_panel.h"

#include "framework/fx_support.h"
#include "minigames/mg_data.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"

// Runs a combo countdown and shows it as frames of a sprite that starts out empty here and must be
// set before StartComboTimer. Starting resets the clock, UpdateCombo advances it, and running out
// leaves the combo broken until ResetCombo, since a new start does not clear that flag.
TFHMgComboPanel::TFHMgComboPanel() = default;

TFHMgComboPanel::~TFHMgComboPanel()
{
    fx::RemoveSprite(mComboTimerSprite);
}

void TFHMgComboPanel::StartComboTimer(float time)
{
    mComboRunning = true;
    mComboTime = time;
    mComboElapsed = 0.0f;
    mComboTimerSprite->SetVisible(true);
    UpdateCombo(0.0f);
}

void TFHMgComboPanel::UpdateCombo(float dt)
{
    if (!mComboRunning)
        return;
    mComboElapsed += dt;
    // Tested before the division below, so a combo time of 0 breaks at once and never divides.
    if (mComboElapsed >= mComboTime) {
        BreakCombo();
        return;
    }
    // With 9 frames, 1 second of 4 gives 0.25 * 8, frame 2.
    const int frames = mComboTimerSprite->GetNumFrames();
    if (frames > 0)
        mComboTimerSprite->SetCurrentFrame(int(mComboElapsed / mComboTime * float(frames - 1)));
}

void TFHMgComboPanel::BreakCombo()
{
    mComboBroken = true;
    mComboRunning = false;
    mComboTimerSprite->SetVisible(false);
}

void TFHMgComboPanel::ResetCombo()
{
    mComboBroken = false;
    mComboRunning = false;
    // A reset may come before the sprite exists.
    if (mComboTimerSprite)
        mComboTimerSprite->SetVisible(false);
}

void TFHMgComboPanel::RaiseComboBonus(const char* flagKey, const char* xKey, const char* yKey) const
{
    mg::SetInt(flagKey, 1);
    const CV50::TMat3& matrix = mComboTimerSprite->GetDrawSpec().mMatrix;
    mg::SetFloat(xKey, matrix.m[2][0]);
    mg::SetFloat(yKey, matrix.m[2][1]);
}
