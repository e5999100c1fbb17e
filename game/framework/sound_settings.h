// TSoundSettings: what the game's sound effects need of the player's settings, filled by the
// game shell's settings (which sit above the framework): the preferences database holding the
// sound levels, and whether voice-over is on. Without settings the effects use the defaults.
#pragma once
#include "framework/singleton.h"

namespace CV50 {
class TPrefsDB;
}

class TSoundSettings : public Singleton<TSoundSettings> {
public:
    // The settings' preferences database; null while there is none.
    virtual CV50::TPrefsDB* GetSoundPrefs() = 0;
    // The current player's voice-over switch.
    virtual bool IsVoiceoverEnabled() const = 0;
};
