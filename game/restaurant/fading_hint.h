// TFadingHint: a short text over the heroine (both heroines' "hands full"): shown at full
// alpha, it stays for its display interval, then fades out over half a second; a new pose may
// start the fade early. The owner creates, places and registers the text sprite.
#pragma once
#include "framework/time_interval.h"

#include <memory>

class TSpriteText;

struct TFadingHint {
    std::shared_ptr<TSpriteText> text;
    sTimeInterval display;
    bool fading = false;

    // Shows the text at full alpha and restarts its display time.
    void Show();
    // Starts the fade of a shown text (nothing when hidden).
    void StartFading();
    // The display time runs, then the alpha falls by 2 a second until the text hides.
    void Update(float dt);
};
