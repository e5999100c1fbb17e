// TSoundSettings: what the game's sound effects need of the player's settings, filled by the
// game shell's settings (which sit above the framework): the current player's sound levels as
// the settings hold them, mute, and whether voice-over is on. Without settings the effects use
// the defaults.
#pragma once
#include "core/str.h"
#include "framework/singleton.h"

class TSoundSettings : public Singleton<TSoundSettings> {
public:
    // The current player's stored volume of that key ("soundlevel", "musiclevel") in
    // thousandths, held to 0 to 1000 (a value beyond is named and clamped); the default when
    // none is stored.
    virtual int GetVolumeLevel(const CV50::str& key, int defaultValue) = 0;
    // Whether the current player turned the sound off ("soundoff" not 0).
    virtual bool IsSoundOff() = 0;
    // The current player's voice-over switch.
    virtual bool IsVoiceoverEnabled() const = 0;
};
