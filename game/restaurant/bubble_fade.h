// TBubbleFade: what every order bubble does alike, the guests' and the cars', on the pirate ship
// (TPSCloud, TPSCarCloud) and in worlds 2 to 6 (TLRCloud, TLRCarCloud): it fades in and out at
// one speed, and while its order blinks (the heroine brings what it asks for) the highlight, at
// its own alpha, pulses the whole bubble along "config/curves/fx_blink.xml" on the interface
// timer, which no pause stops. The bubble owns one, keeps its own sprites and applies the alpha
// and the scale this answers. Main thread only.
#pragma once
#include <memory>
#include <optional>

class TBezierFunctionUnion;

class TBubbleFade {
public:
    // A full fade takes 1 / 5.1 s.
    static constexpr float kFadeSpeed = 5.1f;
    static constexpr float kHighlightAlpha = 0.7f;

    // The pulse's curve is started (none without a resource manager: then nothing pulses).
    TBubbleFade();
    ~TBubbleFade();

    void FadeIn();
    void FadeOut();
    bool IsFading() const { return mFadingIn || mFadingOut; }
    void SetBlinking(bool on) { mBlinking = on; }
    bool IsBlinking() const { return mBlinking; }
    // The pulse starts from its beginning.
    void RestartPulse();
    // One frame's step of the alpha towards the fade's bound, where the fade ends; true when a
    // fade-out has just ended.
    bool Fade(float& alpha, float dt);
    // One frame of the pulse while blinking: the bubble's scale (the curve starts over when it
    // ends); nothing otherwise.
    std::optional<float> Pulse();

private:
    bool mFadingIn = false;
    bool mFadingOut = false;
    bool mBlinking = false;
    std::unique_ptr<TBezierFunctionUnion> mPulse;
};
