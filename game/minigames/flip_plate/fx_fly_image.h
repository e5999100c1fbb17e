// TFHFpFxFlyImage: the picture of a completed plate flying to the status panel on a quadratic
// curve, spinning, with a fading trail and two sparkle effects that follow it (stopped when
// it goes). It hides and asks for its removal on arrival. Registered in
// TStorage<TFHFpFxFlyImage>; runs on the game timer.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"
#include "minigames/flight.h"
#include "minigames/fx_stars.h"

#include <memory>

class TFHFpFxFlyImage {
public:
    static constexpr int kStarsLayer = 251;

    TFHFpFxFlyImage(const CV50::str& texture, CV50::TVec2 from, CV50::TVec2 to, float trailInterval, float startScale,
                    float endScale, float delay);
    virtual ~TFHFpFxFlyImage() = default;
    TFHFpFxFlyImage(const TFHFpFxFlyImage&) = delete;
    TFHFpFxFlyImage& operator=(const TFHFpFxFlyImage&) = delete;

    void Update();

    const CV50::TVec2& GetPosition() const { return mFlight.GetPosition(); }
    // Empty once the registry has removed that effect.
    std::shared_ptr<TFHMgFxStars> GetStars(int index) const { return mStars.Get(index); }

private:
    TFHMgFlight mFlight;
    TFHMgStarTrail mStars;
};
