// TFHMgFxBonus: a time bonus on its way to the timer bar. A picture (the game's heart) flies
// from the feat to the end of the bar on a quadratic curve that bows toward the middle of the
// screen, leaving a fading trail; on arrival it lowers its blackboard key (the bonus seconds
// still in flight) by its value, so the bar shows the bonus just as it lands. Registered in
// TStorage<TFHMgFxBonus>; runs on the game timer.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"
#include "minigames/flight.h"

class TFHMgFxBonus {
public:
    static constexpr float kSpeed = 800.0f;
    // The point the path bows toward.
    static inline const CV50::TVec2 kBowPoint{512.0f, 386.0f};

    TFHMgFxBonus(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval, float startScale,
                 float endScale, float delay);
    virtual ~TFHMgFxBonus() = default;
    TFHMgFxBonus(const TFHMgFxBonus&) = delete;
    TFHMgFxBonus& operator=(const TFHMgFxBonus&) = delete;

    virtual void Update();

    const CV50::TVec2& GetPosition() const { return mFlight.GetPosition(); }
    const CV50::TVec2& GetControl() const { return mFlight.GetControl(); }

    // Set by the creator right after construction.
    CV50::str mKey;
    float mValue = 0.0f;

private:
    TFHMgFlight mFlight;
};
