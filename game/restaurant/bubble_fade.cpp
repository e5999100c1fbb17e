// TBubbleFade: the fade's step and the pulse's frame.
#include "restaurant/bubble_fade.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "restaurant/level_sources.h"

// Holds the timing of a bubble's fade and pulse, while the bubble keeps the alpha and applies the
// scale. FadeIn and FadeOut only choose a direction, which Fade then follows frame by frame until
// a bound clears it. Pulse answers a scale only while blinking is on and a curve exists.
TBubbleFade::TBubbleFade() : mPulse(fx::StartCurves(CV50::str(levelSources::kPulseCurves.mFile))) {}

TBubbleFade::~TBubbleFade() = default;

void TBubbleFade::FadeIn()
{
    // One direction always cancels the other. The alpha is not reset, so a fade turned round
    // halfway goes on from where it was.
    mFadingIn = true;
    mFadingOut = false;
}

void TBubbleFade::FadeOut()
{
    mFadingIn = false;
    mFadingOut = true;
}

void TBubbleFade::RestartPulse()
{
    if (mPulse)
        mPulse->Start(false);
}

bool TBubbleFade::Fade(float& alpha, float dt)
{
    if (mFadingIn) {
        // At 60 frames a second a step is 5.1 / 60 = 0.085, so a full fade takes 12 frames, the
        // last one clamped.
        alpha += kFadeSpeed * dt;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            mFadingIn = false;
        }
    } else if (mFadingOut) {
        alpha -= kFadeSpeed * dt;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            mFadingOut = false;
            // True on this one frame only, since the flag is already cleared for the next call.
            return true;
        }
    }
    return false;
}

std::optional<float> TBubbleFade::Pulse()
{
    if (!mBlinking || !mPulse)
        return std::nullopt;
    TUtils* utils = TUtils::GetInstance();
    mPulse->Advance(utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f);
    // Read before the restart below, so the frame that completes the curve still shows its final
    // scale.
    const float scale = mPulse->getValue(CV50::str("scale"), 1.0f);
    if (mPulse->IsComplete())
        mPulse->Start(false);
    return scale;
}
